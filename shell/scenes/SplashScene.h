#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace Engine {
class Image;
class Slider;
class SpriteRenderer;
class TypeRegistry;
struct LocalDateTime;
}  // namespace Engine

namespace Tovix::Module::Localize {
class bundleRequestError;
}

namespace Tovix::Module::Server {
struct InitResponse;
}

namespace Tovix::Module::CommonScene {

// The splash: shows at least 2 s while the start-up chain runs (connectivity, the service's
// start-up reply, the language bundle with a progress bar, maintenance and forced-update tests,
// local notifications). Every failure on the way ends in a popup whose only button quits.
class SplashScene : public Engine::Behaviour {
public:
    static constexpr double MINIMUM_SECONDS = 2.0;
    static constexpr const char* LOADING_BAR_DATA_PATH = "CommonScene/loadingbar_data";
    static constexpr const char* SPLASH_SPRITE_PATH = "CommonScene/splash";
    static constexpr const char* PRIVACY_POLICY_SCENE = "2.PrivacyPolicy";
    static constexpr const char* STORE_LOG = "<color=red>todo : 스토어로 이동</color>";

    Engine::Ref<Engine::SpriteRenderer> bg;
    Engine::Ref<Engine::Slider> loadingBar;
    Engine::Ref<Engine::Image> loadingbarBack;
    Engine::Ref<Engine::Image> loadingbarFront;
    std::string nextScene;

    void Start() override;

    void OnInternetConnectOk();
    void LoadNextScene();
    bool IsMaintenance(const Server::InitResponse& initRes);
    bool IsForceUpdate(const Server::InitResponse& initRes);
    void SetLocalPush(const Server::InitResponse& initRes);
    static Engine::LocalDateTime GetDateTimeByMilliseconds(int64_t milliSec);

    // "1.0.3" as numbers; none unless it is two to four dot-separated decimal numbers.
    static std::optional<std::array<int64_t, 4>> ParseVersion(const std::string& text);

    bool isStart() const { return _isStart; }
    bool isBundleLoading() const { return _isBundleLoading; }

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    Engine::Routine CMinimumTime();
    Engine::Routine CStartUpChain();
    void ApplyLoadingBarColors();
    void HideLoadingBar();
    // A popup without close button whose button quits the app.
    enum class EQuitPopup { RPCException, ServiceException };
    void ShowQuittingPopup(EQuitPopup kind, const std::string& message, const std::string& button);

    bool _isStart = false;
    bool _isBundleLoading = false;
    bool _chainRunning = false;
    bool _initAnswered = false;
    bool _bundleAnswered = false;
    bool _bundleSuccess = false;
    std::shared_ptr<Localize::bundleRequestError> _bundleError;
};

}  // namespace Tovix::Module::CommonScene
