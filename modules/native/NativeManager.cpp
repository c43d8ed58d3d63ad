/*
 * Creates the Android bridge on first request and hands out its two faces, the request interface
 * and the event base. Init sets all the pointers together, and either accessor runs it again once
 * the component is gone.
 */
#include "modules/native/NativeManager.h"

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "modules/native/AndroidManager.h"

namespace Tovix::Module::Native {

INativeMessageBridge* NativeManager::NativeBridge() {
    // The bridge is the component; a destroyed one counts as none.
    if (!_nativeBridge || !_bridgeOwner) Init();
    return _nativeBridge;
}

Native::NativeEvent* NativeManager::NativeEvent() {
    if (!_nativeEvent) Init();
    return _nativeEvent.Get();
}

// The object's name is the address the plug-in sends its answers to, so it must stay
// "AndroidManager".
void NativeManager::Init() {
    static const bool resetRegistered = [] {
        Engine::RegisterReset("native.manager", [] { Reset(); });
        return true;
    }();
    (void)resetRegistered;
    Engine::GameObject* go = Engine::GameObject::Create("AndroidManager");
    Engine::DontDestroyOnLoad(go);
    auto* android = go->AddComponent<AndroidManager>();
    _nativeBridge = android;
    // The raw interface pointer can't tell that its component was destroyed; this reference to the
    // same component can.
    _bridgeOwner = android;
    _nativeEvent = android;
}

// Forgets the manager without destroying its object.
void NativeManager::Reset() {
    _nativeEvent = nullptr;
    _bridgeOwner = nullptr;
    _nativeBridge = nullptr;
}

}  // namespace Tovix::Module::Native
