#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "shell/server/App.h"

namespace Engine {
class RectTransform;
class TypeRegistry;
}  // namespace Engine

namespace MoreApp {

// The apps page's vertical list: one row per app, built from an inactive row template.
class MoreAppList : public Engine::Behaviour {
public:
    // The row template (a button, a picture and a caption), inactive on the scene.
    Engine::Ref<Engine::RectTransform> appPrefab;
    // The live rows, in list order.
    std::vector<Engine::Ref<Engine::RectTransform>> appList;

    void Init(const std::vector<Tovix::Module::Server::App>& apps);
    // Appends one page of apps, each page in its own view order.
    void AddApps(const std::vector<Tovix::Module::Server::App>& appDatas);
    void Clear();
    void OnClickApp(const std::string& packageName, const std::string& appleId);

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    Engine::Ref<Engine::RectTransform> _content;
};

}  // namespace MoreApp
