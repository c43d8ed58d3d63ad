/*
 * Controls the page from request to close. Open asks for the first page of apps and Show spreads
 * the reply over the banner strip, the dots and the list; scrolling near the end then requests
 * further pages and appends them. Two waiting flags keep one request of each kind in flight, and a
 * serial number raised at closing tells late replies from current ones. Listeners are attached
 * while the page is enabled and taken off when it is disabled.
 */
#include "shell/more_app/MoreAppPage.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "modules/core/CustomUIButton.h"
#include "modules/native/INativeMessageBridge.h"
#include "modules/native/NativeManager.h"
#include "shell/more_app/DotNavigation.h"
#include "shell/more_app/LoopBanner.h"
#include "shell/more_app/MoreAppList.h"
#include "shell/server/ServerManager.h"

namespace MoreApp {

using Tovix::Module::Server::MoreAppResponse;
using Tovix::Module::Server::ServerManager;

namespace {
// Accepts null, so callers can pass a part that the scene does not have.
void SetShown(Engine::Component* part, bool shown) {
    if (part) part->gameObject()->SetActive(shown);
}
}  // namespace

// Further calls are ignored until the reply arrives. The footer is hidden first because an active
// footer stops the loading of more pages. The flag is cleared after a failed request as well,
// since Show accepts a null reply.
void MoreAppPage::Open() {
    if (_waitInitResponse) return;
    _waitInitResponse = true;
    if (Engine::GameObject* end = footer.Get()) end->SetActive(false);
    ServerManager::Instance()->MoreAppRequest(
        REQUEST_APP_COUNT, ServerManager::FIRST_PAGE_KEY,
        Engine::Action<const MoreAppResponse*>(this, [this](const MoreAppResponse* reply) {
            Show(reply);
            _waitInitResponse = false;
        }));
}

void MoreAppPage::Show(const MoreAppResponse* moreAppData) {
    gameObject()->SetActive(true);
    ServerManager* server = ServerManager::Instance();
    server->LogShowRequest(0, 1, 0, 0, "");
    // Without data the page still opens, but with no banners or dots; the list's visibility is
    // left alone.
    if (!moreAppData || !moreAppData->data) {
        SetShown(loopBanner.Get(), false);
        SetShown(dotNavigation.Get(), false);
        return;
    }
    const Tovix::Module::Server::MoreAppData& data = *moreAppData->data;
    // Each part is shown again when this reply has it: an earlier opening may have hidden it.
    if (data.use_banner == 1) {
        SetShown(loopBanner.Get(), true);
        SetShown(dotNavigation.Get(), true);
        if (LoopBanner* banner = loopBanner.Get()) banner->Init(data.banners);
        // Every received banner gets a dot, this app's own one too.
        if (DotNavigation* dots = dotNavigation.Get()) dots->Init(static_cast<int>(data.banners.size()));
        server->LogShowRequest(0, 1, 1, 0, "");
    } else {
        SetShown(loopBanner.Get(), false);
        SetShown(dotNavigation.Get(), false);
    }
    if (!data.apps.empty()) {
        SetShown(appList.Get(), true);
        if (MoreAppList* list = appList.Get()) list->Init(data.apps);
    } else {
        SetShown(appList.Get(), false);
    }
}

// Empties the parts before hiding the page, because their Init methods append to what is there.
// The root scroll is stopped and set back, so the next opening does not begin with this one's
// position or motion.
void MoreAppPage::OnButtonClose() {
    if (LoopBanner* banner = loopBanner.Get()) banner->Clear();
    if (DotNavigation* dots = dotNavigation.Get()) dots->Clear();
    if (MoreAppList* list = appList.Get()) list->Clear();
    if (Engine::ScrollRect* scroll = rootScroll.Get()) {
        scroll->StopMovement();
        scroll->SetVerticalNormalizedPosition(1);
    }
    // Marks replies still on their way as belonging to an earlier opening.
    ++_openSerial;
    gameObject()->SetActive(false);
}

// Uses the reply held by the server manager rather than one kept here, and does nothing until that
// has data with a site address.
void MoreAppPage::OnButtonLogo() {
    const auto& stored = ServerManager::Instance()->moreAppResponse();
    if (!stored || !stored->data || stored->data->web_site.empty()) return;
    Tovix::Module::Native::NativeManager::NativeBridge()->OpenWebAppView(stored->data->web_site);
}

// Runs on scroll changes, so the cheap checks come first. A page in flight or a visible footer
// ends it before anything is measured.
void MoreAppPage::OnRootScrollValueChanged(Engine::Vector2) {
    if (_waitMoreResponse) return;
    if (Engine::GameObject* end = footer.Get(); end && end->activeSelf()) return;
    ServerManager* server = ServerManager::Instance();
    const auto& stored = server->moreAppResponse();
    if (!stored || !stored->data) return;
    Engine::ScrollRect* scroll = rootScroll.Get();
    Engine::RectTransform* content = scroll ? scroll->content.Get() : nullptr;
    if (!content) return;
    // How much of the content lies below the top of the view.
    const float remaining = content->rect().height - content->anchoredPosition().y;
    if (remaining >= REQUEST_ADD_MOREAPP_DISTANCE) return;

    // An empty key means there is no further page. Showing the footer then also blocks later
    // checks through the test at the top. The key is a copy, as the stored reply is only held by
    // reference.
    const std::string lastKey = stored->data->last_key;
    if (lastKey.empty()) {
        if (Engine::GameObject* end = footer.Get()) end->SetActive(true);
        return;
    }
    // Set before the request, so that a reply delivered during the call clears the flag after it
    // was set, not before.
    _waitMoreResponse = true;
    // The reply handler compares this copy with the current number: a request sent at 4 and
    // answered after one close finds 5, and its apps are dropped.
    const int serial = _openSerial;
    server->MoreAppRequest(REQUEST_APP_COUNT, lastKey,
                           Engine::Action<const MoreAppResponse*>(this, [this, serial](const MoreAppResponse* reply) {
                               // A failed page keeps the mark: no more pages while the page lives.
                               if (!reply || !reply->data) return;
                               // Cleared before the serial check, so a late reply from an earlier
                               // opening still frees the current one to load more.
                               _waitMoreResponse = false;
                               if (serial != _openSerial) return;
                               if (MoreAppList* list = appList.Get()) list->AddApps(reply->data->apps);
                               // The new rows change the content's height. Rebuilding the layout
                               // now lets the next scroll change measure the remaining distance
                               // with them included.
                               if (Engine::ScrollRect* root = rootScroll.Get())
                                   if (Engine::RectTransform* rootContent = root->content.Get())
                                       Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rootContent);
                               Engine::Canvas::ForceUpdateCanvases();
                           }));
}

// The page number is already wrapped to the banner count, so it can be used directly as a dot
// index.
void MoreAppPage::OnChangeTopBannerPage(int page) {
    if (DotNavigation* dots = dotNavigation.Get()) dots->On(page);
}

// Each listener added here has its counterpart in OnDisable. Without that pairing, reopening the
// page would make one click or scroll run its handler several times.
void MoreAppPage::OnEnable() {
    if (auto* close = closeButton.Get())
        close->onComplete.AddListener(Engine::Action<>(this, &MoreAppPage::OnButtonClose));
    if (auto* logo = tovixLogo.Get()) logo->onClick.AddListener(Engine::Action<>(this, &MoreAppPage::OnButtonLogo));
    if (auto* scroll = rootScroll.Get())
        scroll->onValueChanged.AddListener(
            Engine::Action<Engine::Vector2>(this, &MoreAppPage::OnRootScrollValueChanged));
    if (auto* banner = loopBanner.Get())
        banner->onChangePage.AddListener(Engine::Action<int>(this, &MoreAppPage::OnChangeTopBannerPage));
}

// Builds each action again from the same object and method as in OnEnable, which is how the
// listener to remove is named.
void MoreAppPage::OnDisable() {
    if (auto* close = closeButton.Get())
        close->onComplete.RemoveListener(Engine::Action<>(this, &MoreAppPage::OnButtonClose));
    if (auto* logo = tovixLogo.Get()) logo->onClick.RemoveListener(Engine::Action<>(this, &MoreAppPage::OnButtonLogo));
    if (auto* scroll = rootScroll.Get())
        scroll->onValueChanged.RemoveListener(
            Engine::Action<Engine::Vector2>(this, &MoreAppPage::OnRootScrollValueChanged));
    if (auto* banner = loopBanner.Get())
        banner->onChangePage.RemoveListener(Engine::Action<int>(this, &MoreAppPage::OnChangeTopBannerPage));
}

void MoreAppPage::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<MoreAppPage>("MoreAppPage")
        .Base<Engine::Behaviour>()
        .Field("loopBanner", &MoreAppPage::loopBanner)
        .Field("dotNavigation", &MoreAppPage::dotNavigation)
        .Field("appList", &MoreAppPage::appList)
        .Field("footer", &MoreAppPage::footer)
        .Field("closeButton", &MoreAppPage::closeButton)
        .Field("tovixLogo", &MoreAppPage::tovixLogo)
        .Field("rootScroll", &MoreAppPage::rootScroll)
        .Method("Open", &MoreAppPage::Open)
        .Method("OnButtonClose", &MoreAppPage::OnButtonClose)
        .Method("OnButtonLogo", &MoreAppPage::OnButtonLogo)
        .Method("OnRootScrollValueChanged", &MoreAppPage::OnRootScrollValueChanged)
        .Method("OnChangeTopBannerPage", &MoreAppPage::OnChangeTopBannerPage);
}

}  // namespace MoreApp
