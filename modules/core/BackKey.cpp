/*
 * Lets one shared list of buttons decide who answers the back key. Enabling appends a button and
 * disabling removes it, while each component's own Update checks whether its button is last. The
 * frame number of the last completion is shared too, so the list and that number are reset
 * together.
 */
#include "modules/core/BackKey.h"

#include <algorithm>

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "modules/core/CustomUIButton.h"

namespace Tovix::Module::Core {

void BackKey::EnsureResetRegistered() {
    static const bool registered = [] {
        Engine::RegisterReset("core.backKeys", [] {
            _backKeys.clear();
            _handledFrame = -1;
        });
        return true;
    }();
    (void)registered;
}

void BackKey::OnEnable() {
    EnsureResetRegistered();
    _backButton = GetComponent<CustomUIButton>();
    if (_backButton) _backKeys.push_back(_backButton);
}

void BackKey::OnDisable() {
    // Without a button nothing was added; an entry whose button is already gone is left to the
    // sweep in Update.
    if (!_backButton) return;
    auto it = std::find(_backKeys.begin(), _backKeys.end(), _backButton);
    if (it != _backKeys.end()) _backKeys.erase(it);
}

void BackKey::Update() {
    if (!Engine::Input::GetKeyUp(Engine::EKeyCode::Escape)) return;
    // Entries whose button was destroyed without its back key being disabled hear nothing.
    std::erase_if(_backKeys, [](const Engine::Ref<CustomUIButton>& b) { return !b; });
    // The empty test must come first, since back() on an empty vector is undefined.
    if (_backKeys.empty() || !_backButton || _backKeys.back() != _backButton) return;
    if (_handledFrame == Engine::Time::frameCount()) return;
    _handledFrame = Engine::Time::frameCount();
    _backButton->OnComplete();
}

void BackKey::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<BackKey>("BackKey").Base<Engine::Behaviour>();
}

}  // namespace Tovix::Module::Core
