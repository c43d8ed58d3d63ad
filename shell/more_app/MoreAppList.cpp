/*
 * Fills a list with rows copied from a template and placed under the template's own parent. Init
 * finds that parent and adds the first page, later pages come through AddApps alone, and Clear
 * removes the rows but keeps the template and the parent for the next filling.
 */
#include "shell/more_app/MoreAppList.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "modules/native/INativeMessageBridge.h"
#include "modules/native/NativeManager.h"
#include "shell/more_app/FilterThisApp.h"
#include "shell/more_app/UIParts.h"
#include "shell/server/ServerManager.h"

namespace MoreApp {

using Tovix::Module::Server::App;

void MoreAppList::Init(const std::vector<App>& apps) {
    // If the parent is not a RectTransform the cast gives null, and AddApps then adds nothing.
    if (Engine::RectTransform* prefab = appPrefab.Get())
        _content = dynamic_cast<Engine::RectTransform*>(prefab->parent());
    AddApps(apps);
}

void MoreAppList::AddApps(const std::vector<App>& appDatas) {
    Engine::RectTransform* prefab = appPrefab.Get();
    Engine::RectTransform* content = _content.Get();
    if (!prefab || !content) return;
    std::vector<App> apps = FilterThisApp(appDatas);
    // Sorting works on the filtered copy and touches this page only, so rows already shown stay in
    // place. Equal orders keep the order received: 2, 1, 2 becomes the second app, then the first,
    // then the third.
    std::stable_sort(apps.begin(), apps.end(), [](const App& a, const App& b) { return a.view_order < b.view_order; });
    for (const App& app : apps) {
        // The handler copies both strings because the sorted vector is gone by the time of a
        // click.
        appList.emplace_back(BuildItem(prefab->gameObject(), content, app.package_name, app.ad_name, app.img_url, this,
                                       Engine::Action<>(this, [this, packageName = app.package_name,
                                                               appleId = app.apple_id] {
                                           OnClickApp(packageName, appleId);
                                       })));
    }
}

void MoreAppList::Clear() {
    // A row destroyed elsewhere leaves an empty reference, which is skipped.
    for (const auto& row : appList)
        if (Engine::RectTransform* rect = row.Get()) Engine::Destroy(rect->gameObject());
    appList.clear();
}

void MoreAppList::OnClickApp(const std::string& packageName, const std::string&) {
    Tovix::Module::Native::NativeManager::NativeBridge()->MoreApp(packageName);
    Tovix::Module::Server::ServerManager::Instance()->LogClickRequest(0, 1, 0, 0, packageName);
}

void MoreAppList::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<MoreAppList>("MoreAppList")
        .Base<Engine::Behaviour>()
        .Field("appPrefab", &MoreAppList::appPrefab)
        .Method("Clear", &MoreAppList::Clear);
}

}  // namespace MoreApp
