/*
 * Connects six buttons to calls on the native bridge when the scene starts. Start does all the
 * wiring: a click runs a callback that fetches the bridge and passes it either literal arguments
 * or one of the scene's registered strings. No result comes back into the scene, as the one
 * completion callback is empty.
 */
#include "devtools/samples/NativeSampleScene.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "modules/native/INativeMessageBridge.h"
#include "modules/native/NativeManager.h"

namespace {

using Tovix::Module::Native::INativeMessageBridge;
using Tovix::Module::Native::NativeManager;

// Fetched inside the click callbacks, so Start itself never touches the bridge.
INativeMessageBridge* Bridge() { return NativeManager::NativeBridge(); }

// An unassigned button is skipped and its action dropped, while the other buttons are still
// connected.
void OnClick(const Engine::Ref<Engine::Button>& button, Engine::Action<> action) {
    if (Engine::Button* b = button.Get()) b->onClick.AddListener(std::move(action));
}

}  // namespace

void SampleScene::Start() {
    // Set before the listeners are added, so no click here can request an ad ahead of the id.
    NativeManager::INTERSTITIAL_ID = interstitialTestUnit;
    // The field is read through this at click time, so a change after Start still counts.
    OnClick(btnWebView, Engine::Action<>(this, [this] { Bridge()->OpenWebView(servicePolicyUrl); }));
    OnClick(btnSetPush, Engine::Action<>(this, [] {
                Bridge()->SetLocalPush("abc1234", "미라푸", "안녕하세요 반가워요.", 80000, 60000, false);
            }));
    OnClick(btnInterstitial,
            Engine::Action<>(this, [this] { Bridge()->InterstitialAd("on", Engine::Action<>(this, [] {})); }));
    OnClick(btnPopup, Engine::Action<>(this, [this] { Bridge()->ShowAppPage(otherAppPackage); }));
    OnClick(btnYoutube, Engine::Action<>(this, [this] { Bridge()->ShowYoutube(videoChannelUrl); }));
    OnClick(btnWebAppView, Engine::Action<>(this, [this] { Bridge()->OpenWebAppView(webSiteUrl); }));
}

void SampleScene::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<SampleScene>("SampleScene")
        .Base<Engine::Behaviour>()
        .Field("btnWebView", &SampleScene::btnWebView)
        .Field("btnSetPush", &SampleScene::btnSetPush)
        .Field("btnInterstitial", &SampleScene::btnInterstitial)
        .Field("btnPopup", &SampleScene::btnPopup)
        .Field("btnYoutube", &SampleScene::btnYoutube)
        .Field("btnWebAppView", &SampleScene::btnWebAppView)
        .Field("interstitialTestUnit", &SampleScene::interstitialTestUnit)
        .Field("servicePolicyUrl", &SampleScene::servicePolicyUrl)
        .Field("otherAppPackage", &SampleScene::otherAppPackage)
        .Field("videoChannelUrl", &SampleScene::videoChannelUrl)
        .Field("webSiteUrl", &SampleScene::webSiteUrl);
}
