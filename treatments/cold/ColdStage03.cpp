/*
 * Leads the patient through two steps. Step 0 opens the bottle popup and waits for the flavour
 * made there; step 1 hands over the medicine and lets the child feed it to the patient.
 * PopupCallback joins the two: it stores the flavour in liquidIndex and enters InitStep again.
 * From then on the touch handlers drive the stage, with objectName set on click and read by drag
 * and release. A release on the mouth runs through Drink, the gauge's way down and Praise to the
 * request for the ending.
 */
#include "treatments/cold/ColdStage03.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/Tweens.h"
#include "stage/common/Common.h"
#include "stage/tools/EffectManager.h"
#include "stage/tools/ToolPattern.h"
#include "treatments/cold/ColdAnimations.h"
#include "treatments/cold/ColdStage01Gauge.h"
#include "treatments/cold/ColdStage03Popup.h"

using Engine::Action;
using Engine::GameObject;
using Engine::Transform;
using Engine::Vector3;

namespace {

// Indexed by liquidIndex, so the order has to match the flavour numbers in the popup's sticker
// names, and the bound of 3 in InitStep has to follow this array's length.
constexpr const char* FLAVOURS[] = {"apple", "lemon", "grape"};
// The first of a run of effects, one per flavour: lemon (1) plays 15 + 1 = 16, grape (2) plays 17.
constexpr int DRINK_EFFECT = 15;

}  // namespace

// Both arguments are ignored: the stage starts at step 0 whatever index is passed. Clearing
// _endingAsked lets a stage that is run again ask for its ending again.
void ColdStage03::Init(int32_t, Action<>) {
    _endingAsked = false;
    SetGame();
    step = 0;
    InitStep();
}

void ColdStage03::SetGame() {
    ShowCast();
    PutBandOn();
    KeepEyeRest();
}

void ColdStage03::PutBandOn() {
    const std::string band = "arm_band_" + Common::patiName;
    Common::SetSkeletonSlot(patient.Get(), band, band);
}

void ColdStage03::InitStep() {
    switch (step) {
        case 0:
            if (!popup) return;
            AnnounceStep(popup->transform());
            popup->InitPopup(Action<int32_t>(this, [this](int32_t flavour) { PopupCallback(flavour); }));
            // The popup's object is switched on here because PopupEnd switches it off when it
            // closes. The reference is tested again since the popup may be gone after the wait.
            Common::DelayCallback(POPUP_WAIT, Action<>(this, [this] {
                                      if (!popup) return;
                                      popup->gameObject()->SetActive(true);
                                      popup->PopupStart();
                                  }));
            break;
        case 1: {
            Transform* medicine = Object(0);
            auto* look = medicine ? medicine->gameObject()->GetComponent<Engine::SkeletonAnimation>() : nullptr;
            // A flavour outside 0 to 2, such as the initial -1, leaves both skins as they are.
            // Otherwise the medicine and the patient take the same flavour skin.
            if (liquidIndex >= 0 && liquidIndex < 3) {
                for (Engine::SkeletonAnimation* sk : {look, patient.Get()})
                    if (sk) {
                        sk->SetSkin(FLAVOURS[liquidIndex]);
                        // Putting the slots back to the setup pose makes them show the attachments
                        // of the skin just set.
                        sk->skeleton().SetSlotsToSetupPose();
                    }
            }
            // The slot reset above also takes back the patient's band from SetGame, so it has to
            // go on again after the skin change, not before.
            PutBandOn();
            if (look) look->SetAnimation(0, "non_lid", true);
            AnnounceStep(medicine);
            HandUpWithItem(0);
            SetHitPoint(0);
            if (gauge) {
                gauge->SetIcon(false);
                gauge->SetGauge(true);
                gauge->MoveIn();
            }
            break;
        }
        default:
            break;
    }
}

void ColdStage03::PopupCallback(int32_t index) {
    liquidIndex = index;
    step = 1;
    InitStep();
}

void ColdStage03::HandUpWithItem(int32_t index) {
    Play("cold_drug_plate_appear");
    Transform* tool = Object(static_cast<size_t>(index));
    if (tool) Common::SetUserTouch(tool->gameObject(), false);
    // The hand needs time to arrive, so the tool is kept as a Ref and tested in the callback
    // instead of trusting the raw pointer.
    Engine::Ref<Transform> guided(tool);
    MoveHand(0, Action<>(this, [this, guided] {
                 if (guided)
                     GuideTool(guided.Get(), guided->gameObject(), "cold_drug_plate_guide", "cold_drug_plate_guide");
             }));
}

// The next object appears once the hand is down, before the callback runs. The -1 passed on a
// click becomes the largest size_t, so this relies on Object answering such an index with null;
// then nothing new is shown.
void ColdStage03::HandDown(int32_t index, Action<> callback) {
    Play("cold_drug_plate_disappear");
    MoveHand(1, Action<>(this, [this, index, callback] {
                 if (Transform* next = Object(static_cast<size_t>(index))) next->gameObject()->SetActive(true);
                 callback.Invoke();
             }));
}

void ColdStage03::SetHitPoint(int32_t index) {
    ColdRoom::SetHitPoint(index);
    // The mouth targets are children in patient order: with patiIndex 1 the second child is active
    // and the others are not, so a drop is tested against the current patient's mouth.
    if (index != 0) return;
    if (Transform* mouths = HitPoint(0))
        for (int i = 0; i < mouths->childCount(); ++i) mouths->GetChild(i)->gameObject()->SetActive(i == patiIndex);
}

// ---- touches ----

void ColdStage03::Stage03OnItemClick(GameObject* sender) {
    if (!sender) return;
    // Stored before the name is tested, so that a drag or release following a click on some other
    // item is ignored too.
    objectName = sender->name();
    if (objectName != MEDICINE) return;
    Transform* medicine = sender->transform();
    Play("cold_drug_select");
    // A tween still running on the medicine would work against the held scale and the drag.
    Engine::Tweens::KillTarget(medicine);
    Common::SetScale(medicine, HELD_MEDICINE);
    Play(Engine::Format("cold_drug_{0}_open", PatientName()));
    PatientLoop(ColdAnimations::OPEN_MOUTH);
    sequenceGuide.Kill();
    // The hand is sent away when the medicine is picked out of it; a pick-up after a missed drop
    // skips this.
    if (InHand(medicine)) {
        HandDown(-1);
        TakeFromHand(medicine);
    }
}

void ColdStage03::Stage03OnItemDrag(GameObject* sender) {
    if (sender && objectName == MEDICINE) EyeFollow(sender->transform());
}

void ColdStage03::Stage03OnItemRelease(GameObject* sender) {
    if (!sender || objectName != MEDICINE) return;
    Transform* medicine = sender->transform();
    Common::StopSound(Engine::Format("cold_drug_{0}_open", PatientName()));
    Common::SetScale(medicine, REST_MEDICINE);
    Transform* mouths = HitPoint(0);
    Transform* mouth = mouths && patiIndex < mouths->childCount() ? mouths->GetChild(patiIndex) : nullptr;
    // Drink reads the mouth's position without a test, so a null mouth has to count as a miss
    // here. After a miss the medicine stays in play and can be picked up again.
    if (!Inside(medicine, mouth)) {
        Bob(medicine);
        PatientLoop(ColdAnimations::IDLE);
        return;
    }
    Drink(medicine, mouth);
}

void ColdStage03::Drink(Transform* medicine, Transform* mouth) {
    // Place and number are worked out now and captured by value, so the delayed effect needs
    // neither the mouth nor a later liquidIndex.
    const Vector3 at = mouth->position() + Vector3(0, 0.2f, 0);
    const int effect = DRINK_EFFECT + liquidIndex;
    Common::DelayCallback(DRINK_EFFECT_WAIT, Action<>(this, [at, effect] {
                              if (EffectManager* effects = EffectManager::Instance())
                                  effects->PlayEffectTimer(effect, at, DRINK_EFFECT_TIME);
                          }));
    Play("cold_drug_eat");
    EyeBack();
    medicine->gameObject()->SetActive(false);
    const std::string name = PatientName();
    Play(Engine::Format("cold_drug_{0}_cold", name));
    Common::SetSkeletonAnimation(patient.Get(), ColdAnimations::EAT, false, false, Action<>(this, [this, name] {
                                     Play(Engine::Format("cold_drug_{0}_joy", name));
                                     PatientLoop(ColdAnimations::JOY);
                                 }));
    // The gauge runs down alongside the eating animation, not after it. Praise waits for the gauge
    // to fall and then move out; with no gauge it starts at once.
    if (!gauge) return Praise();
    gauge->GaugeDown(Action<>(this, [this] {
        if (gauge) gauge->MoveOut(Action<>(this, [this] { Praise(); }));
    }));
}

void ColdStage03::Praise() {
    Common::PlaySound(ToolPattern::NarrationKey(ToolPattern::PRAISE_LINE));
    // A "-" joins animation names into one chain, so naming JOY twice puts off the callback until
    // two rounds have played.
    const std::string chain = std::string(ColdAnimations::JOY) + "-" + ColdAnimations::JOY;
    Common::SetSkeletonAnimation(patient.Get(), chain, true, false, Action<>(this, [this] {
                                     if (_endingAsked) return;
                                     _endingAsked = true;
                                     AskStage(ENDING);
                                 }));
    PlayEffect(ToolPattern::PRAISE_EFFECT, Vector3::zero);
}

// liquidIndex is not registered: its value comes from PopupCallback alone.
void ColdStage03::RegisterType(Engine::TypeRegistry& registry) {
    using Handler = void (ColdStage03::*)(GameObject*);
    registry.Register<ColdStage03>("ColdStage03")
        .Base<ColdRoom>()
        .Field("popup", &ColdStage03::popup)
        .Field("gauge", &ColdStage03::gauge)
        .Method<GameObject*>("Stage03OnItemClick", static_cast<Handler>(&ColdStage03::Stage03OnItemClick))
        .Method<GameObject*>("Stage03OnItemDrag", static_cast<Handler>(&ColdStage03::Stage03OnItemDrag))
        .Method<GameObject*>("Stage03OnItemRelease", static_cast<Handler>(&ColdStage03::Stage03OnItemRelease));
}
