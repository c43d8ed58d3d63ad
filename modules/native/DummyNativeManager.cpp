/*
 * Answers bridge requests with log lines, so the game can run where no Java side exists. No
 * message comes back later: a caller that waits for the intro video's end hears nothing from here.
 * Two requests do more than log: OpenWebView passes its address on to the device, and
 * InterstitialAd runs its callback.
 */
#include "modules/native/DummyNativeManager.h"

#include "engine/core/Debug.h"
#include "engine/platform/device/Device.h"

namespace Tovix::Module::Native {

using Engine::Debug;

void DummyNativeManager::Awake() {
    Debug::Log("DummyNativeManager - Awake()");
    Debug::Log("DummyNativeManager - no device: calls are only logged");
}

void DummyNativeManager::MoreApp(const std::string& identifier) { Debug::Log("DummyNativeManager - MoreApp() " + identifier); }

void DummyNativeManager::ShowAppPage(const std::string& identifier) {
    Debug::Log("DummyNativeManager - ShowAppPage() " + identifier);
}

void DummyNativeManager::BannerAd(const std::string& action) { Debug::Log("DummyNativeManager - BannerAd() " + action); }

// Runs the callback inside the call whatever the action is, so a game that waits for the
// advertisement to close carries on at once.
void DummyNativeManager::InterstitialAd(const std::string& action, Engine::Action<> onClosed) {
    Debug::Log("DummyNativeManager - InterstitialAd() " + action);
    onClosed.Invoke();
}

void DummyNativeManager::OpenWebView(const std::string& url) {
    Debug::Log("DummyNativeManager - OpenWebView() " + url);
    Engine::Device::OpenURL(url);
}

// Parameters are unnamed because none of them is logged; the line shows just that a notification
// was asked for.
void DummyNativeManager::SetLocalPush(const std::string&, const std::string&, const std::string&, float, float, bool) {
    Debug::Log("DummyNativeManager - SetLocalPush()");
}

void DummyNativeManager::ShowYoutube(const std::string& url) { Debug::Log("DummyNativeManager - ShowYoutube(" + url + ")"); }

void DummyNativeManager::OpenWebAppView(const std::string& url) {
    Debug::Log("DummyNativeManager - OpenWebAppView(" + url + ")");
}

void DummyNativeManager::ShowIntroVideo() { Debug::Log("DummyNativeManager - ShowIntroVideo()"); }

void DummyNativeManager::PopupApp(const std::string& appId) { Debug::Log("DummyNativeManager - PopupApp(" + appId + ")"); }

}  // namespace Tovix::Module::Native
