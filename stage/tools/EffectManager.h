#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "modules/core/Singleton.h"

namespace Engine {
class GameObject;
class Prefab;
class Transform;
class TypeRegistry;
}  // namespace Engine

// The scene's particle effects by number, each number with its own pool: child i of the manager
// holds the instances of effect i. An instance is free while it is switched off; effects switch
// themselves off when their particles are done, so the pools only grow when effects overlap.
class EffectManager : public Tovix::Module::Core::Singleton<EffectManager> {
public:
    std::vector<std::shared_ptr<Engine::Prefab>> effects;
    // Effect i's sound key; an entry may be empty and the list shorter than `effects`.
    std::vector<std::string> sounds;

    void Awake() override;

    // A free instance placed at `pos`, switched on and sounded; none when `max` (1 or more) limits
    // the effect to that many busy instances.
    Engine::GameObject* PlayEffect(int index, const Engine::Vector3& pos, int max = -1);
    // The same without limit; the instance goes off again after `timer` real seconds.
    void PlayEffectTimer(int index, const Engine::Vector3& pos, float timer);
    // Instance number `id`, made (with those before it) when missing; nothing while it is on.
    void PlayEffectId(int index, const Engine::Vector3& pos, int id);
    // `max` 0 or less: the first free instance, or a new one. Otherwise the first free one among
    // the first `max`, or none.
    Engine::GameObject* FindEffect(int index, int max);
    void StopEffect(int index);
    void StopEffectId(int index, int id);
    // Lets the first running instance finish its current cycle and end.
    void StopLoopEffect(int index);

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    // The pool of effect `index`; none, with an error, for a number the list does not have.
    Engine::Transform* Holder(int index);
    Engine::GameObject* AddInstance(int index, Engine::Transform* holder);
    void Launch(int index, Engine::GameObject* instance, const Engine::Vector3& pos);
};
