/*
 * Supplies the moves of a tool step as free functions that hand on to each other through
 * callbacks. BringIn goes through Raise into StartGuide, which makes the tool touchable at its
 * end; Take then undoes the guide, and FlyOnto, Miss, Leave or Praise follow from what the player
 * does. No state is held here: `first` and `sequenceGuide` belong to the step, and the eye's rest
 * position to Common. Raise, FlyOnto and Leave run their callback at once when the hand or tool is
 * missing, so the chain goes on.
 */
#include "stage/tools/ToolPattern.h"

#include "engine/core/Format.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "modules/sound/Extension.h"
#include "modules/sound/SoundManager.h"
#include "stage/common/Common.h"
#include "stage/framework/BaseLifeCycle.h"
#include "stage/tools/EffectManager.h"
#include "stage/tools/ObjectHand.h"

using Engine::Action;
using Engine::EEase;
using Engine::Transform;
using Engine::Vector3;
using Tovix::Module::Sound::SoundManager;

namespace ToolPattern {

std::string NarrationKey(int line) { return Engine::Format(NARRATION, line + Common::docIndex, Common::stageName); }

void KeepEyeRest(Engine::SkeletonAnimation* patient) {
    // Without an eye bone the position kept earlier stays as it is.
    if (Engine::Bone* eye = Common::FindEye(patient)) Common::eyeLocalPos = Vector3(eye->x, eye->y, 0);
}

void Raise(ObjectHand* hand, Transform* carried, Action<> up) {
    if (!hand) {
        up.Invoke();
        return;
    }
    hand->HandUp(carried, std::move(up));
}

void BringIn(BaseLifeCycle& step, ObjectHand* hand, Transform* carried, Transform* guided, const std::string& guideKey,
             Engine::GameObject* touch, bool isGroup) {
    BringIn(step, hand, carried, guided, guideKey, touch, isGroup, isGroup);
}

void BringIn(BaseLifeCycle& step, ObjectHand* hand, Transform* carried, Transform* guided, const std::string& guideKey,
             Engine::GameObject* touch, bool onceGroup, bool loopGroup) {
    // The hand needs time to rise, so the objects are held as Refs and looked at again when it is
    // up; if `guided` is gone by then, no guide starts and `touch` is not switched on.
    Engine::Ref<Transform> pulse(guided);
    Engine::Ref<Engine::GameObject> touched(touch);
    Raise(hand, carried, Action<>(&step, [&step, pulse, guideKey, touched, onceGroup, loopGroup] {
              if (pulse) StartGuide(step, pulse.Get(), guideKey, touched.Get(), onceGroup, loopGroup);
          }));
}

void StartGuide(BaseLifeCycle& step, Transform* guided, const std::string& guideKey, Engine::GameObject* touch,
                bool isGroup) {
    StartGuide(step, guided, guideKey, touch, isGroup, isGroup);
}

void StartGuide(BaseLifeCycle& step, Transform* guided, const std::string& guideKey, Engine::GameObject* touch,
                bool onceGroup, bool loopGroup, Action<> then) {
    Engine::Ref<Transform> pulse(guided);
    Engine::Ref<Engine::GameObject> touched(touch);
    Common::ObjectTouchGuideWaitScaleWaveOneTime(guided, guideKey, onceGroup, GUIDE_INTERVAL, {},
                                                 Action<>(&step, [&step, pulse, guideKey, touched, loopGroup, then] {
                                                     // The loop is stored in the step before touch is
                                                     // switched on, so the first press finds it there and
                                                     // can stop it. If the guided object has gone
                                                     // meanwhile, the loop is left out but `then` still
                                                     // runs.
                                                     if (pulse)
                                                         step.sequenceGuide = Common::ObjectTouchGuideWaitScaleWave(
                                                             pulse.Get(), guideKey, GUIDE_INTERVAL, loopGroup,
                                                             GUIDE_WAIT, -1);
                                                     Common::SetUserTouch(touched.Get(), true);
                                                     then.Invoke();
                                                 }));
}

void Take(BaseLifeCycle& step, Transform* tool, float heldScale, ObjectHand* hand, Transform* companion) {
    if (step.first) {
        // The rewind needs a living sequence, so it comes before the kill; killing alone would
        // leave the tool at whatever scale the pulse had reached.
        step.sequenceGuide.Rewind();
        step.sequenceGuide.Kill();
        step.first = false;
        if (hand) hand->HandDown(companion, {});
    }
    if (!tool) return;
    // A tween still running on the tool could overwrite the held scale or pull against the drag,
    // so it goes first.
    Engine::Tweens::KillTarget(tool);
    Common::SetScale(tool, heldScale);
}

bool Contains(const Engine::Collider2D* target, const Vector3& point) {
    return target && target->bounds().Contains(point);
}

void FlyOnto(Transform* tool, const Vector3& target, float time, Action<> then, bool xOutQuad) {
    if (!tool) {
        then.Invoke();
        return;
    }
    // Opposite eases bend the path: halfway through the time, out-quad has covered 3/4 of its way
    // and in-quad 1/4, so a flight from (0, 0) to (4, 4) passes (3, 1). Both tweens last equally
    // long, and `then` hangs on the y tween alone so that it runs once.
    Engine::Tweens::MoveX(tool, target.x, time).SetEase(xOutQuad ? EEase::OutQuad : EEase::InQuad);
    Engine::Tweens::MoveY(tool, target.y, time)
        .SetEase(xOutQuad ? EEase::InQuad : EEase::OutQuad)
        .OnComplete(std::move(then));
}

void Miss(Transform* tool, float restScale, Engine::SkeletonAnimation* patient, const std::string& idle) {
    if (patient && !idle.empty()) Common::SetAnimation(patient, idle, true);
    if (!tool) return;
    Common::SetScale(tool, restScale);
    Common::ObjectCommonAnimationIdle(tool, BOB, BOB_TIME);
}

// The sound does not depend on the tool: it plays even when there is nothing to move out.
void Leave(Transform* tool, float distance, const std::string& disappearKey, Action<> callback) {
    if (!disappearKey.empty()) SoundManager::Instance()->Extension()->Play(disappearKey);
    if (!tool) {
        callback.Invoke();
        return;
    }
    Common::GoToOutSide(tool, 1, distance, EXIT_TIME, std::move(callback));
}

void Praise(Transform* tool, Engine::SkeletonAnimation* patient, const std::string& joyKey,
            const std::string& joyAnimation, Action<> callback) {
    if (EffectManager* effects = EffectManager::Instance()) effects->PlayEffect(PRAISE_EFFECT, Vector3::zero, -1);
    Common::PlaySound(NarrationKey(PRAISE_LINE));
    if (tool) Common::GoToOutSide(tool, 1, PRAISE_EXIT, EXIT_TIME);
    if (!joyKey.empty()) SoundManager::Instance()->Extension()->Play(joyKey);
    if (patient && !joyAnimation.empty()) Common::SetSkeletonAnimation(patient, joyAnimation, true, false);
    // Counted from the start of the praise and not from the tool's exit, which takes 0.8 s of
    // these 2 s. Unlike in Leave, a missing tool does not shorten the wait.
    Common::DelayCallback(PRAISE_WAIT, std::move(callback));
}

// The key is taken by value because the coroutine outlives the call; a reference could dangle
// after the first wait.
Engine::Routine RepeatCue(std::string key) {
    while (true) {
        SoundManager::Instance()->Extension()->Play(key);
        co_await Engine::WaitForSecondsRealtime(CUE_WAIT);
    }
}

}  // namespace ToolPattern
