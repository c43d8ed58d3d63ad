#pragma once

#include "engine/core/Action.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "stage/framework/BaseLifeCycle.h"
#include "stage/framework/UserInputInterface.h"

namespace Engine {
class GameObject;
class SkeletonAnimation;
class SpriteRenderer;
class Transform;
class TypeRegistry;
}  // namespace Engine

class ColdStage02Syringe;
class ObjectHand;

// The injection: the hand brings the syringe; the marked spot on the arm shows while the child
// holds it, and the syringe snaps into place the moment it touches the spot. The child pushes the
// plunger home; a second later the syringe is pulled out, leaving a small mark, and leaves.
//
// Scene bindings: the body's press, drag and release to OnClick, OnDrag and OnRelease with the
// body; the plunger's to OnClickStick, OnDragStick and OnReleaseStick.
class Syringe : public BaseLifeCycle, public UserInputInterface {
public:
    static constexpr int NARRATION_LINE = 29;
    static constexpr int INSERT_EFFECT = 9;
    static constexpr int PUSH_EFFECT = 10;
    static constexpr float HELD_SCALE = 1.2f;
    static constexpr float TILT = 7;
    static constexpr float TAKE_TIME = 0.3f;
    static constexpr float SNAP_TIME = 0.3f;
    static constexpr float PULL_DELAY = 1;
    static constexpr float PULL_TIME = 0.5f;
    static constexpr float EXIT_DISTANCE = 10;
    // Where the needle meets the arm, and where the pulled-out syringe stops, in the world.
    static constexpr Engine::Vector3 SNAP_AT{-1.9f, 1.09f, 0};
    static constexpr Engine::Vector3 PULLED_AT{-0.2f, 1.26f, 0};
    static constexpr const char* GUIDE_KEY = "cold_needle_plate_guide";
    static constexpr const char* SELECT_KEY = "cold_needle_select";
    static constexpr const char* INSERT_KEY = "cold_needle";
    static constexpr const char* PULL_KEY = "cold_needle_pull";
    static constexpr const char* DISAPPEAR_KEY = "cold_needle_disappear";

    Engine::Ref<ObjectHand> hand;
    // The target marker on the arm, with a collider; hidden at rest.
    Engine::Ref<Engine::Transform> point;
    // The body, with its touch target; the hand raises its parent.
    Engine::Ref<Engine::Transform> syringe;
    // The mark the needle leaves.
    Engine::Ref<Engine::SpriteRenderer> hurt;
    Engine::Ref<ColdStage02Syringe> stick;
    // The pointer at the plunger's last event, in screen pixels.
    Engine::Vector2 tempPos;
    Engine::Action<> act;
    // From a plunger press to its first move.
    bool touchAgain = false;

    using BaseLifeCycle::Init;
    // The skeleton is not used.
    void Init(Engine::SkeletonAnimation* sk, Engine::Action<> callback) override;
    void SetSyringeTouchAble(bool value);
    void SetHitPoint(bool value);
    void OnClick(Engine::GameObject* sender) override;
    void OnDrag(Engine::GameObject* sender) override;
    void OnRelease(Engine::GameObject* sender) override;
    void OnClickStick();
    void OnDragStick();
    void OnReleaseStick();

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    void Inserted(Engine::GameObject* body);
    void PullOut();
};
