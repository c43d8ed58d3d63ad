#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "shell/server/App.h"
#include "shell/server/InitResponse.h"

namespace Engine {
class TypeRegistry;
}

namespace Tovix::Module::Core {
class CustomUIButton;
}

namespace MoreApp {

class ImageUrlButton;
class MoreAppPage;

// The home screen's side panel of the maker's other apps: the video channel, a few app icons and
// the button that opens the full apps page.
class SideAds : public Engine::Behaviour {
public:
    Engine::Ref<MoreAppPage> moreAppPage;
    Engine::Ref<Tovix::Module::Core::CustomUIButton> moreApp;
    Engine::Ref<ImageUrlButton> youtube;
    // The icon slots, filled in order.
    std::vector<Engine::Ref<ImageUrlButton>> apps;

    // Sets the panel up from the start-up reply; a null youtubeData means the reply had none.
    void Init(const Tovix::Module::Server::UseMores& useMores, const Tovix::Module::Server::Youtube* youtubeData,
              const std::vector<Tovix::Module::Server::App>& appDatas);

    const std::string& youtubeLink() const { return _youtubeLink; }

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    void OpenMoreAppPage();

    std::string _youtubeLink;
};

}  // namespace MoreApp
