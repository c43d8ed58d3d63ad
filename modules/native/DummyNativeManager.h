#pragma once

#include <string>

#include "modules/native/INativeMessageBridge.h"
#include "modules/native/NativeEvent.h"

namespace Tovix::Module::Native {

// A bridge that only logs, for runs without a device. Nothing creates it: the desktop runs the
// Android implementation over the desktop plug-in instead.
class DummyNativeManager : public NativeEvent, public INativeMessageBridge {
public:
    void Awake() override;

    void MoreApp(const std::string& identifier) override;
    void ShowAppPage(const std::string& identifier) override;
    void BannerAd(const std::string& action) override;
    void InterstitialAd(const std::string& action, Engine::Action<> onClosed) override;
    float GetBannerHeight() override { return static_cast<float>(_bannerPixelHeight); }
    float GetBannerHeight(float, float) override { return static_cast<float>(_bannerPixelHeight); }
    void OpenWebView(const std::string& url) override;
    void SetLocalPush(const std::string& key, const std::string& title, const std::string& contents, float duration,
                      float renewTime, bool isTest) override;
    int GetVersionCode() override { return 0; }
    void ShowYoutube(const std::string& url) override;
    void OpenWebAppView(const std::string& url) override;
    void ShowIntroVideo() override;
    void PopupApp(const std::string& appId);

private:
    int _bannerPixelHeight = 0;
};

}  // namespace Tovix::Module::Native
