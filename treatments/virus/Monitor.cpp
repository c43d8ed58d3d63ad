/*
 * Moves the monitor by writing the position of one arm bone, which the entry path, the idle
 * wiggle, the drag and the final settling take turns to control. Init brings the bone in and only
 * then starts the guide and enables input; a press stops the guide and a release restarts it.
 * OnDrag tests the dragged input object against the spot and calls Found, which runs the closing
 * events on timers and ends with the callback. monitorPos passes the bone's last resting place to
 * the guide.
 */
#include "treatments/virus/Monitor.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/path/BezierPath.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/skeleton/Bone.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "modules/input/UserInput.h"
#include "stage/common/Common.h"
#include "stage/tools/Background.h"
#include "stage/tools/MonitorEvent.h"
#include "stage/tools/ToolPattern.h"
#include "treatments/virus/VirusSound.h"

using Engine::Action;
using Engine::EEase;
using Engine::GameObject;
using Engine::Transform;
using Engine::Vector3;

using VirusSound::Play;

namespace {

constexpr float BONE_X = 2.04f;
constexpr float BONE_Y = -1.1f;
constexpr float BONE_SCALE = 2.22f;
// Target scales of the two pulses in Found. Each goes out and back in two legs of PULSE_LEG, 0.6 s
// in all.
constexpr float PULSE = 1.2f;
constexpr float INPUT_PULSE = 0.54f;
constexpr float PULSE_LEG = 0.3f;
}  // namespace

// The world point (4.04, -0.1) is 2 right of and 1 above the arm's origin, which gives (4.44,
// 2.22) in bone space.
Vector3 Monitor::WordlToBoneLocalPosition(const Vector3& pos) {
    return Vector3((pos.x - BONE_X) * BONE_SCALE, (pos.y - BONE_Y) * BONE_SCALE, 0);
}

// Null when there is no arm or no such bone; PlaceBone then does nothing and BonePosition gives
// zero.
Engine::Bone* Monitor::MonitorBone() const { return arm ? arm->FindBone(BONE) : nullptr; }

void Monitor::PlaceBone(const Vector3& local) {
    if (Engine::Bone* bone = MonitorBone()) {
        bone->x = local.x;
        bone->y = local.y;
    }
}

Vector3 Monitor::BonePosition() const {
    const Engine::Bone* bone = MonitorBone();
    return bone ? Vector3(bone->x, bone->y, 0) : Vector3::zero;
}

Vector3 Monitor::GetMouseWorldPosition() const { return Common::GetMouseWorldPosition(cam.Get()); }

void Monitor::Init(Engine::SkeletonAnimation* pati, Action<> done) {
    soundCount = MOVE_SOUND_EVERY;
    first = true;
    patient = pati;
    callback = std::move(done);
    ToolPattern::KeepEyeRest(pati);
    // Done before the delay, so the monitor is out of view while the opening line plays.
    PlaceBone(OFF_SCREEN);
    Play(Engine::Format(CHECK_KEY, Common::patiName));
    Common::DelayCallback(
        ENTRY_AFTER, Action<>(this, [this] {
            if (patient) patient->SetAnimation(0, openArmsString, true);
            Play(APPEAR_KEY);
            _along = 0;
            // The tween only counts _along from 0 to 1; each update turns that fraction into a
            // point on the path.
            Engine::Tweens::To(
                this, [this] { return _along; }, [this](float t) { _along = t; }, 1.0f, ENTRY_TIME)
                .SetEase(EEase::Linear)
                .OnUpdate(Action<>(this,
                                   [this] {
                                       if (bezier) PlaceBone(bezier->GetPointAtFraction(_along, ENTRY_RESOLUTION));
                                   }))
                .OnComplete(Action<>(this, [this] {
                    // Both positions are taken before the guide starts: the wiggle swings around
                    // monitorPos, and the first drag measures its travel from monitorPosTemp.
                    monitorPos = BonePosition();
                    if (monitor) monitorPosTemp = monitor->position();
                    StartGuide(false);
                    // Input waits for the end of the entry, or a drag and the path would both
                    // write the bone.
                    if (monitorInput) monitorInput->SetInteractable(true);
                    if (monitorEvent) monitorEvent->soundPlay = true;
                }));
        }));
}

// Stops a running guide first, so two coroutines never move the bone at once. Pass true to wait
// GUIDE_PAUSE before the first wiggle.
void Monitor::StartGuide(bool value) {
    StopGuide();
    monitorIdle = StartCoroutine(GuideAnimation(value));
}

void Monitor::StopGuide() {
    if (monitorIdle) StopCoroutine(monitorIdle);
    monitorIdle = {};
}

Engine::Routine Monitor::GuideAnimation(bool value) {
    if (value) co_await Engine::WaitForSecondsRealtime(GUIDE_PAUSE);
    while (true) {
        Play(GUIDE_KEY);
        for (float elapsed = 0; elapsed < WIGGLE_TIME; elapsed += Engine::Time::deltaTime()) {
            // The offset is added to the fixed monitorPos and not to the current position, so
            // repeated wiggles do not drift. A curve value of 1 moves the bone 0.5 along x.
            PlaceBone(monitorPos + WIGGLE * curve.Evaluate(elapsed / WIGGLE_TIME));
            co_await Engine::WaitForNextFrame{};
        }
        co_await Engine::WaitForSecondsRealtime(GUIDE_PAUSE);
    }
}

void Monitor::OnClick(GameObject*) { StopGuide(); }

void Monitor::OnDrag(GameObject* sender) {
    if (!sender) return;
    Engine::SkeletonAnimation* pati = patient.Get();
    if (pati) Common::SetEyePos(Common::FindEye(pati), pati->transform(), sender->transform()->position());
    Engine::Collider2D* spot = hitPoints.empty() ? nullptr : hitPoints[0].Get();
    // The input object's own position decides the hit, not the pointer's or the picture's.
    if (ToolPattern::Contains(spot, sender->transform()->position())) {
        Found(sender);
    } else {
        PlaceBone(WordlToBoneLocalPosition(Common::GetPaddingPosition(2, 2, 1, 2.2f, GetMouseWorldPosition(), true)));
    }
    // Remembered so that the guide after a release wiggles where the monitor was left.
    monitorPos = BonePosition();
    if (Transform* picture = monitor.Get()) {
        const Vector3 now = picture->position();
        if (now != monitorPosTemp) {
            // Counts travel down from 2: three moves of 0.9 leave 1.1, 0.2 and -0.7, so the third
            // plays the sound. The count then restarts at 2 and the extra 0.7 is dropped.
            soundCount -= Vector3::Distance(now, monitorPosTemp);
            if (soundCount < 0) {
                Play(MOVE_KEY);
                soundCount = MOVE_SOUND_EVERY;
            }
        }
        monitorPosTemp = now;
    }
}

// Events are timed in seconds from the hit: settling until 0.8, pulses until 1.4, the patient's
// surprise at 1.1, the window from 2 and the callback at 2.5.
void Monitor::Found(GameObject* sender) {
    Common::SetEyeLocalPos(Common::FindEye(patient.Get()));
    sequenceGuide = Engine::Tweens::NewSequence().SetTarget(this);
    // Off first: the press ends here, so the spot is found once.
    Common::SetUserTouch(sender, false);
    const Vector3 spot = hitPoints[0]->transform()->position();
    _settleFrom = Common::GetPaddingPosition(2.5f, 2.5f, 1.5f, 1.5f, GetMouseWorldPosition(), true);
    _along = 0;
    // The bone and the input object are separate, so each gets its own move to the spot over the
    // same SETTLE time. The bone's path is worked out in world space and converted at each update.
    Engine::Tweens::To(
        this, [this] { return _along; }, [this](float t) { _along = t; }, 1.0f, SETTLE)
        .OnUpdate(Action<>(
            this, [this, spot] { PlaceBone(WordlToBoneLocalPosition(Vector3::Lerp(_settleFrom, spot, _along))); }));
    if (monitorEvent) monitorEvent->soundPlay = false;
    Common::PlaySound(FOUND_KEY, SETTLE);
    Transform* input = sender->transform();
    sequenceGuide.Insert(0, Engine::Tweens::Move(input, spot, SETTLE));
    if (monitor)
        sequenceGuide.Insert(
            SETTLE, Engine::Tweens::Scale(monitor.Get(), PULSE, PULSE_LEG).SetLoops(2, Engine::ELoopType::Yoyo));
    sequenceGuide.Insert(SETTLE,
                         Engine::Tweens::Scale(input, INPUT_PULSE, PULSE_LEG).SetLoops(2, Engine::ELoopType::Yoyo));
    if (mark)
        sequenceGuide.Insert(SETTLE, Engine::Tweens::Scale(mark.Get(), MARK_SCALE, PULSE_LEG).SetEase(EEase::OutBack));
    Common::PlaySound(MARK_KEY, 1.4f);
    // 1.1 s is SETTLE plus one PULSE_LEG, the moment the mark reaches full size.
    Common::DelayCallback(1.1f, Action<>(this, [this] {
                              Common::PlaySound(Engine::Format(SURPRISE_KEY, Common::patiName));
                              Common::SetSkeletonAnimation(patient.Get(), SURPRISE_ANIMATION, true, false);
                          }));
    Common::DelayCallback(2, Action<>(this, [this] {
                              Play(ZOOM_KEY);
                              if (mark) Engine::Tweens::Scale(mark.Get(), 0, PULSE_LEG);
                              if (Transform* window = parent.Get()) {
                                  Engine::Tweens::Scale(window, 1, SETTLE).SetEase(EEase::OutBack);
                                  Engine::Tweens::MoveX(window, WINDOW_X, SETTLE).SetEase(EEase::OutBack);
                                  Engine::Tweens::MoveY(window, WINDOW_Y, SETTLE).SetEase(EEase::OutBack);
                              }
                              if (background) background->SetAlpha(DIM);
                          }));
    // The window is still opening at this point: it starts at 2 s and takes 0.8 s.
    Common::DelayCallback(DONE_AFTER, callback);
}

void Monitor::OnRelease(GameObject*) { StartGuide(true); }

// The patient, the callback and the running positions are not registered, as Init and the drags
// set them.
void Monitor::RegisterType(Engine::TypeRegistry& registry) {
    auto type = registry.Register<Monitor>("Monitor");
    type.Base<BaseLifeCycle>()
        .Field("cam", &Monitor::cam)
        .Field("hitPoints", &Monitor::hitPoints)
        .Field("curve", &Monitor::curve)
        .Field("parent", &Monitor::parent)
        .Field("mark", &Monitor::mark)
        .Field("monitorInput", &Monitor::monitorInput)
        .Field("monitor", &Monitor::monitor)
        .Field("arm", &Monitor::arm)
        .Field("bezier", &Monitor::bezier)
        .Field("openArmsString", &Monitor::openArmsString)
        .Field("monitorEvent", &Monitor::monitorEvent)
        .Field("background", &Monitor::background);
    UserInputInterface::BindHandlers(type);
}
