/*
 * Turns pointer events into the life of one tool. Init brings the tool in and arms the guide;
 * OnClick takes hold of it, and OnDrag or OnRelease, depending on `testDuringDrag`, tests its
 * position against the current patient's target. A hit goes through Hit, a timed delay and Finish
 * to the callback given to Init, while a miss leaves the tool ready for another press. Init has to
 * come first, as it sets the patient, the callback and `first`.
 */
#include "stage/tools/ToolStep.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "modules/sound/Extension.h"
#include "modules/sound/SoundManager.h"
#include "stage/common/Common.h"
#include "stage/tools/EffectManager.h"
#include "stage/tools/ObjectHand.h"
#include "stage/tools/ToolPattern.h"

using Engine::Action;
using Engine::GameObject;
using Engine::Transform;
using Tovix::Module::Sound::SoundManager;

// Null when the patient has no entry; Contains takes that as no hit.
Engine::Collider2D* ToolStep::Target() const { return ToolPattern::Entry(hitPoints, Common::patiIndex); }

void ToolStep::Init(Engine::SkeletonAnimation* pati, Action<> done) {
    patient = pati;
    callback = std::move(done);
    // Take clears this at the first press, so setting it here lets the guide be stopped and the
    // hand lowered again on a new run.
    first = true;
    ToolPattern::KeepEyeRest(pati);
    ToolPattern::ShowOnly(hitPoints, Common::patiIndex);
    if (narration > 0) Common::PlaySound(ToolPattern::NarrationKey(narration));
    Transform* touchable = tool.Get();
    if (!touchable) return;
    // What the hand lifts may differ from what is touched: `carried` can be another object, while
    // the guide and the touch stay with the tool.
    ToolPattern::BringIn(*this, hand.Get(), carried ? carried.Get() : touchable, touchable, guideKey,
                         touchable->gameObject());
}

void ToolStep::OnClick(GameObject* sender) {
    if (!selectKey.empty()) SoundManager::Instance()->Extension()->Play(selectKey);
    ToolPattern::Take(*this, sender ? sender->transform() : nullptr, heldScale, hand.Get());
}

void ToolStep::OnDrag(GameObject* sender) {
    if (!sender) return;
    Engine::SkeletonAnimation* pati = patient.Get();
    // The patient's eye follows the dragged tool until a release or a hit puts it back to rest.
    if (pati) Common::SetEyePos(Common::FindEye(pati), pati->transform(), sender->transform()->position());
    if (testDuringDrag && ToolPattern::Contains(Target(), sender->transform()->position())) Hit(sender);
}

void ToolStep::OnRelease(GameObject* sender) {
    if (!sender) return;
    if (!selectKey.empty()) Common::StopSound(selectKey);
    Common::SetEyeLocalPos(Common::FindEye(patient.Get()));
    // With `testDuringDrag` a release is a miss wherever it falls, because a hit would have ended
    // the drag before it.
    if (!testDuringDrag && ToolPattern::Contains(Target(), sender->transform()->position())) {
        Hit(sender);
        return;
    }
    ToolPattern::Miss(sender->transform(), restScale, patient.Get(), idleAnimation);
}

void ToolStep::Hit(GameObject* sender) {
    // Off before anything moves, so a hit is counted once; during a drag it also ends the drag.
    Common::SetUserTouch(sender, false);
    // A hit during a drag gets no release event, so the eye is put back here as well.
    Common::SetEyeLocalPos(Common::FindEye(patient.Get()));
    // Not null here: both callers have just had Contains accept this same target.
    Engine::Collider2D* target = Target();
    // Copied once, so the flight and the effect use the same point even if the target moves in
    // between.
    const Engine::Vector3 at = target->transform()->position();
    ToolPattern::FlyOnto(sender->transform(), at, ToolPattern::FLY, Action<>(this, [this, at] {
                             if (!hitKey.empty()) SoundManager::Instance()->Extension()->Play(hitKey);
                             // Zero is a valid effect, unlike `narration`, where zero means none.
                             if (effect >= 0)
                                 if (EffectManager* effects = EffectManager::Instance())
                                     effects->PlayEffect(effect, at, -1);
                             if (patient && !hitAnimation.empty())
                                 Common::SetSkeletonAnimation(patient.Get(), hitAnimation, true, false);
                             // Counted from the hit, the tool lands at 0.3 s and Finish runs at
                             // 1.3 s. The callback follows at 2.1 s through Leave (0.8 s exit) or
                             // at 3.3 s through Praise (2 s wait).
                             Common::DelayCallback(LEAVE_DELAY, Action<>(this, [this] { Finish(); }));
                         }));
}

void ToolStep::Finish() {
    if (lastTool) {
        ToolPattern::Praise(tool.Get(), patient.Get(), joyKey, joyAnimation, callback);
        return;
    }
    ToolPattern::Leave(tool.Get(), exitDistance, disappearKey, callback);
}

void ToolStep::RegisterType(Engine::TypeRegistry& registry) {
    auto type = registry.Register<ToolStep>("ToolStep");
    type.Base<BaseLifeCycle>()
        .Field("hand", &ToolStep::hand)
        .Field("carried", &ToolStep::carried)
        .Field("tool", &ToolStep::tool)
        .Field("hitPoints", &ToolStep::hitPoints)
        .Field("narration", &ToolStep::narration)
        .Field("guideKey", &ToolStep::guideKey)
        .Field("selectKey", &ToolStep::selectKey)
        .Field("hitKey", &ToolStep::hitKey)
        .Field("disappearKey", &ToolStep::disappearKey)
        .Field("effect", &ToolStep::effect)
        .Field("hitAnimation", &ToolStep::hitAnimation)
        .Field("idleAnimation", &ToolStep::idleAnimation)
        .Field("heldScale", &ToolStep::heldScale)
        .Field("restScale", &ToolStep::restScale)
        .Field("exitDistance", &ToolStep::exitDistance)
        .Field("testDuringDrag", &ToolStep::testDuringDrag)
        .Field("lastTool", &ToolStep::lastTool)
        .Field("joyKey", &ToolStep::joyKey)
        .Field("joyAnimation", &ToolStep::joyAnimation);
    UserInputInterface::BindHandlers(type);
}
