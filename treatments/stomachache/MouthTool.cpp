/*
 * Carries out what all mouth tools share between arrival and drop. Init stores the patient and the
 * callback, has the hand bring the tool in and leaves only the current patient's mouth target
 * active. A press then opens the mouth, dragging turns the eyes to the tool, and a release either
 * goes to the subclass's Hit or puts patient and tool back to rest. Init has to run first, because
 * the touch handlers read the patient it stores.
 */
#include "treatments/stomachache/MouthTool.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "stage/common/Common.h"
#include "stage/tools/MoveEyeBone.h"
#include "stage/tools/ObjectHand.h"
#include "stage/tools/ToolPattern.h"
#include "treatments/stomachache/StomachacheTool.h"

using Engine::Action;
using StomachacheTool::Play;

std::string MouthTool::GetAniString() {
    switch (Common::patiIndex) {
        case 0:
            return StomachacheTool::Animation("idle");
        case 1:
            return StomachacheTool::Animation("idle_tom_syringe");
        default:
            return "";
    }
}

Engine::GameObject* MouthTool::Target() const { return ToolPattern::Entry(hitPoints, Common::patiIndex); }

void MouthTool::Init(Engine::SkeletonAnimation* pati, Action<> then) {
    patient = pati;
    callback = std::move(then);
    first = true;
    if (Common::patiIndex == 0 && mthEye) mthEye->Init(pati, MOUTH_EYE);
    ToolPattern::KeepEyeRest(pati);
    Engine::Transform* touchable = tool.Get();
    if (touchable)
        ToolPattern::BringIn(*this, hand.Get(), moveTransform ? moveTransform.Get() : touchable, touchable,
                             keys().guide, touchable->gameObject());
    // The list index is the patient column: with patiIndex 1, entry 0 is switched off and entry 1
    // on. Empty entries are passed over.
    for (size_t i = 0; i < hitPoints.size(); ++i)
        if (Engine::GameObject* target = hitPoints[i].Get())
            target->SetActive(static_cast<int>(i) == Common::patiIndex);
}

void MouthTool::OnClick(Engine::GameObject* sender) {
    if (!sender) return;
    // Exactly one of the two select calls runs, on either side of Take, so the subclass decides
    // the order without its own OnClick.
    if (SelectFirst()) Play(keys().select);
    ToolPattern::Take(*this, sender->transform(), keys().heldScale, hand.Get());
    if (!SelectFirst()) Play(keys().select);
    Play(StomachacheTool::PatientKey(OPEN_MOUTH_KEY, patient.Get()));
    if (patient) patient->SetAnimation(0, StomachacheTool::Animation("openmouth"), true);
}

void MouthTool::OnDrag(Engine::GameObject* sender) {
    Engine::SkeletonAnimation* pati = patient.Get();
    if (!sender || !pati) return;
    const Engine::Vector3 at = sender->transform()->position();
    Common::SetEyePos(Common::FindEye(pati), pati->transform(), at);
    if (Common::patiIndex == 0 && mthEye) mthEye->SetEye(at);
}

void MouthTool::OnRelease(Engine::GameObject* sender) {
    if (!sender) return;
    StomachacheTool::Stop(StomachacheTool::PatientKey(OPEN_MOUTH_KEY, patient.Get()));
    // Eyes and mouth go back before the hit test, so a hit and a miss both leave them at rest.
    Common::SetEyeLocalPos(Common::FindEye(patient.Get()));
    if (Common::patiIndex == 0 && mthEye) mthEye->SetEyeDefaultPos();
    Engine::GameObject* target = Target();
    // The tool's own position is tested, not the finger's, while Hit receives the centre of the
    // target.
    if (target && ToolPattern::Contains(target->GetComponent<Engine::Collider2D>(), sender->transform()->position())) {
        Hit(sender, target->transform()->position());
        return;
    }
    Common::SetAnimation(patient.Get(), GetAniString(), true);
    ToolPattern::Miss(sender->transform(), keys().restScale, nullptr, "");
}
