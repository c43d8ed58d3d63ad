/*
 * Runs the temperature step as a chain from pointer input to delayed calls. Init keeps the patient
 * and the closing callback, then starts the hand and the gauge. A press shows the current
 * patient's target, and each drag turns the eyes and tests the tool against that target. The first
 * drag position inside it calls Measure, so no release is needed. Measure hands a continuation to
 * the gauge, and that continuation sends the tool away and schedules the callback.
 */
#include "treatments/virus/Thermometer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/Tweens.h"
#include "stage/common/Common.h"
#include "stage/tools/EffectManager.h"
#include "stage/tools/ObjectHand.h"
#include "stage/tools/SpriteAni.h"
#include "stage/tools/ToolPattern.h"
#include "treatments/cold/ColdStage01Gauge.h"
#include "treatments/virus/VirusSound.h"

using Engine::Action;
using Engine::GameObject;
using Engine::Transform;

using VirusSound::Play;

namespace {

// Child `i` of the tool, when it has one.
Transform* Part(Transform* tool, int i) { return tool && tool->childCount() > i ? tool->GetChild(i) : nullptr; }
}  // namespace

// Looked up again at each call, so the target follows Common::patiIndex and no copy can go stale.
Engine::Collider2D* Thermometer::Target() const { return ToolPattern::Entry(hitPoints, Common::patiIndex); }

void Thermometer::ShowTarget(bool shown) const {
    if (Engine::Collider2D* target = Target()) target->gameObject()->SetActive(shown);
}

void Thermometer::Init(Engine::SkeletonAnimation* pati, Action<> done) {
    patient = pati;
    callback = std::move(done);
    // Set again on each Init, so a step begun anew gets its first-press work again.
    first = true;
    ToolPattern::KeepEyeRest(pati);
    Common::PlaySound(ToolPattern::NarrationKey(NARRATION));
    Transform* tool = thermometer.Get();
    // Without a parent the hand is given the tool itself to carry.
    ToolPattern::BringIn(*this, hand.Get(), parent ? parent.Get() : tool, tool, GUIDE_KEY,
                         tool ? tool->gameObject() : nullptr);
    if (ColdStage01Gauge* g = gauge.Get()) g->MoveIn();
}

void Thermometer::OnClick(GameObject* sender) {
    Play(SELECT_KEY);
    Transform* tool = thermometer.Get();
    // Must come before Take, which does the rest of the first-press work on this same object.
    if (first && tool) {
        if (Transform* book = Part(tool, 0))
            if (auto* flip = book->gameObject()->GetComponent<SpriteAni>()) flip->SetEnabled(true);
        tool->SetRotation(Engine::Quaternion::identity());
        if (Transform* light = Part(tool, 1)) light->gameObject()->SetActive(true);
    }
    // The first press also ends the guide and lowers the empty hand.
    ToolPattern::Take(*this, tool ? tool : (sender ? sender->transform() : nullptr), ToolPattern::HELD_SCALE,
                      hand.Get());
    ShowTarget(true);
}

void Thermometer::OnDrag(GameObject* sender) {
    if (!sender) return;
    Engine::SkeletonAnimation* pati = patient.Get();
    // The tool's own position is judged, not the pointer's.
    const Engine::Vector3 at = sender->transform()->position();
    if (pati) Common::SetEyePos(Common::FindEye(pati), pati->transform(), at);
    if (ToolPattern::Contains(Target(), at)) Measure();
}

// Reached after a miss: the target hides until the next press and the tool bobs where it was
// dropped.
void Thermometer::OnRelease(GameObject* sender) {
    if (!sender) return;
    Common::SetEyeLocalPos(Common::FindEye(patient.Get()));
    ShowTarget(false);
    Common::SetScale(sender->transform(), ToolPattern::REST_SCALE);
    Common::ObjectCommonAnimationIdle(sender->transform(), ToolPattern::BOB, ToolPattern::BOB_TIME);
}

// Called from OnDrag alone, after Contains has found the tool inside the target.
void Thermometer::Measure() {
    Engine::Collider2D* target = Target();
    Transform* tool = thermometer.Get();
    Play(HIT_KEY);
    // Off first: the drag ends here, so the reading is taken once.
    Common::SetUserTouch(tool->gameObject(), false);
    Common::SetEyeLocalPos(Common::FindEye(patient.Get()));
    ShowTarget(false);
    const Engine::Vector3 at = target->transform()->position();
    // The offset is added to the target, so a target at (1, 2) puts the tool at (3.4, 1.3)
    // wherever the drag stood.
    tool->SetPosition(at + IN_PLACE);
    Common::SetSkeletonAnimation(patient.Get(), MEASURE_ANIMATION, true, false);
    if (Transform* light = Part(tool, 1))
        Common::ObjectCommonAnimationAlpha(light->gameObject()->GetComponent<Engine::SpriteRenderer>(), BLINK_LEG,
                                           BLINK_LEGS);
    // `at` is captured by value, so the effect plays at the target's place as it was at the hit,
    // not at the shifted tool.
    Common::DelayCallback(EFFECT_AFTER, Action<>(this, [at] {
                              if (EffectManager* effects = EffectManager::Instance())
                                  effects->PlayEffect(EFFECT, at, -1);
                          }));
    ColdStage01Gauge* g = gauge.Get();
    // Everything that must wait for the reading sits in this one action, so both branches below
    // end the step the same way.
    Action<> read(this, [this] {
        Play(GAUGE_GONE_KEY);
        Common::GoToOutSide(thermometer.Get(), 1, EXIT_X, ToolPattern::EXIT_TIME);
        Common::SetSkeletonAnimation(patient.Get(), IDLE_ANIMATION, true, false);
        Common::DelayCallback(DONE_AFTER, callback);
    });
    if (g)
        g->StartUpAni(std::move(read));
    else
        read.Invoke();
}

void Thermometer::RegisterType(Engine::TypeRegistry& registry) {
    auto type = registry.Register<Thermometer>("Thermometer");
    // `patient` and `callback` are left out because Init supplies them.
    type.Base<BaseLifeCycle>()
        .Field("hand", &Thermometer::hand)
        .Field("hitPoints", &Thermometer::hitPoints)
        .Field("parent", &Thermometer::parent)
        .Field("thermometer", &Thermometer::thermometer)
        .Field("gauge", &Thermometer::gauge);
    UserInputInterface::BindHandlers(type);
}
