#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "stage/framework/BaseLifeCycle.h"

namespace Engine {
class GameObject;
class SkeletonAnimation;
class Transform;
class TypeRegistry;
}  // namespace Engine

// The doctor feels the belly: three glowing spots show one after another, in a shuffled order;
// for each one the child taps, the doctor's own hand rises from below, presses it twice and the
// patient winces, and the next spot shows only once the hand is down again. There is no miss.
//
// Scene bindings: the press of each spot's touch target to OnClick with the spot.
class HandTouch : public BaseLifeCycle {
public:
    static constexpr int SPOTS = 3;
    static constexpr int NARRATION_LINE = 31;
    static constexpr int EFFECT = 3;
    static constexpr float TRAVEL = 1;
    // Where the hand waits below a spot, and where its fingers meet the spot.
    static constexpr float BELOW = -10.71f;
    static constexpr float PRESSED = -3.1f;
    static constexpr const char* SELECT_KEY = "stomach_hands_select";
    static constexpr const char* APPEAR_KEY = "stomach_hands_appear";
    static constexpr const char* SURPRISE_KEY = "stomach_hands_{0}_surprise";
    static constexpr const char* TOUCH_KEY = "stomach_hands_touch";
    static constexpr const char* DISAPPEAR_KEY = "stomach_hands_disappear";
    static constexpr const char* PRESS_ANIMATION = "hand-hand";

    // Per patient column, a holder of its three spots, each with a touch target; hidden at rest.
    std::vector<Engine::Ref<Engine::Transform>> hitPoints;
    // The doctor's hand, with a skin per doctor ("pemo", "rask") and the press "hand".
    Engine::Ref<Engine::SkeletonAnimation> sk;
    Engine::Ref<Engine::SkeletonAnimation> patient;
    // Spots pressed over the object's life.
    int32_t hitPointCount = 0;
    std::vector<int32_t> randIndex{0, 1, 2};
    Engine::Action<> act;

    using BaseLifeCycle::Init;
    void Init(Engine::SkeletonAnimation* pati, Engine::Action<> action) override;
    // Shows the next spot of the patient in play.
    void SetGoal();
    void OnClick(Engine::GameObject* sender);

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    void Press(const Engine::Vector3& spot);
    void Release(const Engine::Vector3& spot);
};
