#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Sequence.h"
#include "stage/framework/BaseLifeCycle.h"
#include "stage/framework/UserInputInterface.h"

namespace Engine {
class Camera;
class GameObject;
class SkeletonAnimation;
class SpriteRenderer;
class Transform;
class TypeRegistry;
}  // namespace Engine

class HeatPackGauge;
class ObjectHand;

// The heat pack, the cure's last tool. First the child drags it onto its blinking outline on the
// belly; the warmth gauge pops up and fills to 60 %. Then the pack tips to one side about one of
// two pivots and the child turns it level with a circling drag (the pack no longer follows the
// finger); the gauge fills up, the pack leaves and the patient cheers.
//
// Turning counts only moves in the levelling sense of less than 20 degrees, and only while the
// finger stays on the pack: a finger that slid off turns nothing until it presses again.
//
// Scene bindings: the press, drag and release of the pack to OnClick, OnDrag and OnRelease with
// the pack.
class HeatPack : public BaseLifeCycle, public UserInputInterface {
public:
    static constexpr int NARRATION_LINE = 33;
    static constexpr int PUT_EFFECT = 14;
    static constexpr int WARM_EFFECT = 15;
    static constexpr float HELD_SCALE = 1.2f;
    static constexpr float STRAIGHTEN = 0.5f;
    static constexpr float BLINK = 0.5f;
    static constexpr float PLACE = 0.3f;
    static constexpr float FIRST_FILL = 0.6f;
    static constexpr float TILT = 15;
    static constexpr float TILT_TIME = 0.5f;
    static constexpr float MAX_TURN = 20;
    static constexpr float LEVEL = 1.5f;
    static constexpr float POP = 0.3f;
    static constexpr float HINT_LEG = 0.2f;
    static constexpr int HINT_LEGS = 4;
    static constexpr const char* MUSIC_KEY = "bgm_stomach";
    static constexpr const char* GUIDE_KEY = "stomach_hotpack_plate_guide";
    static constexpr const char* SELECT_KEY = "stomach_hotpack_select";
    static constexpr const char* CURIOUS_KEY = "stomach_hotpack_{0}_curious";
    static constexpr const char* TURN_GUIDE_KEY = "stomach_hotpack_{0}_curious,stomach_hotpack_guide";
    static constexpr const char* PACK_KEY = "stomach_hotpack";
    static constexpr const char* RELIEF_KEY = "stomach_hotpack_{0}_relief_01";
    static constexpr const char* WARM_KEY = "stomach_hotpack_temperature_up";
    static constexpr const char* PUT_KEY = "stomach_hotpack_put";
    static constexpr const char* SURPRISE_KEY = "stomach_hotpack_{0}_surprise";
    static constexpr const char* WARMER_KEY = "stomach_hotpack_temperature_up_02";
    static constexpr const char* RELIEF_LEVEL_KEY = "stomach_hotpack_{0}_relief_02";
    static constexpr const char* LEAVE_KEY = "cold_needle_disappear";
    static constexpr const char* JOY_KEY = "stomach_hotpack_{0}_joy";

    Engine::Ref<Engine::Camera> cam;
    Engine::Ref<ObjectHand> hand;
    // The outline on the belly, with a collider; hidden at rest.
    Engine::Ref<Engine::SpriteRenderer> shadow;
    // What the hand raises; its active children pulse in the first guides.
    Engine::Ref<Engine::Transform> heatPackParent;
    // The pack, with a collider and the touch target.
    Engine::Ref<Engine::Transform> heatPack;
    Engine::Ref<HeatPackGauge> gauge;
    // The two pivots the pack tips about.
    std::vector<Engine::Ref<Engine::Transform>> pivot;
    Engine::Ref<Engine::SkeletonAnimation> patient;
    // The pointer's direction from the pivot at the last event.
    Engine::Vector3 tempVec;
    Engine::Action<> callback;
    // -1 while the pack is being put on; then the pivot it tips about.
    int32_t step = -1;
    // While a press turns the pack.
    bool isClick = false;
    // The outline's blink while the pack is tipped.
    Engine::Sequence sequenceGuide02;
    // The patient's curious sound until the first press.
    Engine::Sequence sequenceGuide03;

    using BaseLifeCycle::Init;
    void Init(Engine::SkeletonAnimation* pati, Engine::Action<> callback) override;
    void OnClick(Engine::GameObject* sender) override;
    void OnDrag(Engine::GameObject* sender) override;
    void OnRelease(Engine::GameObject* sender) override;
    void HeatPackInputAble(bool value);
    Engine::Vector3 GetWorldPos() const;
    void SetSecondGame();
    Engine::Sequence ShadowGuide(Engine::SpriteRenderer* sp);
    Engine::Sequence SoundGuide();

    // The rest of the pivot: level, or tipped to +15 (pivot 0) or -15 degrees (pivot 1).
    static float TiltOf(int32_t pivotIndex) { return pivotIndex == 0 ? TILT : -TILT; }

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    Engine::Transform* Pivot() const;
    void PutOn(Engine::GameObject* sender);
    void Turn(Engine::GameObject* sender);
    void Level(Engine::GameObject* sender);
    void Finish();
};
