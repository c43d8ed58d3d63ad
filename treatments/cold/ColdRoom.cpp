/*
 * Gives the cold stages their common moves: choosing the cast, carrying tools in the doctor's
 * hand, guiding the child to a tool and testing where the tool lies. ShowCast has to run first,
 * because it fills `patient`, which the eye and animation helpers read. Tools start under the hand
 * and move to `tempParent` when pressed, and that parent is the only record of whether a tool has
 * been taken. Most steps continue through callbacks that run when a tween ends.
 */
#include "treatments/cold/ColdRoom.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "modules/sound/Extension.h"
#include "modules/sound/SoundManager.h"
#include "stage/common/Common.h"
#include "stage/framework/StageManager.h"
#include "stage/framework/StageRoad.h"
#include "stage/tools/EffectManager.h"
#include "stage/tools/ToolPattern.h"

using Engine::Action;
using Engine::Transform;

namespace {

// Gives null when the index is out of range. A negative int cast to size_t turns into a huge
// value, so -1 ends up as null too.
Transform* At(const std::vector<Engine::Ref<Transform>>& list, size_t index) {
    return index < list.size() ? list[index].Get() : nullptr;
}

}  // namespace

Transform* ColdRoom::Object(size_t index) const { return At(objects, index); }

Transform* ColdRoom::HitPoint(size_t index) const { return At(hitPoint, index); }

void ColdRoom::SetHitPoint(int32_t index) { ToolPattern::ShowOnly(hitPoint, index); }

// `patiIndex` picks the patient, while `docIndex` picks both the background and the hand. An index
// without a patient leaves `patient` null.
void ColdRoom::ShowCast() {
    ToolPattern::ShowOnly(patients, patiIndex);
    ToolPattern::ShowOnly(backgrounds, docIndex);
    ToolPattern::ShowOnly(hands, docIndex);
    Transform* shown = At(patients, static_cast<size_t>(patiIndex));
    patient = shown ? shown->gameObject()->GetComponent<Engine::SkeletonAnimation>() : nullptr;
}

void ColdRoom::KeepEyeRest() { ToolPattern::KeepEyeRest(patient.Get()); }

Engine::Bone* ColdRoom::Eye() { return Common::FindEye(patient.Get()); }

void ColdRoom::EyeFollow(const Transform* tool) {
    if (Engine::SkeletonAnimation* sk = patient.Get()) Common::SetEyePos(Eye(), sk->transform(), tool->position());
}

void ColdRoom::EyeBack() { Common::SetEyeLocalPos(Eye()); }

std::string ColdRoom::PatientName() { return patient ? patient->gameObject()->name() : std::string(); }

void ColdRoom::PatientLoop(const char* animation) {
    if (Engine::SkeletonAnimation* sk = patient.Get()) sk->SetAnimation(0, animation, true);
}

// Without a hand or a mark there is nothing to move, so `then` runs at once and the stage still
// goes on.
void ColdRoom::MoveHand(int mark, Action<> then) {
    Transform* to = At(handPos, static_cast<size_t>(mark));
    if (!hand || !to) {
        then.Invoke();
        return;
    }
    Engine::Tweens::Move(hand.Get(), to->position(), HAND_TIME)
        .SetEase(Engine::EEase::InOutBack)
        .OnComplete(std::move(then));
}

// Starts two guides. The one-time pulse unlocks `touch` when it ends; the other is kept in
// sequenceGuide so that a press can kill it. The touched object is held as a Ref because the pulse
// ends well after this call returns.
void ColdRoom::GuideTool(Transform* guided, Engine::GameObject* touch, const std::string& oneShotKey,
                         const std::string& guideKey) {
    Engine::Ref<Engine::GameObject> touched(touch);
    Common::ObjectTouchGuideWaitScaleWaveOneTime(
        guided, oneShotKey, false, GUIDE_INTERVAL, {},
        Action<>(this, [touched] { Common::SetUserTouch(touched.Get(), true); }));
    sequenceGuide = Common::ObjectTouchGuideWaitScaleWave(guided, guideKey, GUIDE_INTERVAL, false, GUIDE_WAIT, -1);
}

void ColdRoom::AnnounceStep(const Transform* tool) const {
    StageRoad::AnnounceStep(step, tool ? tool->gameObject() : nullptr);
}

// Tests a single point, the tool's position, so a tool whose picture merely overlaps the target
// does not count.
bool ColdRoom::Inside(const Transform* tool, const Transform* target) {
    if (!tool || !target) return false;
    return ToolPattern::Contains(target->gameObject()->GetComponent<Engine::Collider2D>(), tool->position());
}

// Turns false once TakeFromHand has run, so a handler that treats the first press differently must
// ask before that call.
bool ColdRoom::InHand(const Transform* tool) const { return tool && tool->parent() != tempParent.Get(); }

void ColdRoom::TakeFromHand(Transform* tool) {
    if (tool && tempParent) tool->SetParent(tempParent.Get(), true);
}

void ColdRoom::Bob(Transform* tool) { Common::ObjectCommonAnimationIdle(tool, BOB, BOB_TIME); }

void ColdRoom::Play(const std::string& key) { Tovix::Module::Sound::SoundManager::Instance()->Extension()->Play(key); }

void ColdRoom::PlayEffect(int index, const Engine::Vector3& at, int max) {
    if (EffectManager* effects = EffectManager::Instance()) effects->PlayEffect(index, at, max);
}

void ColdRoom::AskStage(int32_t index) {
    if (StageManager* manager = StageManager::Instance()) manager->SetStageWithFade(index);
}

// `patient`, `step` and `objectName` are not registered: they are filled while the stage runs.
void ColdRoom::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<ColdRoom>("ColdRoom")
        .Base<BaseLifeCycle>()
        .Field("backgrounds", &ColdRoom::backgrounds)
        .Field("patients", &ColdRoom::patients)
        .Field("objects", &ColdRoom::objects)
        .Field("handPos", &ColdRoom::handPos)
        .Field("hands", &ColdRoom::hands)
        .Field("hitPoint", &ColdRoom::hitPoint)
        .Field("hand", &ColdRoom::hand)
        .Field("tempParent", &ColdRoom::tempParent);
}
