/*
 * Fills the home screen's side panel from the start-up reply. The video button, the app icons and
 * the more-apps button each have a switch that is on only at exactly 1, and whatever is off gets
 * hidden. Init may run again on the same panel, so it sets both the shown and the hidden state
 * anew. Taps on the video and the icons go to the native bridge and are logged with the server,
 * while the more-apps button opens the full page.
 */
#include "shell/more_app/SideAds.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "modules/core/CustomUIButton.h"
#include "modules/native/INativeMessageBridge.h"
#include "modules/native/NativeManager.h"
#include "shell/more_app/FilterThisApp.h"
#include "shell/more_app/ImageUrlButton.h"
#include "shell/more_app/MoreAppPage.h"
#include "shell/server/ServerManager.h"

namespace MoreApp {

using Tovix::Module::Native::NativeManager;
using Tovix::Module::Server::App;
using Tovix::Module::Server::ServerManager;

void SideAds::Init(const Tovix::Module::Server::UseMores& useMores, const Tovix::Module::Server::Youtube* youtubeData,
                   const std::vector<App>& appDatas) {
    gameObject()->SetActive(true);

    if (auto* more = moreApp.Get()) {
        const bool shown = useMores.more_apps == 1;
        more->gameObject()->SetActive(shown);
        if (shown) {
            // Cleared first, since a second Init would otherwise stack another listener on the
            // button.
            more->onComplete.RemoveAllListeners();
            more->onComplete.AddListener(Engine::Action<>(this, &SideAds::OpenMoreAppPage));
        }
    }

    // Kept in a member because the video button's handler reads it at tap time, so a tap opens the
    // link from the latest Init.
    _youtubeLink = youtubeData ? youtubeData->link : std::string();
    if (ImageUrlButton* video = youtube.Get()) {
        // Switched on but with no channel in the reply there is nothing to open.
        const bool shown = useMores.youtube == 1 && youtubeData != nullptr;
        video->gameObject()->SetActive(shown);
        if (shown) {
            video->Init(youtubeData->img, {}, Engine::Action<>(this, [this] {
                            NativeManager::NativeBridge()->ShowYoutube(_youtubeLink);
                            ServerManager::Instance()->LogClickRequest(1, 0, 0, 0, "youtube");
                        }));
        }
    }

    // With the switch off the list is empty, and the loop then hides the slots.
    const std::vector<App> shownApps = useMores.home_apps == 1 ? FilterThisApp(appDatas) : std::vector<App>();
    for (size_t i = 0; i < apps.size(); ++i) {
        ImageUrlButton* slot = apps[i].Get();
        if (!slot) continue;
        // With three slots and two apps left after filtering, slot 2 is hidden here. Apps beyond
        // the last slot are never reached.
        if (i >= shownApps.size()) {
            slot->gameObject()->SetActive(false);
            continue;
        }
        slot->gameObject()->SetActive(true);
        // The handler holds its own copy, as shownApps is gone once Init returns.
        const std::string packageName = shownApps[i].package_name;
        slot->Init(shownApps[i].img_url, {}, Engine::Action<>(this, [packageName] {
                       NativeManager::NativeBridge()->MoreApp(packageName);
                       ServerManager::Instance()->LogClickRequest(1, 0, 0, 0, packageName);
                   }));
    }
}

void SideAds::OpenMoreAppPage() {
    if (MoreAppPage* page = moreAppPage.Get()) page->Open();
}

void SideAds::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<SideAds>("SideAds")
        .Base<Engine::Behaviour>()
        .Field("moreAppPage", &SideAds::moreAppPage)
        .Field("moreApp", &SideAds::moreApp)
        .Field("youtube", &SideAds::youtube)
        .Field("apps", &SideAds::apps);
}

}  // namespace MoreApp
