/*
 * Separates game code from the platform: callers hold this type, and the implementations are
 * components that also derive from NativeEvent. Requests go out here, while the end of the intro
 * video comes back through NativeEvent.
 */
#pragma once

#include <string>

#include "engine/core/Action.h"

namespace Tovix::Module::Native {

// What the game asks of the phone platform.
class INativeMessageBridge {
public:
    virtual ~INativeMessageBridge() = default;

    virtual void MoreApp(const std::string& identifier) = 0;
    virtual void ShowAppPage(const std::string& identifier) = 0;
    virtual void BannerAd(const std::string& action) = 0;
    // The callback may run before this returns or some frames later, depending on the
    // implementation, so callers must be ready for both.
    virtual void InterstitialAd(const std::string& action, Engine::Action<> onClosed) = 0;
    // Banner height in world units.
    virtual float GetBannerHeight() = 0;
    // unitHeight is the camera's orthographic size, screenHeight is in pixels.
    virtual float GetBannerHeight(float unitHeight, float screenHeight) = 0;
    virtual void OpenWebView(const std::string& url) = 0;
    virtual void SetLocalPush(const std::string& key, const std::string& title, const std::string& contents,
                              float duration, float renewTime, bool isTest) = 0;
    virtual int GetVersionCode() = 0;
    virtual void ShowYoutube(const std::string& url) = 0;
    virtual void OpenWebAppView(const std::string& url) = 0;
    virtual void ShowIntroVideo() = 0;
};

}  // namespace Tovix::Module::Native
