/*
 * Passes the game's requests to two Java plug-in objects, one for general device functions and one
 * for ads, and takes in what they report back. Awake fetches both objects and must run first,
 * since the other methods test these handles before using them. Ads go in a circle: once the ad
 * plug-in is ready, a banner and an interstitial are requested, and later reports set the banner's
 * height or release the waiting close callback. Without a plug-in object, requests are dropped or
 * answered with a fixed value.
 */
#include "modules/native/AndroidManager.h"

#include <cstdlib>

#include "engine/core/Debug.h"
#include "engine/core/Screen.h"
#include "engine/platform/device/Device.h"
#include "modules/core/PushData.h"
#include "modules/native/Constant.h"
#include "modules/native/NativeManager.h"
#include "modules/native/NativeViewport.h"

namespace Tovix::Module::Native {

using Engine::Debug;
using Engine::Android::AndroidJavaClass;
using Engine::Android::JavaArgs;

void AndroidManager::Awake() {
    Debug::Log("AndroidManager - Awake()");
    Debug::Log("AndroidManager - connecting the native plug-in");
    // Fetched first because both init calls below pass the activity on to Java.
    _mainActivity = AndroidJavaClass(Engine::Android::PLAYER_CLASS).GetStaticObject("currentActivity");
    _utilInstance = AndroidJavaClass("com.tovix.plugin.Util").CallStaticObject("getInstance");
    _admobManagerInstance = AndroidJavaClass("com.tovix.plugin.AdmobManager").CallStaticObject("getInstance");
    // The two plug-ins are independent, so a missing one does not keep the other from being
    // started.
    if (_utilInstance) {
        Debug::Log("UtilInit() Call native android-method Init");
        _utilInstance->Call("init", {_mainActivity});
    }
    if (_admobManagerInstance) {
        Debug::Log("AdmobInit() Call android-native method Init");
        _admobManagerInstance->Call("init", {_mainActivity, AdmobStatus::Release});
    }
}

// Drops the call silently when the plug-in object is absent; methods that must report this test
// the handle themselves.
void AndroidManager::CallUtil(const std::string& method, const JavaArgs& args) {
    if (_utilInstance) _utilInstance->Call(method, args);
}

void AndroidManager::MoreApp(const std::string& identifier) { CallUtil("moreApp", {identifier}); }

void AndroidManager::ShowAppPage(const std::string& identifier) { CallUtil("showAppPage", {identifier}); }

// Only "on" and "off" have an effect, and other text is ignored.
void AndroidManager::BannerAd(const std::string& action) {
    if (action == "on") {
        ShowBannerAd();
    } else if (action == "off") {
        HideBannerAd();
    }
}

void AndroidManager::InterstitialAd(const std::string& action, Engine::Action<> onClosed) {
    if (action != "on") return;
    // Stored before the ad is requested, so that it is in place when the close report arrives. It
    // replaces a callback still waiting from an earlier request; any action other than "on" has
    // already returned and leaves that one alone.
    _interstitialAdClosed = std::move(onClosed);
    ShowInterstitialAd();
}

float AndroidManager::GetBannerHeight() {
    return GetBannerHeight(MainCameraOrthographicSize(), static_cast<float>(Engine::Screen::height()));
}

// Converts the banner's pixel height to world units. An orthographic size is half the visible
// height, hence the factor 2: with size 5, a 100 pixel banner and a 1000 pixel screen, the result
// is 2 * 5 * 100 / 1000 = 1.
float AndroidManager::GetBannerHeight(float unitHeight, float screenHeight) {
    // A screen height of 0 would divide by zero, so the banner then counts as having no height.
    if (screenHeight == 0) return 0;
    return 2.0f * unitHeight * static_cast<float>(_bannerPixelHeight) / screenHeight;
}

void AndroidManager::OpenWebView(const std::string& url) {
    if (!_utilInstance) {
        Debug::LogError("_utilInstance is Null");
        return;
    }
    _utilInstance->Call("openWebView", {url});
}

void AndroidManager::SetLocalPush(const std::string& key, const std::string& title, const std::string& contents,
                                  float duration, float renewTime, bool isTest) {
    // The values travel as a single JSON string, so the Java side receives one argument instead of
    // six.
    const Core::PushData data(key, title, contents, duration, renewTime, isTest);
    const std::string json = data.SaveToJson();
    Debug::Log("Json Data >> " + json);
    CallUtil("setLocalPush", {json});
}

int AndroidManager::GetVersionCode() {
    Debug::Log("GetVersionCode() Call native android-method getVersion");
    // Stays 0 when there is no plug-in to ask, so 0 means unknown to callers.
    int code = 0;
    if (_utilInstance) code = Engine::Android::AsInt(_utilInstance->Call("getVersion", {}));
    Debug::Log("version : " + std::to_string(code));
    return code;
}

void AndroidManager::ShowYoutube(const std::string& url) { CallUtil("showYoutube", {url}); }

void AndroidManager::OpenWebAppView(const std::string& url) { CallUtil("openWebAppView", {url}); }

void AndroidManager::ShowIntroVideo() {
    if (!_utilInstance) {
        Debug::LogError("_utilInstance is Null");
        return;
    }
    _utilInstance->Call("showIntroVideo", {});
}

std::string AndroidManager::GetCountry() {
    Debug::Log("GetCountry() Call native android-method getContury");
    // Without the plug-in the answer is the fixed text "AOS", which is not a country code; callers
    // have to expect it.
    if (!_utilInstance) return "AOS";
    // The method is found by this string at run time, so its spelling has to match the Java side
    // exactly.
    return Engine::Android::AsString(_utilInstance->Call("getContury", {}));
}

void AndroidManager::ShowCompanyPage() {
    Debug::Log("ShowCompanyPage() Call native android-method showCompanyPage");
    CallUtil("showCompanyPage");
}

void AndroidManager::ShowAppPage() {
    Debug::Log("ShowAppPage() Call native android-method showAppPage");
    CallUtil("showAppPage");
}

bool AndroidManager::IsWifiConnected() {
    Debug::Log("IsWifiConnected() Call native android-method isWifiConnected");
    // A missing plug-in reads as no Wi-Fi.
    if (!_utilInstance) return false;
    return Engine::Android::AsBool(_utilInstance->Call("isWifiConnected", {}));
}

void AndroidManager::OpenSetting() {
    Debug::Log("OpenSetting() Call native android-method openSetting");
    CallUtil("openSetting");
}

// Uses the test unit in a debug build even when a real one is set, and in a release build when
// none is set.
std::string AndroidManager::BannerUnit() const {
    if (NativeManager::BANNER_ID.empty() || Engine::Device::isDebugBuild()) return Constant::AosAdmob::BANNER_ID_FOR_TEST;
    return NativeManager::BANNER_ID;
}

// Follows the same rule as the banner unit. Loading and showing both ask here, so they name the
// same unit as long as the setting does not change in between.
std::string AndroidManager::InterstitialUnit() const {
    if (NativeManager::INTERSTITIAL_ID.empty() || Engine::Device::isDebugBuild())
        return Constant::AosAdmob::INTERSTITIAL_FOR_TEST;
    return NativeManager::INTERSTITIAL_ID;
}

void AndroidManager::AddBannerAd() {
    if (!_admobManagerInstance) return;
    Debug::Log("AddBannerAd() Call native android-method addBanner");
    const std::string unit = BannerUnit();
    Debug::Log(unit);
    _admobManagerInstance->Call("addBanner", {unit});
}

void AndroidManager::ShowBannerAd() {
    if (!_admobManagerInstance) return;
    Debug::Log("ShowBannerAd() Call native android-method ShowBannerAd");
    _admobManagerInstance->Call("showBannerView", {});
}

void AndroidManager::HideBannerAd() {
    if (!_admobManagerInstance) return;
    Debug::Log("HideBannerAd() Call native android-method HIdeBanner");
    _admobManagerInstance->Call("hideBannerView", {});
}

void AndroidManager::LoadInterstitialAd() {
    if (!_admobManagerInstance) return;
    Debug::Log("LoadInterstitialAd() Call native android-method loadInterstitial : " + NativeManager::INTERSTITIAL_ID);
    const std::string unit = InterstitialUnit();
    // Logs the unit that is really sent, which may be the test unit and so differ from the
    // identifier in the line above.
    Debug::Log(unit);
    _admobManagerInstance->Call("loadInterstitial", {unit});
}

void AndroidManager::ShowInterstitialAd() {
    // Logs an error here, where the banner methods return quietly.
    if (!_admobManagerInstance) {
        Debug::LogError(">> _admobManagerInstance is Null");
        return;
    }
    Debug::Log(">> ShowInterstitialAd() Call native android-method showInterstitial");
    const std::string unit = InterstitialUnit();
    Debug::Log(unit);
    _admobManagerInstance->Call("showInterstitial", {unit});
}

// The report's text is not used; its arrival alone starts the first banner and interstitial
// requests.
void AndroidManager::OnInitAdmob(const std::string&) {
    AddBannerAd();
    LoadInterstitialAd();
}

void AndroidManager::OnSuccessAddBanner(const std::string& height) {
    Debug::Log("OnSuccessAddBanner => bannerHeight : " + height);
    BannerHeight(height);
}

// The one place that sets the pixel height; GetBannerHeight works from the value left here.
void AndroidManager::BannerHeight(const std::string& height) {
    Debug::Log("BannerHeight() Called by native android");
    Debug::Log("Banner Height : " + height);
    // A text that is not a whole number leaves the height at 0.
    char* end = nullptr;
    // strtol stops at the first character it cannot use, and the number counts only if that is the
    // end of the text: "50" gives 50, while "50px" and empty text give 0.
    const long v = std::strtol(height.c_str(), &end, 10);
    _bannerPixelHeight = (end && *end == '\0' && !height.empty()) ? static_cast<int>(v) : 0;
}

void AndroidManager::OnFailedAddBanner(const std::string& msg) {
    Debug::Log("OnFailedAddBanner => msg : " + msg);
    // Clears an earlier height through the same path, so the layout stops reserving room for a
    // banner that did not come.
    BannerHeight("0");
}

void AndroidManager::OnAdBannerOpen(const std::string& height) {
    Debug::Log("OnAdBannerOpen => bannerHeight : " + height);
    BannerHeight(height);
}

void AndroidManager::OnAdBannerClicked(const std::string& msg) { Debug::Log("OnAdBannerClicked => msg : " + msg); }

void AndroidManager::OnAdBannerClosed(const std::string& msg) { Debug::Log("OnAdBannerClosed => msg : " + msg); }

void AndroidManager::OpenInterstitial(const std::string& msg) {
    Debug::Log("OpenInterstitial() Called by native android :" + msg);
}

void AndroidManager::ClosedInterstitial(const std::string& msg) {
    Debug::Log("ClosedInterstitial() Called by native android :" + msg);
    if (_interstitialAdClosed.IsEmpty()) {
        Debug::Log("_interstitialAdClosed event null");
        return;
    }
    // Taken out and cleared before it is invoked, so each request is answered at most once. A
    // callback that asks for another ad stores a new one, which clearing afterwards would wipe
    // out.
    Engine::Action<> closed = std::move(_interstitialAdClosed);
    // A moved-from object need not be empty, so it is reset explicitly for the IsEmpty test on the
    // next report.
    _interstitialAdClosed = nullptr;
    closed.Invoke();
}

// Unlike the interstitial callback, this event is not cleared, so its listeners hear every later
// report as well.
void AndroidManager::OnIntroVideoFinished() { introVideoEvent.Invoke(); }

}  // namespace Tovix::Module::Native
