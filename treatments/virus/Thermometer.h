#pragma once

#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "stage/framework/BaseLifeCycle.h"
#include "stage/framework/UserInputInterface.h"

namespace Engine {
class Collider2D;
class GameObject;
class SkeletonAnimation;
class Transform;
class TypeRegistry;
}  // namespace Engine

class ColdStage01Gauge;
class ObjectHand;

// The virus cure's first tool: the doctor's hand brings a thermometer and the temperature gauge
// slides in; dragged under the patient's arm, the thermometer stays there blinking while the gauge
// takes the reading, then leaves to the right and the step is over 2 s later.
class Thermometer : public BaseLifeCycle, public UserInputInterface {
public:
    static constexpr int NARRATION = 25;
    static constexpr const char* GUIDE_KEY = "virus_temperature_plate_guide";
    static constexpr const char* SELECT_KEY = "virus_temperature_select";
    static constexpr const char* HIT_KEY = "virus_temperature";
    static constexpr const char* GAUGE_GONE_KEY = "cold_temperature_guage_disappear";
    static constexpr const char* MEASURE_ANIMATION = "game03_virus/closeeyes";
    static constexpr const char* IDLE_ANIMATION = "game03_virus/idle";
    // Where the thermometer rests against the armpit target while it measures.
    static constexpr Engine::Vector3 IN_PLACE{2.4f, -0.7f, 0};
    static constexpr float BLINK_LEG = 1;
    static constexpr int BLINK_LEGS = 3;
    static constexpr float EFFECT_AFTER = 3;
    static constexpr int EFFECT = 8;
    static constexpr float EXIT_X = 12;
    static constexpr float DONE_AFTER = 2;

    Engine::Ref<ObjectHand> hand;
    // The armpit target of each patient column.
    std::vector<Engine::Ref<Engine::Collider2D>> hitPoints;
    // What the hand carries.
    Engine::Ref<Engine::Transform> parent;
    // The touchable tool: child 0 its flip-book, child 1 the light that blinks while measuring.
    Engine::Ref<Engine::Transform> thermometer;
    Engine::Ref<ColdStage01Gauge> gauge;
    Engine::Ref<Engine::SkeletonAnimation> patient;
    Engine::Action<> callback;

    using BaseLifeCycle::Init;
    void Init(Engine::SkeletonAnimation* pati, Engine::Action<> done) override;
    void OnClick(Engine::GameObject* sender) override;
    void OnDrag(Engine::GameObject* sender) override;
    void OnRelease(Engine::GameObject* sender) override;

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    Engine::Collider2D* Target() const;
    void ShowTarget(bool shown) const;
    void Measure();
};
