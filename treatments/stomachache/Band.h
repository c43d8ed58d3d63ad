#pragma once

#include "engine/core/Action.h"
#include "engine/core/Ref.h"
#include "stage/framework/BaseLifeCycle.h"
#include "stage/framework/UserInputInterface.h"

namespace Engine {
class GameObject;
class SkeletonAnimation;
class SpriteRenderer;
class Transform;
class TypeRegistry;
}  // namespace Engine

class ObjectHand;

// The arm band: the hand brings it; while the child holds it an outline blinks where it will sit,
// and a drop on the injection mark puts it there and then on the patient's arm for good. A drop
// elsewhere leaves it bobbing where it lies.
//
// Scene bindings: the press, drag and release of the band's child 0 to OnClick, OnDrag and
// OnRelease with that child.
class Band : public BaseLifeCycle, public UserInputInterface {
public:
    static constexpr int EFFECT = 11;
    static constexpr float HELD_SCALE = 1.2f;
    static constexpr float STRAIGHTEN = 0.5f;
    static constexpr float BLINK = 0.5f;
    static constexpr float PLACE = 0.3f;
    static constexpr float DONE_WAIT = 2;
    static constexpr const char* GUIDE_KEY = "cold_band_plate_guide";
    static constexpr const char* SELECT_KEY = "cold_band_select";
    static constexpr const char* PUT_KEY = "cold_band";
    static constexpr const char* SLOT = "arm_band_{0}";

    Engine::Ref<ObjectHand> hand;
    // The injection mark, with the collider a drop must hit.
    Engine::Ref<Engine::SpriteRenderer> hurt;
    // Where the band will sit; hidden at rest.
    Engine::Ref<Engine::SpriteRenderer> shadow;
    // Its child 0 carries the touch target.
    Engine::Ref<Engine::Transform> band;
    Engine::Ref<Engine::SkeletonAnimation> patient;
    Engine::Action<> callback;

    using BaseLifeCycle::Init;
    void Init(Engine::SkeletonAnimation* pati, Engine::Action<> callback) override;
    void OnClick(Engine::GameObject* sender) override;
    void OnDrag(Engine::GameObject* sender) override;
    void OnRelease(Engine::GameObject* sender) override;
    // Shows or takes away the band on the patient's arm.
    void SetBand(bool value);

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    void Put(Engine::GameObject* sender);
};
