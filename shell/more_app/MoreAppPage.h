#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "shell/server/MoreAppResponse.h"

namespace Engine {
class Button;
class GameObject;
class ScrollRect;
class TypeRegistry;
}  // namespace Engine

namespace Tovix::Module::Core {
class CustomUIButton;
}

namespace MoreApp {

class DotNavigation;
class LoopBanner;
class MoreAppList;

// The full page of the maker's apps: banner carousel with its dots on top, the list below, which
// loads the next page from the service as the player nears its end.
class MoreAppPage : public Engine::Behaviour {
public:
    static constexpr int32_t REQUEST_APP_COUNT = 20;
    // Closer than this to the end of the list, the next page is asked for.
    static constexpr float REQUEST_ADD_MOREAPP_DISTANCE = 1400;

    Engine::Ref<LoopBanner> loopBanner;
    Engine::Ref<DotNavigation> dotNavigation;
    Engine::Ref<MoreAppList> appList;
    // The end-of-list marker.
    Engine::Ref<Engine::GameObject> footer;
    Engine::Ref<Tovix::Module::Core::CustomUIButton> closeButton;
    // The maker's logo; opens the maker's site.
    Engine::Ref<Engine::Button> tovixLogo;
    Engine::Ref<Engine::ScrollRect> rootScroll;

    // Asks for the first page and shows the page when it is answered.
    void Open();
    void Show(const Tovix::Module::Server::MoreAppResponse* moreAppData);
    void OnButtonClose();
    void OnButtonLogo();
    void OnRootScrollValueChanged(Engine::Vector2 value);
    void OnChangeTopBannerPage(int page);

    void OnEnable() override;
    void OnDisable() override;

    bool waitInitResponse() const { return _waitInitResponse; }
    bool waitMoreResponse() const { return _waitMoreResponse; }

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    bool _waitInitResponse = false;
    bool _waitMoreResponse = false;
    // Counts closings, so a further page that comes after its page was closed is not added to
    // the next opening's list.
    int _openSerial = 0;
};

}  // namespace MoreApp
