/*
 * Turns pointer events into press, release and complete events, with a shrinking picture and a
 * click sound. A press starts a stopwatch and sets the pressed flag; a lift completes if that flag
 * is set and the pointer is still over the button. Both looks start from the resting size taken in
 * Awake. OnComplete is also an entry of its own, which skips the pointer checks and the repeat
 * interval.
 */
#include "modules/core/CustomUIButton.h"

#include <memory>

#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace Tovix::Module::Core {

using Engine::Vector2;

// Looks multiply these resting values, not the current ones, so a look started halfway through
// another does not add to its shrinking. The picture must be assigned before this runs.
void CustomUIButton::Awake() {
    if (Engine::Image* image = scaleTarget.Get()) {
        Engine::RectTransform* rt = image->rectTransform();
        _originTargetSize = Vector2(rt->width(), rt->height());
        _originTargetScale = rt->localScale();
    }
}

void CustomUIButton::OnEnable() { PlayedOnce = false; }

void CustomUIButton::OnPointerEnter(Engine::PointerEventData&) {
    if (!Interactouble) return;
    _isEnter = true;
}

void CustomUIButton::OnPointerExit(Engine::PointerEventData&) {
    if (!Interactouble) return;
    _isEnter = false;
    if (_isPressed) RunLook(inactiveSize);
}

void CustomUIButton::OnPointerDown(Engine::PointerEventData&) {
    if (!Interactouble) return;
    // The comparison is strict and a refused press leaves the stopwatch alone. With 1000 ms,
    // presses at 0, 400 and 1000 are accepted, refused and accepted.
    if (sw.IsRunning() && sw.ElapsedMilliseconds() < pressAllowElapsedMilliSec) {
        Engine::Debug::Log(REPEAT_WARNING);
        return;
    }
    sw.Restart();
    PlayClickSound();
    onPress.Invoke();
    _isPressed = true;
    if (_isEnter) RunLook(activeSize);
}

void CustomUIButton::OnPointerUp(Engine::PointerEventData&) {
    if (!Interactouble) return;
    // Raised even after a refused press or a slide off the button; completing needs both flags.
    onRelease.Invoke();
    if (_isEnter && _isPressed) {
        OnComplete();
        RunLook(inactiveSize);
    }
    // Cleared on every lift handled here, so a press refused afterwards cannot complete on its own
    // lift.
    _isPressed = false;
}

void CustomUIButton::OnComplete() {
    if (once) {
        if (PlayedOnce) return;
        // Set before the listeners run, so one that calls OnComplete again does not complete
        // twice.
        PlayedOnce = true;
    }
    onComplete.Invoke();
}

void CustomUIButton::PlayClickSound() {
    std::shared_ptr<Engine::AudioClip> clip = Engine::Resources::Load<Engine::AudioClip>(CLICK_SOUND_PATH);
    if (!clip) return;
    // Its own object, outside the sound manager, so a click never waits on a channel or its mute.
    Engine::GameObject* go = Engine::GameObject::Create(CLICK_SOUND_OBJECT_NAME);
    auto* source = go->AddComponent<Engine::AudioSource>();
    source->SetClip(clip.get());
    source->Play();
    audioSource = source;
    // The extra second keeps the object past the end of the sound: a 0.5 s clip has it destroyed
    // after 1.5 s.
    Engine::Destroy(go, clip->length() + 1.0f);
}

void CustomUIButton::RunLook(float factor) {
    Engine::Image* image = scaleTarget.Get();
    if (!image) return;
    Engine::RectTransform* rt = image->rectTransform();
    if (isBasedScale) {
        // A second look must not save again, or it would store the centre as the original pivot.
        if (!_pivotSaved) {
            _savedPivot = rt->pivot();
            _pivotSaved = true;
        }
        rt->SetPivot(Vector2(0.5f, 0.5f));
        // On a quick tap the press look takes 1 and the release look 2. When the first ends, 1 no
        // longer matches and the pivot stays centred until the second ends.
        const int serial = ++_lookSerial;
        Engine::Tweens::Scale(rt, _originTargetScale * factor, SCALING_DURATION)
            .OnComplete(Engine::Action<>(this, [this, serial] {
                // Only the last look hands the pivot back; an earlier one ending meanwhile keeps it centred.
                if (serial != _lookSerial) return;
                if (Engine::Image* target = scaleTarget.Get()) target->rectTransform()->SetPivot(_savedPivot);
                _pivotSaved = false;
            }));
        return;
    }
    // The scale is left alone here: a 200 by 100 picture at factor 0.8 goes to 160 by 80.
    Engine::Tweens::To(
        rt, [rt] { return Vector2(rt->width(), rt->height()); },
        [rt](Vector2 size) {
            rt->SetSizeWithCurrentAnchors(Engine::EAxis::Horizontal, size.x);
            rt->SetSizeWithCurrentAnchors(Engine::EAxis::Vertical, size.y);
        },
        _originTargetSize * factor, SCALING_DURATION);
}

void CustomUIButton::RegisterType(Engine::TypeRegistry& registry) {
    // Scene data refers to these strings, so they must keep their spelling even if a member is
    // renamed.
    registry.Register<CustomUIButton>("CustomUIButton")
        .Base<UIButtonState>()
        .Field("SCALING_DURATION", &CustomUIButton::SCALING_DURATION)
        .Field("scaleTarget", &CustomUIButton::scaleTarget)
        .Field("isBasedScale", &CustomUIButton::isBasedScale)
        .Field("once", &CustomUIButton::once)
        .Field("Interactouble", &CustomUIButton::Interactouble)
        .Field("inactiveSize", &CustomUIButton::inactiveSize)
        .Field("activeSize", &CustomUIButton::activeSize)
        .Field("onPress", &CustomUIButton::onPress)
        .Field("onRelease", &CustomUIButton::onRelease)
        .Field("onComplete", &CustomUIButton::onComplete)
        .Field("pressAllowElapsedMilliSec", &CustomUIButton::pressAllowElapsedMilliSec)
        .Method("OnComplete", &CustomUIButton::OnComplete);
}

}  // namespace Tovix::Module::Core
