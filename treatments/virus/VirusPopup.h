#pragma once

#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"
#include "stage/framework/BaseLifeCycle.h"
#include "stage/framework/UserInputInterface.h"

namespace Engine {
class Collider2D;
class GameObject;
class SkeletonAnimation;
class SpriteRenderer;
class Transform;
class TypeRegistry;
}  // namespace Engine

class CustomCurve;
class ObjectHand;

// The nose swab close-up: the patient's face pops in over a dimmed scene, the doctor's hand brings
// a swab, and a swab let go with its tip on the pulsing nose goes up the nose along a curve, takes
// the sample (the face winces), comes out with a used tip and is corked into the two parts of the
// test kit, which closes and turns; the step is over 2.5 s after the kit starts closing.
class VirusPopup : public BaseLifeCycle, public UserInputInterface {
public:
    static constexpr int NARRATION = 35;
    static constexpr const char* APPEAR_KEY = "virus_swap_popup_appear";
    static constexpr const char* GUIDE_KEY = "virus_swap_plate_guide";
    static constexpr const char* SELECT_KEY = "virus_swap_select";
    static constexpr const char* HIT_KEY = "virus_swap";
    static constexpr const char* NOSE_CHECK_KEY = "virus_swap_{0}_nosecheck";
    static constexpr const char* CORK_KEY = "virus_swap_cork";
    static constexpr float HELD_SCALE = 1.1f;
    static constexpr float HELD_TURN = -75;
    static constexpr float NOSE_PULSE = 1.2f;
    static constexpr float NOSE_PULSE_LEG = 0.4f;
    static constexpr float DIM = 0.5f;
    static constexpr float DIM_TIME = 0.8f;
    static constexpr float POPUP_TIME = 0.6f;
    static constexpr float INTO_NOSE = 0.5f;
    static constexpr float SAMPLING = 2;
    static constexpr float OUT_OF_NOSE = 1;
    static constexpr float KIT_CLOSING = 0.5f;
    static constexpr float DONE_AFTER_CORK = 2.5f;
    static constexpr int SAMPLE_EFFECT = 2;
    // The swab's tip lies left of the nose target while it samples.
    static constexpr Engine::Vector3 SAMPLE_EFFECT_SHIFT{0.6f, 0, 0};
    static constexpr int SAMPLING_ORDER = 8;
    static constexpr int OUT_ORDER = 12;
    // Where the swab's way out to the kit ends, and where the closed kit lies.
    static constexpr Engine::Vector3 KIT_MOUTH{-0.254f, 0, 0};
    static constexpr float KIT_AT_X = 0.29f;
    static constexpr float KIT_AT_Y = -0.86f;
    static constexpr float KIT_TURN = 90;

    Engine::Ref<ObjectHand> hand;
    // The close-up panel, which scales in.
    Engine::Ref<Engine::Transform> popup;
    // The nose target of each patient column.
    std::vector<Engine::Ref<Engine::Collider2D>> hitPoints;
    // Per patient: the face in the close-up, the mask shown once the swab is in, the pulsing nose
    // hint, the face's skeleton ("idle", "pain") and where the swab is drawn to while sampling.
    std::vector<Engine::Ref<Engine::GameObject>> pati;
    std::vector<Engine::Ref<Engine::GameObject>> masks;
    std::vector<Engine::Ref<Engine::Transform>> noses;
    std::vector<Engine::Ref<Engine::SkeletonAnimation>> face;
    std::vector<Engine::Ref<Engine::Transform>> goals;
    Engine::Ref<Engine::SpriteRenderer> blackImage;
    // Children 0 (clean tip) and 1 (used tip), each with a sprite.
    Engine::Ref<Engine::Transform> swab;
    // What the hand carries.
    Engine::Ref<Engine::Transform> swabParent;
    // The swab's tip: the point that is judged.
    Engine::Ref<Engine::Transform> swabPoint;
    // The kit's two parts and where each goes when it closes.
    std::vector<Engine::Ref<Engine::Transform>> kit;
    std::vector<Engine::Ref<Engine::Transform>> kitGoal;
    // Per patient, a holder of the three points (children 0, 1, 2) of the swab's curve.
    std::vector<Engine::Ref<Engine::Transform>> bezierPoint;
    // Its first curve eases the sampling move.
    Engine::Ref<CustomCurve> curve;
    Engine::Action<> callback;

    using BaseLifeCycle::Init;
    void Init(int32_t index, Engine::Action<> done) override;
    void SetSwabSortingOrder(int index);
    void ChangeSwab(int index);
    void OnClick(Engine::GameObject* sender) override;
    void OnDrag(Engine::GameObject* sender) override;
    void OnRelease(Engine::GameObject* sender) override;

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    // Entry `Common::patiIndex` of a per-patient list.
    template <class T>
    T* Current(const std::vector<Engine::Ref<T>>& list) const;
    Engine::Collider2D* Target() const { return Current(hitPoints); }
    void Hit();
    void Sample();
    void ToKit();
    void Cork();
    // The swab along the current patient's curve, from point 0 to point 2, over `time`.
    Engine::Tween AlongCurve(float time);

    float _curveAt = 0;
};
