// Common's cross-scene state, touch guides, motions, white fades and sound.
#include "stage/common/Common.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "modules/input/UserInput.h"
#include "modules/screen_effect/ScreenEffectManager.h"
#include "modules/sound/Extension.h"
#include "modules/sound/SoundManager.h"
#include "stage/common/OverlayFade.h"
#include "stage/common/SplitAt.h"

using Engine::Action;
using Engine::EEase;
using Engine::ELoopType;
using Engine::Sequence;
using Engine::Transform;
using Engine::Tweens::Scale;
using Tovix::Module::ScreenEffect::ScreenEffectManager;
using Tovix::Module::Sound::SoundManager;

namespace {

// A guide pulse: up and back twice, 0.8 s in all, ending at the scale it started from.
constexpr double PULSE_LEG = 0.2;
// An even number of yoyo legs is what brings the scale back: up, down, up, down. An odd number
// would leave it enlarged.
constexpr int PULSE_LEGS = 4;
// A factor on the scale handed in: 0.5 pulses up to 0.55.
constexpr float GUIDE_SCALE = 1.1f;
constexpr double WAVE_LEG = 0.2;
// One rise and one return, 0.4 s in all.
constexpr int WAVE_LEGS = 2;

Engine::Tween Pulse(Transform* trans, float target, double leg, int legs) {
    return Scale(trans, target, leg).SetEase(EEase::Linear).SetLoops(legs, ELoopType::Yoyo);
}

// Plays the key when it is not empty; owned by `owner`, so a guide of a destroyed tool is silent.
Action<> PlayKey(Engine::Object* owner, std::string key) {
    return Action<>(owner, [key] {
        if (!key.empty()) SoundManager::Instance()->Extension()->Play(key);
    });
}

// Plays every comma-separated key.
Action<> PlayKeys(Engine::Object* owner, std::string keys) {
    return Action<>(owner, [keys] {
        if (keys.empty()) return;
        for (const std::string& key : SplitAt(keys, ',')) SoundManager::Instance()->Extension()->Play(key);
    });
}

// The interval is part of the sequence, so the wait comes before every play: a delay of 2 with 3
// loops plays at 2, 4 and 6 s. skipEmpty decides whether an empty key is dropped here or still
// handed to the sound manager.
Sequence RepeatedSound(const std::string& key, float delay, int loop, bool skipEmpty) {
    Sequence seq = Engine::Tweens::NewSequence();
    seq.AppendInterval(delay);
    seq.AppendCallback(Action<>(SoundManager::Instance(), [key, skipEmpty] {
        if (skipEmpty && key.empty()) return;
        SoundManager::Instance()->Extension()->Play(key);
    }));
    return seq.SetLoops(loop);
}

// The wait stands at the beginning, so it recurs on every loop.
Sequence Waiting(Sequence seq, float delay, int loop) {
    // The wait lengthens each cycle: a delay of 1 before a single 0.8 s pulse repeats every 1.8 s.
    seq.PrependInterval(delay);
    return seq.SetLoops(loop);
}

}  // namespace

void Common::SetStageName(const std::string& str) { stageName = str; }

// Clears state that otherwise carries over from scene to scene. A static added to the class needs
// a line here too, or it keeps its old value through a reset.
void Common::ResetStatics() {
    docIndex = 0;
    patiIndex = 0;
    docName.clear();
    patiName.clear();
    stageName.clear();
    aniName.clear();
    eyeLocalPos = Engine::Vector3::zero;
    tempList.clear();
}

// ---- touch guides ----

Sequence Common::SetTouchGuide(bool isGroup, const std::string& soundId, Transform* trans, float interval,
                               Action<> startCallback, Action<> endCallback) {
    // Pulses and sounds are inserted at absolute times, and the end callback is appended after the
    // last of them. Three active children at an interval of 0.5 start at 0, 0.5 and 1.0, so the
    // end callback comes at 1.8 s. With a null trans only the two callbacks are left.
    Sequence seq = Engine::Tweens::NewSequence();
    seq.AppendCallback(std::move(startCallback));
    if (trans) {
        // Taken from trans itself in both modes: in a group every child pulses towards 1.1 times
        // the parent's x scale and then returns to its own.
        const float target = trans->localScale().x * GUIDE_SCALE;
        if (!isGroup) {
            seq.Insert(0, Pulse(trans, target, PULSE_LEG, PULSE_LEGS));
            seq.InsertCallback(0, PlayKey(trans, soundId));
        } else {
            int a = 0;
            for (Transform* child : trans->children()) {
                // Inactive children use up no turn, because a only advances for those that pulse.
                if (!child->gameObject()->activeSelf()) continue;
                const double at = a * static_cast<double>(interval);
                seq.Insert(at, Pulse(child, target, PULSE_LEG, PULSE_LEGS));
                // Here soundId may list several keys separated by commas, all played as the child
                // starts; the single mode above takes it as one key.
                seq.InsertCallback(at, PlayKeys(child, soundId));
                ++a;
            }
        }
    }
    seq.AppendCallback(std::move(endCallback));
    return seq;
}

Sequence Common::SetTouchGuide(Transforms trans, const std::string& soundId, float interval, Action<> startCallback,
                               Action<> endCallback) {
    Sequence seq = Engine::Tweens::NewSequence();
    seq.AppendCallback(std::move(startCallback));
    for (size_t i = 0; i < trans.size(); ++i) {
        Transform* entry = trans[i].Get();
        // A missing entry keeps its turn, since the time comes from the index: with the second of
        // three gone and an interval of 0.3, the others start at 0 and 0.6. Inactive entries are
        // not skipped.
        if (!entry) continue;
        const double at = static_cast<double>(i) * interval;
        seq.Insert(at, Pulse(entry, entry->localScale().x * GUIDE_SCALE, PULSE_LEG, PULSE_LEGS));
        seq.InsertCallback(at, PlayKey(entry, soundId));
    }
    seq.AppendCallback(std::move(endCallback));
    return seq;
}

Sequence Common::ObjectTouchGuideWaitScaleWaveOneTime(Transform* trans, const std::string& soundId, bool isGroup,
                                                      float interval, Action<> startCallback, Action<> endCallback) {
    // Sets a single pass explicitly, without the leading wait of the looping variants.
    return SetTouchGuide(isGroup, soundId, trans, interval, std::move(startCallback), std::move(endCallback))
        .SetLoops(1);
}

Sequence Common::ObjectTouchGuideWaitScaleWaveOneTime(Transforms trans, const std::string& soundId, float interval,
                                                      Action<> startCallback, Action<> endCallback) {
    return SetTouchGuide(trans, soundId, interval, std::move(startCallback), std::move(endCallback)).SetLoops(1);
}

Sequence Common::ObjectTouchGuideWaitScaleWave(Transform* trans, const std::string& soundId, float interval,
                                               bool isGroup, float delay, int loop, Action<> startCallback,
                                               Action<> endCallback) {
    // Both callbacks belong to the looped sequence, so they run again on every loop, the start
    // callback after the wait.
    return Waiting(SetTouchGuide(isGroup, soundId, trans, interval, std::move(startCallback), std::move(endCallback)),
                   delay, loop);
}

Sequence Common::ObjectTouchGuideWaitScaleWave(Transforms trans, const std::string& soundId, float interval,
                                               float delay, int loop, Action<> startCallback, Action<> endCallback) {
    return Waiting(SetTouchGuide(trans, soundId, interval, std::move(startCallback), std::move(endCallback)), delay,
                   loop);
}

Sequence Common::ObjectTouchGuideSound(const std::string& soundId, float delay, int loop) {
    // An empty key makes a silent sequence that still takes its full time.
    return RepeatedSound(soundId, delay, loop, true);
}

Sequence Common::SequenceSound(const std::string& str, float delay, int loop) {
    return RepeatedSound(str, delay, loop, false);
}

// ---- motions ----

void Common::ObjectWave(Transform* tr, float interval, float size, Action<> callback) {
    // Collects the children as references and leaves the work to the list overload. A null tr
    // gives an empty list, so the callback is still passed on.
    std::vector<Engine::Ref<Transform>> children;
    if (tr)
        for (Transform* child : tr->children()) children.emplace_back(child);
    ObjectWave(Transforms(children), interval, size, std::move(callback));
}

void Common::ObjectWave(Transforms tr, float interval, float size, Action<> callback) {
    Sequence seq = Engine::Tweens::NewSequence();
    int a = 0;
    for (const Engine::Ref<Transform>& ref : tr) {
        Transform* entry = ref.Get();
        if (!entry || !entry->gameObject()->activeSelf()) continue;
        // The peak depends on size and not on the entry's present scale: size 1 rises to 1.1, then
        // returns to wherever the entry began. Skipped entries leave no gap in the timing.
        seq.Insert(a * static_cast<double>(interval), Pulse(entry, size * GUIDE_SCALE, WAVE_LEG, WAVE_LEGS));
        ++a;
    }
    seq.OnComplete(std::move(callback));
}

void Common::ObjectCommonAnimationWave(Transform* tr, float ratio, float delay, Action<> endCallback) {
    // On null the method returns at once and endCallback is not run; the other motions that begin
    // with this check do the same.
    if (!tr) return;
    constexpr double LEG = 0.15;
    // A squash: with ratio 1 the width goes to 1.1 while the height goes to 0.9, and both return
    // after 0.3 s. The two tweens have the same length and delay, so the callback hangs on one of
    // them only and runs once.
    Engine::Tweens::ScaleX(tr, ratio * 1.1f, LEG).SetLoops(2, ELoopType::Yoyo).SetDelay(delay);
    Engine::Tweens::ScaleY(tr, ratio * 0.9f, LEG)
        .SetLoops(2, ELoopType::Yoyo)
        .SetDelay(delay)
        .OnComplete(std::move(endCallback));
}

void Common::ObjectCommonAnimationIdle(Transform* tr, float value, float duration) {
    if (!tr) return;
    // Relative, so value is an offset from the present height. One full swing takes twice the
    // duration, and the motion repeats until something stops it.
    Engine::Tweens::MoveY(tr, value, duration).SetRelative().SetEase(EEase::InOutQuad).SetLoops(-1, ELoopType::Yoyo);
}

void Common::ObjectCommonAnimationAlpha(Engine::SpriteRenderer* sp, float duration, int loop, Action<> callback) {
    if (!sp) return;
    // Resets tint and alpha, so the fade starts fully opaque whatever an earlier one left behind.
    // With yoyo loops an odd count ends transparent and an even one ends visible again.
    sp->color = Engine::Color::white;
    Engine::Tweens::To(
        sp, [sp] { return sp->color.a; }, [sp](float a) { sp->color.a = a; }, 0.0f, duration)
        .SetLoops(loop, ELoopType::Yoyo)
        .OnComplete(std::move(callback));
}

void Common::GoToOutSide(Transform* trans, int dir, float distance, float time, Action<> callback) {
    if (!trans) return;
    Engine::Vector3 target = trans->position();
    // distance is a world coordinate, not an offset: from (2, 3), direction 1 with distance 20
    // moves to (20, 3). Directions 0 to 3 are up, right, down and left. Any other value keeps the
    // present position as target, and the callback still comes after the tween.
    switch (dir) {
        case 0:
            target.y = distance;
            break;
        case 1:
            target.x = distance;
            break;
        case 2:
            target.y = -distance;
            break;
        case 3:
            target.x = -distance;
            break;
        default:
            break;
    }
    Engine::Tweens::Move(trans, target, time).SetEase(EEase::InOutBack).OnComplete(std::move(callback));
}

void Common::GoToOutSide2(Transform* trans, const Engine::Vector3& pos, float time, Action<> callback) {
    if (!trans) return;
    // The z of pos is ignored; the object ends at depth 0.
    Engine::Tweens::Move(trans, Engine::Vector3(pos.x, pos.y, 0), time)
        .SetEase(EEase::InOutBack)
        .OnComplete(std::move(callback));
}

void Common::SetScale(Transform* tr, float scale) {
    if (tr) tr->SetLocalScale(Engine::Vector3(scale, scale, scale));
}

void Common::SetUserTouch(Engine::GameObject* obj, bool value) {
    if (!obj) return;
    // An object without the input component is left as it is.
    if (auto* touch = obj->GetComponent<Tovix::Module::Input::UserInput>()) touch->SetInteractable(value);
}

// ---- white fades ----

void Common::JustFadeInWhite(Action<> endCallback) {
    // Set before the fade and left on, as the white stays up; JustFadeOutWhite switches it off
    // again.
    ScreenEffectManager::Instance()->SetTouchable(true);
    OverlayFade::To(Engine::Color::white, 1.0f, std::move(endCallback));
}

void Common::JustFadeOutWhite(Action<> endCallback) {
    ScreenEffectManager* manager = ScreenEffectManager::Instance();
    OverlayFade::To(Engine::Color::white, 0.0f, Action<>(manager, [manager, endCallback] {
                        // Cleared before the callback runs, so a callback that starts another fade
                        // does not have its own setting undone.
                        manager->SetTouchable(false);
                        endCallback.Invoke();
                    }));
}

void Common::FadeInWithWhite(Action<> endCallback, Action<> fadeCallback) {
    // Covers the screen in white and then uncovers it. endCallback runs at full white, just after
    // the fade out has been started, while fadeCallback is handed to that fade out.
    ScreenEffectManager* manager = ScreenEffectManager::Instance();
    manager->SetTouchable(true);
    OverlayFade::To(Engine::Color::white, 1.0f, Action<>(manager, [manager, endCallback, fadeCallback] {
                        manager->SetTouchable(false);
                        manager->Extension->FadeOut(fadeCallback);
                        endCallback.Invoke();
                    }));
}

// ---- time and sound ----

void Common::DelayCallback(float time, Action<> callback) {
    Engine::Tweens::DelayedCall(time, std::move(callback), true);
}

void Common::PlaySound(const std::string& str, float time, Action<> act) {
    // Waits for time, plays the key, then waits for the clip's length before calling act: a time
    // of 0.5 and a 2 s clip call it at 2.5 s. The key and act are captured by copy because the
    // call has long returned by then.
    SoundManager* sounds = SoundManager::Instance();
    DelayCallback(time, Action<>(sounds, [sounds, str, act] {
                      const Tovix::Module::Sound::SourceData played = sounds->Extension()->Play(str);
                      // An empty filename means nothing was played, so act follows at once and the
                      // caller's flow does not stall.
                      if (played.filename.empty()) {
                          act.Invoke();
                          return;
                      }
                      // The clip alone: the row's own start delay is not waited for.
                      const auto row = sounds->GetSoundSourceByKey(str);
                      // HasClip must be checked before front() is used; a row without a clip
                      // counts as length 0, so act still runs.
                      const float length = row && row->HasClip() ? row->clips.front()->length() : 0.0f;
                      DelayCallback(length, act);
                  }));
}

void Common::StopSound(const std::string& str) { SoundManager::Instance()->Extension()->Stop(str); }
