#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"
#include "stage/framework/BaseLifeCycle.h"
#include "stage/framework/UserInputInterface.h"

namespace Engine {
class SkeletonAnimation;
class SpriteRenderer;
class Transform;
class TypeRegistry;
}  // namespace Engine

class ObjectHand;
class Scratch;

// The window game's first step: the child sprays foam over the dirty glass with the bottle until
// every foam spot has been reached by its nozzle; then the bottle leaves.
class WindowSpray : public BaseLifeCycle, public UserInputInterface {
public:
    // The spray is done with the last of the glass's foam spots.
    static constexpr int32_t FOAM_SPOTS = 23;
    static constexpr int FOAM_EFFECT = 8;
    static constexpr int BASE_NARRATION = 8;
    static constexpr float SWELL = 1.07f;
    static constexpr float SWELL_TIME = 6;
    static constexpr float SWELL_JITTER = 0.8f;
    static constexpr float HELD_SCALE = 0.85f;
    static constexpr float REST_SCALE = 0.75f;
    static constexpr float LEAVE_DELAY = 1;

    Engine::Ref<ObjectHand> hand;
    Engine::Ref<Engine::Transform> parent;
    Engine::Ref<Engine::Transform> obj;
    Engine::Ref<Engine::Transform> point;
    Engine::AnimationCurve curve;
    std::vector<Engine::Ref<Engine::SpriteRenderer>> dusts;
    std::vector<Engine::Ref<Engine::SpriteRenderer>> bubble;
    Engine::Ref<Scratch> test;
    int32_t count = 0;
    Engine::Action<> callback;

    using BaseLifeCycle::Init;
    void Init(int32_t index, Engine::Action<> done) override;
    void OnClick(Engine::GameObject* sender) override;
    void OnDrag(Engine::GameObject* sender) override;
    void OnRelease(Engine::GameObject* sender) override;
    // Leaving the step silences whatever effect still plays (the spray's hiss above all).
    void OnDisable() override;

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    Engine::SkeletonAnimation* Bottle() const;
    void Sprayed();
};

// The window game's second step: the child wipes the foamy glass clean with the towel; when the
// glass is clean the towel leaves, the window shines and the step ends.
class WindowTowel : public BaseLifeCycle, public UserInputInterface {
public:
    static constexpr float HELD_SCALE = 1.1f;
    // Towel travel in one press after which every move squeaks.
    static constexpr float SQUEAK_DISTANCE = 4;
    static constexpr int SHINE_EFFECT = 9;
    static constexpr float FADE = 0.5f;

    Engine::Ref<ObjectHand> hand;
    Engine::Ref<Engine::Transform> parent;
    Engine::Ref<Engine::Transform> obj;
    Engine::Ref<Engine::Transform> point;
    Engine::Ref<Engine::GameObject> effect;
    Engine::Ref<Scratch> mask;
    Engine::Ref<Engine::SkeletonAnimation> window;
    // The lobby's side-game slots, when the game is played inside the lobby.
    Engine::Ref<Engine::Behaviour> miniGameManager;
    std::vector<Engine::Ref<Engine::SpriteRenderer>> sprites;
    Engine::Action<> callback;
    Engine::Vector3 prePos;
    float distance = 0;

    using BaseLifeCycle::Init;
    void Init(int32_t index, Engine::Action<> done) override;
    void OnClick(Engine::GameObject* sender) override;
    void OnDrag(Engine::GameObject* sender) override;
    void OnRelease(Engine::GameObject* sender) override;
    void OnComplete();
    void SpriteAlpha();

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    Engine::SkeletonAnimation* Towel() const;
};
