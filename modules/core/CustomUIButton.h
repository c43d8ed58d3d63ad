#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Image.h"
#include "modules/core/UIButtonState.h"

namespace Engine {
class TypeRegistry;
}

namespace Tovix::Module::Core {

// The press-and-release button of every menu and popup: a press shrinks its picture and plays the
// click sound, lifting the finger over it grows the picture back and completes. Presses closer
// together than `pressAllowElapsedMilliSec` are refused, so a child hammering a button opens one
// popup, not five.
class CustomUIButton : public UIButtonState {
public:
    static constexpr float INACTIVE_SIZE = 1.0f;
    static constexpr float ACTIVE_SIZE = 0.8f;
    static constexpr const char* CLICK_SOUND_PATH = "PopupResources/Sound/DefaultButton";
    static constexpr const char* CLICK_SOUND_OBJECT_NAME = "CustomUI Button Instance SoundSource";
    static constexpr const char* REPEAT_WARNING = "연타하지마세요";

    float SCALING_DURATION = 0.3f;
    Engine::Ref<Engine::Image> scaleTarget;
    // The source of the last click sound (its object removes itself after the clip).
    Engine::Ref<Engine::AudioSource> audioSource;
    // Scale the picture about its centre; otherwise change its width and height.
    bool isBasedScale = false;
    // Complete at most once per enabling.
    bool once = false;
    bool Interactouble = true;
    float inactiveSize = INACTIVE_SIZE;
    float activeSize = ACTIVE_SIZE;

    Engine::Event<> onPress;
    Engine::Event<> onRelease;
    Engine::Event<> onComplete;

    bool PlayedOnce = false;
    int pressAllowElapsedMilliSec = 1000;

    void Awake() override;
    void OnEnable() override;

    void OnPointerEnter(Engine::PointerEventData& eventData) override;
    void OnPointerExit(Engine::PointerEventData& eventData) override;
    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnPointerUp(Engine::PointerEventData& eventData) override;

    // Raises onComplete, honouring `once`. The back key calls this directly.
    void OnComplete();

    bool isPressed() const { return _isPressed; }
    bool isEnter() const { return _isEnter; }

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    void PlayClickSound();
    // Tweens the picture to its resting size times `factor`.
    void RunLook(float factor);

    bool _isPressed = true;
    bool _isEnter = true;
    Engine::Stopwatch sw;
    Engine::Vector2 _originTargetSize;
    Engine::Vector3 _originTargetScale{1.0f, 1.0f, 1.0f};

    // A quick tap starts the release look while the press look still runs; the pivot both moved
    // to the centre must go back to the one the picture had before the first of them.
    Engine::Vector2 _savedPivot{0.5f, 0.5f};
    bool _pivotSaved = false;
    int _lookSerial = 0;
};

}  // namespace Tovix::Module::Core
