/*
 * Declares the component where two flows meet: the bridge overrides carry requests from the game
 * out to Java objects, and the message methods bring the plug-in's answers back. Answers are found
 * by name on the object "AndroidManager", so each of those methods must stay in step with its
 * entry in RegisterNativeTypes. A request and its answer are separate calls, joined by the stored
 * banner height and the stored interstitial callback.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/platform/device/AndroidBridge.h"
#include "modules/native/INativeMessageBridge.h"
#include "modules/native/NativeEvent.h"

namespace Tovix::Module::Native {

// The bridge on Android: calls the maker's plug-in classes and takes their messages.
class AndroidManager : public NativeEvent, public INativeMessageBridge {
public:
    struct AdmobStatus {
        static constexpr bool Release = false;
        static constexpr bool Debug = true;
    };

    void Awake() override;

    void MoreApp(const std::string& identifier) override;
    void ShowAppPage(const std::string& identifier) override;
    void BannerAd(const std::string& action) override;
    // The callback is kept for "on" alone and runs when ClosedInterstitial arrives; with "off" it
    // is dropped.
    void InterstitialAd(const std::string& action, Engine::Action<> onClosed) override;
    float GetBannerHeight() override;
    // A banner of 150 pixels on a 1500-pixel screen with unitHeight 3.6 gives 0.72, a tenth of the
    // full view of 7.2, so unitHeight is half the visible height.
    float GetBannerHeight(float unitHeight, float screenHeight) override;
    void OpenWebView(const std::string& url) override;
    void SetLocalPush(const std::string& key, const std::string& title, const std::string& contents, float duration,
                      float renewTime, bool isTest) override;
    int GetVersionCode() override;
    void ShowYoutube(const std::string& url) override;
    void OpenWebAppView(const std::string& url) override;
    void ShowIntroVideo() override;

    // Not used by the game.
    std::string GetCountry();
    void ShowCompanyPage();
    void ShowAppPage();
    bool IsWifiConnected();
    void OpenSetting();

    void AddBannerAd();
    void ShowBannerAd();
    void HideBannerAd();
    void LoadInterstitialAd();
    void ShowInterstitialAd();

    // Messages from the plug-in.
    void OnInitAdmob(const std::string& msg);
    // The height comes as decimal text in pixels: "150" sets 150.
    void OnSuccessAddBanner(const std::string& height);
    void BannerHeight(const std::string& height);
    // Sets the height back to 0, so layouts stop leaving room for a banner.
    void OnFailedAddBanner(const std::string& msg);
    void OnAdBannerOpen(const std::string& height);
    void OnAdBannerClicked(const std::string& msg);
    void OnAdBannerClosed(const std::string& msg);
    void OpenInterstitial(const std::string& msg);
    void ClosedInterstitial(const std::string& msg);
    void OnIntroVideoFinished();

    int bannerPixelHeight() const { return _bannerPixelHeight; }

private:
    std::string BannerUnit() const;
    std::string InterstitialUnit() const;
    void CallUtil(const std::string& method, const Engine::Android::JavaArgs& args = {});

    int _bannerPixelHeight = 0;
    std::shared_ptr<Engine::Android::JavaObject> _mainActivity;
    std::shared_ptr<Engine::Android::JavaObject> _utilInstance;
    std::shared_ptr<Engine::Android::JavaObject> _admobManagerInstance;
    // Spent by the first ClosedInterstitial; a second message finds it empty and just logs.
    Engine::Action<> _interstitialAdClosed;
};

}  // namespace Tovix::Module::Native
