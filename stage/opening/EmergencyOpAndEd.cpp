/*
 * Plays both ends of an emergency cure, with `state` choosing the opening (0) or the ending (1).
 * The opening is a chain in which the end of each tween, delay or animation starts the next step,
 * up to the point where the patient can be touched. From there the touch handlers decide: a drop
 * off the bed sends the patient back for another try, and a drop on it leads through loading and
 * driving off to the fade into stage 1. The ending pays first and leaves for the lobby once the
 * doctor's narration is over.
 */
#include "stage/opening/EmergencyOpAndEd.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "modules/screen_effect/ScreenEffectManager.h"
#include "modules/screen_effect/ScreenExtension.h"
#include "stage/common/Common.h"
#include "stage/common/SpriteFade.h"
#include "stage/framework/StageManager.h"
#include "stage/opening/CureEnding.h"
#include "stage/opening/FigureRows.h"
#include "stage/tools/EffectManager.h"
#include "stage/tools/ToolPattern.h"

using Engine::Action;
using Engine::EEase;
using Engine::Format;
using Engine::Transform;
using Engine::Vector3;

namespace {

void FadeToStage1() {
    if (StageManager* manager = StageManager::Instance()) manager->SetStageWithFade(1);
}

}  // namespace

// Null when no patient skeleton was found. The delayed steps ask again through this method instead
// of keeping a pointer.
Transform* EmergencyOpAndEd::Patient() const { return skeletons[1] ? skeletons[1]->transform() : nullptr; }

// Index m is 0 for the opening's objects and 1 for the ending's, so comparing it with `state`
// shows one set and hides the other. Only the ending narrows the doctors to the chosen one.
void EmergencyOpAndEd::SetUp() {
    for (int32_t m = 0; m < 2; ++m) {
        if (Transform* group = FigureRows::At(opAndEd, m)) group->gameObject()->SetActive(m == state);
        if (Transform* patients = FigureRows::At(patientParent, m)) patients->gameObject()->SetActive(m == state);
    }
    FigureRows::ShowOnly(FigureRows::At(patientParent, state), patiIndex);
    if (state == 1) FigureRows::ShowOnly(doctorParent.Get(), docIndex);
}

// Slot 0 takes the doctor and slot 1 the patient. The opening also stores both names in Common,
// where the sound keys of either end read them; the ending leaves them as they are.
void EmergencyOpAndEd::TakeSkeletons() {
    if (state == 0) {
        Common::docName = FigureRows::NameAt(doctorParent.Get(), docIndex);
        Common::patiName = FigureRows::NameAt(FigureRows::At(patientParent, 0), patiIndex);
    }
    skeletons[0] = FigureRows::SkeletonAt(doctorParent.Get(), docIndex);
    skeletons[1] = FigureRows::SkeletonAt(FigureRows::Child(FigureRows::At(patientParent, state), patiIndex), 0);
}

// The index picks the pose name and is checked first because it reads straight into the array. The
// patient's child objects are shown only with the pain pose. With `stageName` "burn", the pain
// pose plays "common03_emergency_op_burn/pain" in a loop.
void EmergencyOpAndEd::SetPatiAni(int index) {
    static constexpr const char* POSES[] = {"pain", "tab", "down"};
    Engine::SkeletonAnimation* patient = skeletons[1].Get();
    if (!patient || index < Pain || index > Down) return;
    Transform* body = patient->transform();
    for (int i = 0; i < body->childCount(); ++i) body->GetChild(i)->gameObject()->SetActive(index == Pain);
    Common::SetAnimation(patient, Format("common03_emergency_op_{0}/{1}", stageName, POSES[index]), true);
}

// ---- the opening ----

void EmergencyOpAndEd::Opening() {
    // The scene was entered behind a white fade.
    Tovix::Module::ScreenEffect::ScreenEffectManager::Instance()->Extension->FadeOutWithWhite();
    Play(Format("intro_{0}", Common::patiName));
    Common::DelayCallback(ARRIVE_DELAY, Action<>(this, [this] {
                              Loop(ambulance.Get(), "run");
                              Play("car_go_back");
                              if (!ambulance) return;
                              // The target is local x 0, so the distance driven is set by where
                              // the scene places the ambulance. OutBack carries it a little past
                              // the stop before it settles.
                              Engine::Tweens::LocalMoveX(ambulance->transform(), 0, ARRIVE)
                                  .SetEase(EEase::OutBack)
                                  .OnComplete(Action<>(this, [this] { Arrived(); }));
                          }));
}

// Runs only when the ambulance's own tween completes, so the ambulance is used without a check.
void EmergencyOpAndEd::Arrived() {
    ambulance->timeScale = 1;
    Common::SetSkeletonAnimation(ambulance.Get(), "open-idle", true, false);
    Common::DelayCallback(
        BED_DELAY, Action<>(this, [this] {
            Play(Format("{0}_narr_{1}", stageName, Common::docName));
            if (!bed) return;
            // The patient becomes touchable only when the bed has come to rest, so no drop can be
            // judged against a bed still moving.
            Engine::Tweens::LocalMoveX(bed->transform(), 0, BED_OUT).OnComplete(Action<>(this, [this] {
                if (Patient()) Common::SetUserTouch(Patient()->gameObject(), true);
                bed->timeScale = 0;
            }));
        }));
}

// Turns the patient upright and starts the guide blinking without end; OnRelease has to stop it.
void EmergencyOpAndEd::OnClick(Engine::GameObject*) {
    SetPatiAni(Held);
    if (Transform* patient = Patient()) Engine::Tweens::LocalRotateZ(patient, 0, TURN_BACK);
    Play("character_select");
    Play(Format("intro_{0}_scream", Common::patiName));
    FadeSprite(guide.Get(), 1, GUIDE_BLINK).SetLoops(-1, Engine::ELoopType::Yoyo);
}

// Dragging needs nothing here, but UserInputInterface demands a body.
void EmergencyOpAndEd::OnDrag(Engine::GameObject*) {}

void EmergencyOpAndEd::OnRelease(Engine::GameObject*) {
    Transform* patient = Patient();
    if (!patient) return;
    // Touch goes off before either outcome, so the patient cannot be caught in flight. Only the
    // way back turns it on again; after a drop on the bed it stays off.
    Common::SetUserTouch(patient->gameObject(), false);
    if (Engine::SpriteRenderer* marker = guide.Get()) {
        // The endless blink must be killed before the alpha is set, or its next update would make
        // the guide visible again.
        Engine::Tweens::KillTarget(marker);
        marker->color.a = 0;
    }
    if (ToolPattern::Contains(bedCollider.Get(), patient->position())) {
        LayDown();
        return;
    }
    Play("character_put_01");
    Engine::Tweens::LocalRotateZ(patient, 0, TURN_BACK);
    // Two eases on the axes bend the flight: y hurries ahead while x starts slowly. Both take the
    // same time, so completing the y tween stands for the whole flight.
    Engine::Tweens::LocalMoveX(patient, 0, FLY).SetEase(EEase::InQuad);
    Engine::Tweens::LocalMoveY(patient, 0, FLY).SetEase(EEase::OutQuad).OnComplete(Action<>(this, [this] {
        if (Patient()) Common::SetUserTouch(Patient()->gameObject(), true);
        SetPatiAni(Pain);
    }));
}

// Called only from OnRelease, after the patient was checked and found inside the bed's collider.
// The scale of -1 mirrors the patient, and turning and flying share one duration, so the lying
// angle is reached on landing.
void EmergencyOpAndEd::LayDown() {
    Transform* patient = Patient();
    patient->SetLocalScale(Vector3(-1, 1, 1));
    Engine::Tweens::LocalRotateZ(patient, LAID_ANGLE, FLY);
    ToolPattern::FlyOnto(patient, bedCollider->transform()->position(), FLY, Action<>(this, [this] { Laid(); }), false);
}

void EmergencyOpAndEd::Laid() {
    Transform* patient = Patient();
    if (EffectManager* effects = EffectManager::Instance()) effects->PlayEffect(DROP_EFFECT, patient->position(), -1);
    Play("character_set");
    Play(Format("intro_{0}_lay", Common::patiName));
    SetPatiAni(Down);
    skeletons[1]->sortingOrder = LAID_SORTING;
    if (bed) {
        Common::ObjectCommonAnimationWave(bed->transform(), 1, 0);
        bed->timeScale = -1;
    }
    Common::DelayCallback(
        LOAD_DELAY, Action<>(this, [this] {
            Play("car_go_out");
            // The patient is not moved by the bed's tween. Both get the same relative distance
            // over the same time, so they keep their places to each other while they are loaded.
            if (bed) Engine::Tweens::MoveX(bed->transform(), LOAD_DISTANCE, LOAD).SetRelative();
            Engine::Tweens::MoveX(Patient(), LOAD_DISTANCE, LOAD).SetRelative().OnComplete(Action<>(this, [this] {
                DriveOff();
            }));
        }));
}

// Bed and patient are hidden only when the closing animation has ended, so they do not vanish in
// view. The ambulance then runs once on the spot, and only after that loops the run and drives
// away.
void EmergencyOpAndEd::DriveOff() {
    Common::SetSkeletonAnimation(ambulance.Get(), "close", false, false, Action<>(this, [this] {
                                     if (bed) bed->gameObject()->SetActive(false);
                                     if (Patient()) Patient()->gameObject()->SetActive(false);
                                     Common::SetSkeletonAnimation(
                                         ambulance.Get(), "run", false, false, Action<>(this, [this] {
                                             Loop(ambulance.Get(), "run");
                                             Engine::Tweens::LocalMoveX(ambulance->transform(), DRIVE_OFF_X, DRIVE_OFF)
                                                 .OnComplete(Action<>(this, [this] {
                                                     // Tied to this object, so the change to stage 1 is
                                                     // dropped if the opening is gone before the delay
                                                     // ends.
                                                     Common::DelayCallback(FADE_DELAY,
                                                                           Action<>(this, [] { FadeToStage1(); }));
                                                 }));
                                         }));
                                 }));
}

// ---- the ending ----

void EmergencyOpAndEd::Ending() {
    // Paid before anything plays, so leaving during the narration costs nothing.
    CureEnding::Pay(CureEnding::EMERGENCY_EXP);
    CureEnding::Celebrate();
    Loop(skeletons[0].Get(), "common03_emergency_ed/talk");
    // The doctor's closing pose, closing line and the way to the lobby all hang on the end of this
    // narration. With `stageName` "burn" and doctor "kim" the keys are "burn_narr_ed_kim" and then
    // "burn_end_kim".
    Common::PlaySound(Format("{0}_narr_ed_{1}", stageName, Common::docName), 0, Action<>(this, [this] {
                          Loop(skeletons[0].Get(), "common03_emergency_ed/ending");
                          Play(Format("{0}_end_{1}", stageName, Common::docName));
                          CureEnding::LeaveForLobby(this);
                      }));
    // Starts together with the narration, not after it, as it stands outside the callback.
    Play(Format("{0}_end_{1}", stageName, Common::patiName));
}

// Scene data finds the fields by these strings, so renaming one breaks the scenes that use it.
void EmergencyOpAndEd::RegisterType(Engine::TypeRegistry& registry) {
    auto type = registry.Register<EmergencyOpAndEd>("EmergencyOpAndEd");
    type.Base<BaseLifeCycle>()
        .Field("patientParent", &EmergencyOpAndEd::patientParent)
        .Field("doctorParent", &EmergencyOpAndEd::doctorParent)
        .Field("opAndEd", &EmergencyOpAndEd::opAndEd)
        .Field("guide", &EmergencyOpAndEd::guide)
        .Field("stageName", &EmergencyOpAndEd::stageName)
        .Field("ambulance", &EmergencyOpAndEd::ambulance)
        .Field("bed", &EmergencyOpAndEd::bed)
        .Field("bedCollider", &EmergencyOpAndEd::bedCollider);
    UserInputInterface::BindHandlers(type);
}
