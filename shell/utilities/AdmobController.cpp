/*
 * Gates the platform's advertisements by the start-up reply that ServerManager holds. Both
 * switches are looked up through StoredInit on each call, so there is no copy here to go stale. A
 * full-screen advertisement must also pass a time gate, whose last time is kept in PlayerPrefs.
 */
#include "shell/utilities/AdmobController.h"

#include <charconv>
#include <cstdint>
#include <string>

#include "engine/core/Time.h"
#include "engine/storage/PlayerPrefs.h"
#include "modules/native/INativeMessageBridge.h"
#include "modules/native/NativeManager.h"
#include "shell/server/ServerManager.h"

using Tovix::Module::Native::NativeManager;
using Tovix::Module::Server::Init;
using Tovix::Module::Server::ServerManager;

namespace {

const Init* StoredInit() {
    // Asking must not bring the service client into being.
    if (!ServerManager::Exist()) return nullptr;
    const auto& reply = ServerManager::Instance()->initResponse();
    if (!reply || !reply->data || !reply->data->init) return nullptr;
    // Points into the reply that ServerManager holds; fetch it anew for each use and do not keep
    // it.
    return &*reply->data->init;
}

}  // namespace

bool AdmobController::UseAdmobBanner() {
    const Init* init = StoredInit();
    // Only 1 means on: a 2 reads as off, like a missing record.
    return init && init->use_admob && init->use_admob->banner == 1;
}

bool AdmobController::UseAdmobInterstitial() {
    const Init* init = StoredInit();
    return init && init->use_admob && init->use_admob->interstitial == 1;
}

void AdmobController::ShowBannerAds() {
    if (UseAdmobBanner()) NativeManager::NativeBridge()->BannerAd("on");
}

void AdmobController::HideBannerAds() {
    if (UseAdmobBanner()) NativeManager::NativeBridge()->BannerAd("off");
}

void AdmobController::ShowInterstitialAds(Engine::Action<> onEnded, Engine::Action<> act) {
    if (!UseAdmobInterstitial()) {
        onEnded.Invoke();
        return;
    }
    const int64_t now = Engine::Time::UnixMilliseconds();
    const std::string last = Engine::PlayerPrefs::GetString(LAST_INTERSTITIAL_TIME);
    int64_t lastShown = 0;
    const auto [end, error] = std::from_chars(last.data(), last.data() + last.size(), lastShown);
    // A value we cannot read is as good as none: it must not silence the gate for ever.
    const bool readable = !last.empty() && error == std::errc() && end == last.data() + last.size();
    // With an interval of 180000, an advertisement 179999 ms ago still blocks and one 180000 ms
    // ago does not. StoredInit was found non-null by the switch check above.
    if (readable && now - lastShown < StoredInit()->admob_interval) {
        onEnded.Invoke();
        return;
    }
    NativeManager::NativeBridge()->InterstitialAd("on", onEnded);
    act.Invoke();
    // Reached only when an advertisement was asked for, so refused calls do not lengthen the wait.
    Engine::PlayerPrefs::SetString(LAST_INTERSTITIAL_TIME, std::to_string(now));
}
