#include "shell/more_app/MoreAppList.h"

#include <algorithm>
#include <memory>

#include "engine/assets/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "modules/native/INativeMessageBridge.h"
#include "modules/native/NativeManager.h"
#include "shell/more_app/FilterThisApp.h"
#include "shell/more_app/UIParts.h"
#include "shell/server/ServerManager.h"
#include "shell/utilities/WebTextureCache.h"

namespace MoreApp {

using Tovix::Module::Server::App;

void MoreAppList::Init(const std::vector<App>& apps) {
    if (Engine::RectTransform* prefab = appPrefab.Get())
        _content = dynamic_cast<Engine::RectTransform*>(prefab->parent());
    AddApps(apps);
}

void MoreAppList::AddApps(const std::vector<App>& appDatas) {
    Engine::RectTransform* prefab = appPrefab.Get();
    Engine::RectTransform* content = _content.Get();
    if (!prefab || !content) return;
    std::vector<App> apps = FilterThisApp(appDatas);
    std::stable_sort(apps.begin(), apps.end(), [](const App& a, const App& b) { return a.view_order < b.view_order; });
    for (const App& app : apps) {
        Engine::GameObject* row = Engine::Instantiate(prefab->gameObject(), content);
        row->SetName(app.package_name);
        row->SetActive(true);
        if (Engine::Text* text = PartText(row)) text->text = app.ad_name;
        if (Engine::Image* image = PartImage(row)) {
            Engine::Ref<Engine::Image> picture(image);
            WebTextureCache::Instance()->GetSprite(app.img_url,
                                                   Engine::Action<std::shared_ptr<Engine::Sprite>>(
                                                       this, [picture](std::shared_ptr<Engine::Sprite> sprite) {
                                                           // The row may be gone by now (the page was closed).
                                                           if (sprite && picture) picture->sprite = std::move(sprite);
                                                       }));
        }
        if (Engine::Button* button = PartButton(row)) {
            button->onClick.AddListener(Engine::Action<>(
                this,
                [this, packageName = app.package_name, appleId = app.apple_id] { OnClickApp(packageName, appleId); }));
        }
        appList.emplace_back(dynamic_cast<Engine::RectTransform*>(row->transform()));
    }
}

void MoreAppList::Clear() {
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
