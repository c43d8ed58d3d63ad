#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"
#include "stage/framework/BaseLifeCycle.h"
#include "stage/framework/UserInputInterface.h"

namespace Engine {
class Collider2D;
class SkeletonAnimation;
class Transform;
class TypeRegistry;
}  // namespace Engine

class ObjectHand;

// The flower-pot game, one step: the child brings the watering can's spout over the pot; the can
// tips and pours, and the plant of the pot's variant (0 grass, 1 tulip) blooms.
class PotWateringcan : public BaseLifeCycle, public UserInputInterface {
public:
    static constexpr int BASE_NARRATION = 10;
    static constexpr int WATER_EFFECT = 10;
    static constexpr int DONE_EFFECT = 9;
    static constexpr float HELD_SCALE = 1.2f;
    static constexpr float TURN = 0.3f;
    static constexpr float TIP = 45;
    static constexpr float POUR = 2;
    static constexpr float AFTER_BLOOM = 2;

    Engine::Ref<ObjectHand> hand;
    Engine::Ref<Engine::Transform> parent;
    // The can; its child 0 is the spout.
    Engine::Ref<Engine::Transform> obj;
    Engine::Ref<Engine::Collider2D> coll;
    Engine::Ref<Engine::Transform> pos;
    Engine::Ref<Engine::Transform> effect;
    // The lobby's side-game slots, when the game is played inside the lobby.
    Engine::Ref<Engine::Behaviour> miniGameManager;
    std::vector<Engine::Ref<Engine::SkeletonAnimation>> flower;
    int32_t num = 0;
    Engine::Action<> callback;
    Engine::ParticleSystem::EmissionModule* emission = nullptr;

    using BaseLifeCycle::Init;
    void Init(int32_t index, Engine::Action<> done) override;
    void OnClick(Engine::GameObject* sender) override;
    void OnDrag(Engine::GameObject* sender) override;
    void OnRelease(Engine::GameObject* sender) override;

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    Engine::SkeletonAnimation* Plant() const;
    void Pour(Engine::Transform* can);
    void Bloomed();
};
