/*
 * Leads the child through the sore spots one at a time. SetGoal shows a spot, OnClick hides it and
 * sends the doctor's hand up, Press plays the pain and the pressing, and Release draws the hand
 * back. Release then either shows the next spot or ends the step. The count of pressed spots links
 * these methods, as it picks the next spot and decides when to stop.
 */
#include "treatments/stomachache/HandTouch.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/TransformTweens.h"
#include "stage/common/Common.h"
#include "stage/tools/ToolPattern.h"
#include "treatments/stomachache/StomachacheTool.h"

using Engine::Action;
using Engine::Vector3;
using StomachacheTool::Play;

void HandTouch::Init(Engine::SkeletonAnimation* pati, Action<> action) {
    // Refilled before shuffling, so the order always holds each of 0, 1 and 2 once.
    randIndex = {0, 1, 2};
    Common::SuffleIntArr(randIndex);
    act = std::move(action);
    patient = pati;
    SetGoal();
    Common::PlaySound(ToolPattern::NarrationKey(NARRATION_LINE));
    if (Engine::SkeletonAnimation* hand = sk.Get()) {
        hand->SetSkin(Common::docIndex == 0 ? "pemo" : "rask");
        // Puts the new skin's attachments into the slots, which may still show those of the former
        // skin.
        hand->skeleton().SetSlotsToSetupPose();
    }
}

void HandTouch::SetGoal() {
    Engine::Transform* spots = ToolPattern::Entry(hitPoints, Common::patiIndex);
    if (!spots || hitPointCount >= SPOTS) return;
    // With an order of {2, 0, 1}, child 2 comes first and, after one press, child 0.
    const int next = randIndex[hitPointCount];
    if (next < spots->childCount()) spots->GetChild(next)->gameObject()->SetActive(true);
}

void HandTouch::OnClick(Engine::GameObject* sender) {
    if (!sender) return;
    Play(SELECT_KEY);
    sender->SetActive(false);
    // Counted at the press, so Release already sees the new total when it chooses between another
    // spot and the end.
    ++hitPointCount;
    const Vector3 spot = sender->transform()->position();
    Engine::SkeletonAnimation* hand = sk.Get();
    if (!hand) return;
    hand->transform()->SetPosition(spot + Vector3(0, BELOW, 0));
    Play(APPEAR_KEY);
    Engine::Tweens::Move(hand->transform(), spot + Vector3(0, PRESSED, 0), TRAVEL)
        .OnComplete(Action<>(this, [this, spot] { Press(spot); }));
}

void HandTouch::Press(const Vector3& spot) {
    Play(StomachacheTool::PatientKey(SURPRISE_KEY, patient.Get()));
    StomachacheTool::PlayEffect(EFFECT, spot);
    // The resting animation that goes with the pain depends on the patient.
    const std::string rest = Common::patiIndex == 0 ? "idle" : "idle_tom_syringe";
    Common::SetSkeletonAnimation(
        patient.Get(), StomachacheTool::Animation("pain") + "-" + StomachacheTool::Animation(rest), true, false);
    Play(TOUCH_KEY);
    // The hand withdraws only when its pressing animation has ended.
    Common::SetSkeletonAnimation(sk.Get(), PRESS_ANIMATION, false, false,
                                 Action<>(this, [this, spot] { Release(spot); }));
}

void HandTouch::Release(const Vector3& spot) {
    Play(DISAPPEAR_KEY);
    Engine::SkeletonAnimation* hand = sk.Get();
    if (!hand) return;
    Engine::Tweens::Move(hand->transform(), spot + Vector3(0, BELOW, 0), TRAVEL).OnComplete(Action<>(this, [this] {
        // Checked after the hand has gone down, so the next spot can't be pressed while the hand
        // is still moving.
        if (hitPointCount < SPOTS) {
            SetGoal();
            return;
        }
        act.Invoke();
    }));
}

void HandTouch::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<HandTouch>("HandTouch")
        .Base<BaseLifeCycle>()
        .Field("hitPoints", &HandTouch::hitPoints)
        .Field("sk", &HandTouch::sk)
        .Method<Engine::GameObject*>("OnClick", &HandTouch::OnClick);
}
