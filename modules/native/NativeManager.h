#pragma once

#include <string>

#include "engine/core/Ref.h"

namespace Tovix::Module::Native {

class INativeMessageBridge;
class NativeEvent;

// Static access to the platform bridge; makes the persistent "AndroidManager" on first use.
class NativeManager {
public:
    // The maker's ad-network ids, given by the launch settings.
    static inline std::string APP_ID;
    static inline std::string BANNER_ID;
    static inline std::string INTERSTITIAL_ID;

    static INativeMessageBridge* NativeBridge();
    static Native::NativeEvent* NativeEvent();
    // A new object "AndroidManager" that survives scene loads, holding the Android implementation.
    static void Init();

    static void Reset();

private:
    static inline Engine::Ref<Native::NativeEvent> _nativeEvent;
    static inline INativeMessageBridge* _nativeBridge = nullptr;
    static inline Engine::Ref<Native::NativeEvent> _bridgeOwner;
};

}  // namespace Tovix::Module::Native
