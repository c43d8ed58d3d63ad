/*
 * Starts a spotlight animation at the pointer while a mouse button is held and ignores input until
 * that animation reports its end. _isFocusing is the lock: Update sets it, the completion callback
 * releases it. Closing is allowed from the start, opening once a first close has finished.
 */
#include "devtools/samples/FocusTest1.h"

#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/render/Texture2D.h"
#include "modules/screen_effect/ScreenEffectManager.h"
#include "modules/screen_effect/ScreenExtension.h"

namespace Tovix::Module::ScreenEffect {

namespace {
Engine::Vector2 Pointer() {
    const Engine::Vector3 p = Engine::Input::mousePosition();
    return Engine::Vector2(p.x, p.y);
}
}  // namespace

void FocusTest1::Update() {
    if (_isFocusing) return;
    ScreenExtension* effects = ScreenEffectManager::Instance()->Extension.Get();
    if (!effects) return;
    if (Engine::Input::GetMouseButton(0) && _focusOut) {
        // Set before the call, so that a callback arriving at once is not overwritten by it
        // afterwards.
        _isFocusing = true;
        effects->FocusIn(Pointer(), 1, focusInAnimationCurve, focusTexture, Engine::Action<>(this, [this] {
                             _focusIn = true;
                             _isFocusing = false;
                         }));
    }
    if (Engine::Input::GetMouseButton(1) && _focusIn) {
        _isFocusing = true;
        // Opening uses the same curve and texture as closing.
        effects->FocusOut(Pointer(), 1, focusInAnimationCurve, focusTexture, Engine::Action<>(this, [this] {
                              _isFocusing = false;
                              _focusOut = true;
                          }));
    }
}

void FocusTest1::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<FocusTest1>("FocusTest1")
        .Base<Engine::Behaviour>()
        .Field("focusTexture", &FocusTest1::focusTexture)
        .Field("focusInAnimationCurve", &FocusTest1::focusInAnimationCurve);
}

}  // namespace Tovix::Module::ScreenEffect
