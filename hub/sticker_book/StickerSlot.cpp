/*
 * Shows one sticker of the carousel as a picture that depends on its state, and passes presses on
 * to whoever set the slot up. Awake looks up the components, Start ties the touch target to the
 * two callbacks, and Init supplies the sticker's data and those callbacks. SetState then picks the
 * picture from that data, so it needs both Awake and Init before it.
 */
#include "hub/sticker_book/StickerSlot.h"

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "modules/input/UserInput.h"

namespace Tovix::Module::StickerBook::Scripts {

using State = StickerBookEnum::StickerState;
using Input::UserInput;

std::string StickerBookEnum::ToString(StickerState state) {
    switch (state) {
        case State::None:
            return "None";
        case State::Basic:
            return "Basic";
        case State::Used:
            return "Used";
        case State::Empty:
            return "Empty";
        case State::End:
            return "End";
    }
    // Reached by a number outside the enum, which is then printed as it is.
    return std::to_string(static_cast<int>(state));
}

void StickerSlot::Awake() {
    _renderer = GetComponent<Engine::SpriteRenderer>();
    _userInput = GetComponent<UserInput>();
    _collider = GetComponent<Engine::BoxCollider2D>();
}

void StickerSlot::Start() {
    UserInput* touch = _userInput.Get();
    if (!touch) return;
    touch->SetInteractable(false);
    touch->useClick = true;
    touch->useDrag = false;
    // The listener reads the callback when the press happens, so Init may run before or after
    // Start. Presses are passed on just in the Basic state, while releases are passed on in any.
    touch->onPress.AddListener(Engine::Action<UserInput*>(this, [this](UserInput*) {
        Engine::Debug::Log("slot press1");
        if (state != State::Basic) return;
        Engine::Debug::Log("slot press2");
        onPressSticker.Invoke(this);
    }));
    touch->onRelease.AddListener(Engine::Action<UserInput*>(this, [this](UserInput*) {
        Engine::Debug::Log("slot release");
        onReleaseSticker.Invoke(this);
    }));
}

void StickerSlot::Init(const StickerResourceData::Info& info, Engine::Action<StickerSlot*> onPress,
                       Engine::Action<StickerSlot*> onRelease) {
    _info = info;
    onPressSticker = std::move(onPress);
    onReleaseSticker = std::move(onRelease);
}

void StickerSlot::SetState(State value) {
    // The state is stored before it is checked: None or End logs a warning and leaves the old
    // picture, yet the slot still holds the new value.
    state = value;
    Engine::SpriteRenderer* r = _renderer.Get();
    switch (value) {
        case State::Basic:
            if (r) r->sprite = _info.basic;
            break;
        case State::Used:
            if (r) r->sprite = _info.used;
            break;
        case State::Empty:
            if (r) r->sprite = _info.empty;
            break;
        default:
            Engine::Debug::LogWarning(Engine::Format(WRONG_STATE_WARNING, StickerBookEnum::ToString(value)));
            break;
    }
}

void StickerSlot::SetToucahble(bool enable) {
    if (UserInput* touch = _userInput.Get()) touch->SetInteractable(enable);
}

void StickerSlot::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<StickerSlot>("StickerSlot").Base<Engine::Behaviour>();
}

}  // namespace Tovix::Module::StickerBook::Scripts
