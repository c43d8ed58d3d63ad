/*
 * Runs the first cold stage as two steps, chosen by `step` in InitStep: the tissue, then the
 * thermometer. Each step raises the hand with its tool, and the touch handlers carry it on from
 * there. A press stores the tool's name in `objectName`, and drag and release branch on that name.
 * Wiping the nose and placing the thermometer take effect during the drag, but the used tissue
 * counts only when released over the basket. Chained callbacks then lead to the next step and at
 * last to stage 2.
 */
#include "treatments/cold/ColdStage01.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Quaternion.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/Tweens.h"
#include "stage/common/Common.h"
#include "stage/common/SpriteFade.h"
#include "stage/tools/Basket.h"
#include "stage/tools/SpriteAni.h"
#include "stage/tools/ToolPattern.h"
#include "treatments/cold/ColdAnimations.h"
#include "treatments/cold/ColdStage01Gauge.h"

using Engine::Action;
using Engine::GameObject;
using Engine::Transform;
using Engine::Vector3;

namespace {

constexpr const char* CASE_APPEAR = "cold_tissuecase_appear";
constexpr const char* CASE_GUIDE = "cold_tissuecase_guide";
constexpr const char* CASE_DISAPPEAR = "cold_tissuecase_disappear";
constexpr const char* SELECT = "cold_tissue_select";
constexpr int TISSUE_LINE = 23;
constexpr int THERMOMETER_LINE = 25;
constexpr int NOSE_EFFECT = 2;
constexpr int BASKET_EFFECT = 3;
constexpr int READING_EFFECT = 4;

// Leaves one child active and switches the others off; an index that matches no child switches
// them all off.
void ShowChild(Transform* parent, int index) {
    if (!parent) return;
    for (int i = 0; i < parent->childCount(); ++i) parent->GetChild(i)->gameObject()->SetActive(i == index);
}

}  // namespace

// The box is object 0 and the tissue its first child. The hand shows and guides the box, but it is
// the child that gets pressed.
Transform* ColdStage01::Tissue() const {
    Transform* box = Object(0);
    return box && box->childCount() > 0 ? box->GetChild(0) : nullptr;
}

Transform* ColdStage01::Side(size_t index) const {
    return index < sideObjects.size() ? sideObjects[index].Get() : nullptr;
}

// Both arguments are ignored: the stage starts at step 0 whatever index it is given.
void ColdStage01::Init(int32_t, Action<>) {
    SetGame();
    step = 0;
    InitStep();
}

void ColdStage01::SetGame() {
    ShowCast();
    if (Engine::SkeletonAnimation* sk = patient.Get()) {
        const Action<Engine::TrackEntry*, const Engine::SkeletonEvent&> listener(this, &ColdStage01::HandleEvent);
        // Removed before it is added, so a second Init on the same patient does not leave two
        // listeners and play the nose effect twice per event.
        sk->state().onEvent.RemoveListener(listener);
        sk->state().onEvent.AddListener(listener);
    }
    // Each patient has an armpit target of its own under hit point 2, at the child numbered
    // `patiIndex`.
    ShowChild(HitPoint(2), patiIndex);
    KeepEyeRest();
}

// Reads `step`, so callers set it first. Step 0 starts from Init, step 1 when the basket has left;
// other values do nothing.
void ColdStage01::InitStep() {
    switch (step) {
        case 0:
            Common::PlaySound(ToolPattern::NarrationKey(TISSUE_LINE));
            PatientLoop(ColdAnimations::IDLE);
            if (patient) patient->SetAttachment(RUNNY_NOSE, RUNNY_NOSE);
            AnnounceStep(Tissue());
            HandUpWithItem(0);
            break;
        case 1:
            Common::PlaySound(ToolPattern::NarrationKey(THERMOMETER_LINE));
            if (gauge) gauge->AppearGauge();
            AnnounceStep(Object(1));
            HandUpWithItem(1);
            break;
        default:
            break;
    }
}

// The effect is timed by the animation's own event, not by a delay, and appears at the first child
// of the nose hit point.
void ColdStage01::HandleEvent(Engine::TrackEntry*, const Engine::SkeletonEvent& e) {
    if (e.name() != ColdAnimations::NOSE_EVENT) return;
    Transform* nose = HitPoint(0);
    if (nose && nose->childCount() > 0) PlayEffect(NOSE_EFFECT, nose->GetChild(0)->position());
}

void ColdStage01::ShowOnlyTool(int32_t index) { ToolPattern::ShowOnly(objects, index); }

void ColdStage01::HandUpWithItem(int32_t index) {
    // The tool can be taken only once its first pulse is over.
    Transform* touch = index == 1 ? Object(1) : index == 0 ? Tissue() : nullptr;
    if (touch) Common::SetUserTouch(touch->gameObject(), false);
    if (index >= 0) ShowOnlyTool(index);
    Play(CASE_APPEAR);
    // For index 0 the pulse goes to the box while the touch is unlocked on the tissue inside it;
    // for index 1 both are the thermometer.
    Engine::Ref<Transform> guided(Object(static_cast<size_t>(index)));
    Engine::Ref<Transform> touched(touch);
    MoveHand(0, Action<>(this, [this, guided, touched] {
                 Play(CASE_GUIDE);
                 if (guided && touched) GuideTool(guided.Get(), touched->gameObject(), "", CASE_GUIDE);
             }));
}

// The tools are swapped only when the hand has reached its down mark, so the change does not
// happen while the hand is up. A negative index leaves the shown tools as they are.
void ColdStage01::HandDown(int32_t index, Action<> callback) {
    Play(CASE_DISAPPEAR);
    MoveHand(1, Action<>(this, [this, index, callback] {
                 if (index >= 0) ShowOnlyTool(index);
                 callback.Invoke();
             }));
}

void ColdStage01::SetActiveSideObject(int32_t index, bool value) {
    if (Transform* side = Side(static_cast<size_t>(index))) side->gameObject()->SetActive(value);
}

// ---- touches ----

void ColdStage01::Stage01OnItemClick(GameObject* sender) {
    if (!sender) return;
    Transform* tool = sender->transform();
    if (auto* sprite = sender->GetComponent<Engine::SpriteRenderer>()) sprite->sortingOrder = HELD_ORDER;
    Common::SetScale(tool, HELD_SCALE);
    // Drag and release go by this stored name, not by the sender's, so clearing it makes both
    // ignore the rest of a touch.
    objectName = sender->name();
    sequenceGuide.Kill();
    Engine::Tweens::CompleteTarget(tool);
    if (objectName == TISSUE) {
        TissuePressed(tool);
    } else if (objectName == USED_TISSUE) {
        Play(SELECT);
        SetHitPoint(1);
    } else if (objectName == THERMOMETER) {
        ThermometerPressed(tool);
    }
    // Has to come last: ThermometerPressed asks InHand to recognise the first press, and this call
    // changes the answer.
    TakeFromHand(tool);
}

void ColdStage01::Stage01OnItemDrag(GameObject* sender) {
    if (!sender) return;
    Transform* tool = sender->transform();
    if (objectName == TISSUE) {
        EyeFollow(tool);
        Transform* nose = HitPoint(0);
        if (!nose) return;
        // Any child of the nose hit point will do. The return at the first match keeps one drag
        // event from wiping the nose twice.
        for (Transform* target : nose->children())
            if (Inside(tool, target)) return NoseWiped(tool);
    } else if (objectName == USED_TISSUE) {
        EyeFollow(tool);
    } else if (objectName == THERMOMETER) {
        EyeFollow(tool);
        Transform* armpits = HitPoint(2);
        // Bounds are checked before the child is fetched. A missing armpit stays null, which
        // Inside answers with false.
        Transform* armpit = armpits && patiIndex < armpits->childCount() ? armpits->GetChild(patiIndex) : nullptr;
        if (Inside(tool, armpit)) ThermometerInPlace(tool, armpit);
    }
}

// A tool released off its target is left bobbing at normal size and can be picked up again.
void ColdStage01::Stage01OnItemRelease(GameObject* sender) {
    if (!sender) return;
    Transform* tool = sender->transform();
    if (objectName == TISSUE) {
        Bob(tool);
        Common::SetScale(tool, 1);
    } else if (objectName == USED_TISSUE) {
        Bob(tool);
        Common::SetScale(tool, 1);
        Transform* bin = HitPoint(1);
        // Only a release counts here, so dragging the used tissue across the basket does not throw
        // it.
        if (bin && bin->childCount() > 0 && Inside(tool, bin->GetChild(0))) UsedTissueDropped(tool);
    } else if (objectName == THERMOMETER) {
        // The armpit target shows only while the thermometer is held; the next press brings it
        // back.
        SetHitPoint(-1);
        Bob(tool);
        Common::SetScale(tool, 1);
        if (tool->childCount() > 1)
            if (auto* held = tool->GetChild(1)->gameObject()->GetComponent<Engine::SpriteRenderer>())
                held->SetEnabled(false);
    }
}

// ---- step 0: the tissue ----

void ColdStage01::TissuePressed(Transform* tissue) {
    Play(SELECT);
    Transform* nose = HitPoint(0);
    // An active nose target means the tissue was pressed before. Later presses play the sound and
    // stop here, so the hand is not sent down a second time.
    if (!nose || nose->gameObject()->activeSelf()) return;
    if (auto* sk = tissue->gameObject()->GetComponent<Engine::SkeletonAnimation>()) {
        sk->sortingOrder = HELD_ORDER;
        sk->SetAnimation(0, "idle", true);
    }
    SetHitPoint(0);
    // The box waves first, then the hand goes down. HandDown(1) puts the thermometer in the hand
    // at the bottom, ready for step 1 to raise it.
    Common::ObjectCommonAnimationWave(Object(0), 1, 0, Action<>(this, [this] { HandDown(1); }));
}

// Hiding the tissue stops further drags from wiping again. The used tissue and the basket appear
// only from the callback of the patient's nose animation, so the child has nothing to throw before
// then.
void ColdStage01::NoseWiped(Transform* tissue) {
    EyeBack();
    // Hidden, it lets go of the finger: no release follows.
    tissue->gameObject()->SetActive(false);
    Play(Engine::Format("cold_{0}_nose_blow", PatientName()));
    if (!patient) return;
    patient->SetAttachment(RUNNY_NOSE, "");
    // Both animation names go into one string joined by a dash, the nose animation first and the
    // idle one after it.
    const std::string chain = std::string(ColdAnimations::NOSE) + "-" + ColdAnimations::IDLE;
    Common::SetSkeletonAnimation(patient.Get(), chain, true, true, Action<>(this, [this] {
                                     Transform* used = Side(1);
                                     if (!used) return;
                                     used->gameObject()->SetActive(true);
                                     Play("cold_tissue_used");
                                     FadeSprite(used->gameObject()->GetComponent<Engine::SpriteRenderer>(), 1, 0.5);
                                     Bob(used);
                                     if (basket) basket->MoveBasket(true);
                                 }));
}

void ColdStage01::UsedTissueDropped(Transform* tissue) {
    EyeBack();
    // Finishes the bobbing begun by the release just before, so it does not pull against the
    // throw.
    Engine::Tweens::CompleteTarget(tissue);
    // Taken out of the child's hand for its flight, so it is thrown once.
    Common::SetUserTouch(tissue->gameObject(), false);
    Play("cold_tissue_throw");
    Basket* bin = basket.Get();
    if (!bin) return;
    Engine::Ref<Transform> thrown(tissue);
    // After the flight come the effect, a 0.8 s wait, the basket's exit and then step 1. The
    // tissue is held as a Ref, since these callbacks run long after the release.
    bin->ThrowObject(tissue, THROWN_ORDER, THROWN_SCALE, Action<>(this, [this, thrown] {
                         Basket* b = basket.Get();
                         // Uses the basket's inner transform when it is set, otherwise the
                         // component's own. The effect then plays one unit above that point.
                         Transform* at = b && b->basket ? b->basket.Get() : b ? b->transform() : nullptr;
                         if (at) PlayEffect(BASKET_EFFECT, at->position() + Vector3(0, 1, 0));
                         if (thrown) thrown->gameObject()->SetActive(false);
                         Common::DelayCallback(BASKET_WAIT, Action<>(this, [this] {
                                                   if (!basket) return;
                                                   basket->MoveBasket(false, Action<>(this, [this] {
                                                                          // Set before InitStep, which would otherwise start
                                                                          // the tissue step again.
                                                                          step = 1;
                                                                          InitStep();
                                                                      }));
                                               }));
                     }));
}

// ---- step 1: the thermometer ----

void ColdStage01::ThermometerPressed(Transform* thermometer) {
    Play(SELECT);
    // Stops the bobbing from an earlier release, which would otherwise keep moving the thermometer
    // while it is dragged.
    Engine::Tweens::KillTarget(thermometer);
    SetHitPoint(2);
    // First press only: the flip-book starts, the thermometer is turned upright and the empty hand
    // goes down. Passing -1 keeps HandDown from changing which tool is shown, so the thermometer
    // being held stays visible.
    if (InHand(thermometer)) {
        if (thermometer->childCount() > 0)
            if (auto* flipBook = thermometer->GetChild(0)->gameObject()->GetComponent<SpriteAni>())
                flipBook->SetEnabled(true);
        thermometer->SetRotation(Engine::Quaternion::identity());
        HandDown(-1);
    }
    // The second child is drawn only while the thermometer is held; the release disables it again.
    if (thermometer->childCount() > 1)
        if (auto* held = thermometer->GetChild(1)->gameObject()->GetComponent<Engine::SpriteRenderer>())
            held->SetEnabled(true);
}

// The dragged thermometer is swapped for side object 2, which is already in place, and the
// patient's eyes close while the gauge reads.
void ColdStage01::ThermometerInPlace(Transform* thermometer, Transform* armpit) {
    Play("cold_temperature");
    EyeBack();
    armpit->gameObject()->SetActive(false);
    thermometer->gameObject()->SetActive(false);
    // Nothing more is held: later touches find no tool.
    objectName.clear();
    SetActiveSideObject(2, true);
    PatientLoop(ColdAnimations::CLOSE_EYES);
    Transform* inPlace = Side(2);
    if (inPlace && inPlace->childCount() > 1)
        Common::ObjectCommonAnimationAlpha(inPlace->GetChild(1)->gameObject()->GetComponent<Engine::SpriteRenderer>(),
                                           1, 3);
    // Copied now because the effect plays 3 s later; the callback then needs only the point, not
    // the armpit.
    const Vector3 at = armpit->position();
    Common::DelayCallback(READING_EFFECT_WAIT, Action<>(this, [at] { PlayEffect(READING_EFFECT, at); }));
    if (!gauge) return;
    // The gauge calls back after 3 + 0.5 + 1 = 4.5 s. The placed thermometer then slides away and
    // the eyes open, and 2 s later stage 2 is asked for, 6.5 s in all.
    gauge->StartUpAni(Action<>(this, [this] {
        Play("cold_temperature_guage_disappear");
        Common::GoToOutSide(Side(2), 1, SIDE_EXIT, ToolPattern::EXIT_TIME);
        PatientLoop(ColdAnimations::IDLE);
        Common::DelayCallback(NEXT_STAGE_WAIT, Action<>(this, [] { AskStage(2); }));
    }));
}

// The tools' touch targets find the handlers by these strings, so renaming one here without the
// scene cuts off its touches.
void ColdStage01::RegisterType(Engine::TypeRegistry& registry) {
    using Handler = void (ColdStage01::*)(GameObject*);
    registry.Register<ColdStage01>("ColdStage01")
        .Base<ColdRoom>()
        .Field("sideObjects", &ColdStage01::sideObjects)
        .Field("basket", &ColdStage01::basket)
        .Field("gauge", &ColdStage01::gauge)
        .Method<GameObject*>("Stage01OnItemClick", static_cast<Handler>(&ColdStage01::Stage01OnItemClick))
        .Method<GameObject*>("Stage01OnItemDrag", static_cast<Handler>(&ColdStage01::Stage01OnItemDrag))
        .Method<GameObject*>("Stage01OnItemRelease", static_cast<Handler>(&ColdStage01::Stage01OnItemRelease));
}
