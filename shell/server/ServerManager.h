#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Action.h"
#include "engine/core/Routine.h"
#include "engine/net/WebForm.h"
#include "modules/core/Singleton.h"
#include "shell/server/InitResponse.h"
#include "shell/server/MoreAppResponse.h"
#include "shell/server/ResponseBase.h"

namespace Engine {
class Sprite;
class Texture2D;
}  // namespace Engine

namespace Tovix::Module::Server {

// Where the maker's service lives and how long a request may take. Addresses come from the
// command line; nothing here names a real host.
struct ServerSettings {
    // Debug builds talk to this one.
    std::string developmentEndpoint;
    // Release builds talk to this one; empty in this repository.
    std::string productionEndpoint;
    // A service that accepts and never answers must not hold the splash for ever.
    double requestTimeout = 30;
};

// The one client of the maker's web service. Every request is a URL-encoded form POST under
// SERVER(); each reply is read as its record and handed to the caller's callback, or nothing
// when the request failed. Requests run as routines of this persistent object, so they outlive
// the scene that asked.
class ServerManager : public Core::PersistentSingleton<ServerManager> {
public:
    static constexpr const char* DEBUG_PACKAGE_NAME = "test.tovix.app";
    static constexpr const char* INIT_PATH = "/rpc/mobile/mirafu/main/init/v2/";
    static constexpr const char* MORE_APP_PATH = "/rpc/mobile/mirafu/main/more_app/v2/";
    static constexpr const char* REVIEW_PATH = "/rpc/mobile/mirafu/main/review";
    static constexpr const char* LOG_SHOW_PATH = "/rpc/mobile/advertise/show";
    static constexpr const char* LOG_CLICK_PATH = "/rpc/mobile/advertise/click";
    static constexpr const char* LOG_EVENT_PATH = "/rpc/mobile/advertise/event";
    // The first page of the apps list.
    static constexpr const char* FIRST_PAGE_KEY = "0";

    // Settings outlive engine resets: the app gives them once, before the first request.
    static void Configure(ServerSettings settings);
    static const ServerSettings& settings();

    // Its own creation step only keeps the object across scene loads.
    void Awake() override;

    // Writes requests, replies and picture downloads to the log.
    bool ShowLog = false;
    // Set once at launch from the platform.
    int32_t VersionCode = 0;

    // "test.tovix.app" in debug builds, the app's own identifier otherwise.
    static std::string PackageName();
    // The device language's English name in lower case ("korean").
    static std::string Language();
    // The service base address of this build, without a trailing "/".
    static std::string SERVER();

    // The last start-up reply; nothing once a start-up request has failed.
    const std::optional<InitResponse>& initResponse() const { return _initResponse; }
    // The last page of the apps list, replaced the same way.
    const std::optional<MoreAppResponse>& moreAppResponse() const { return _moreAppResponse; }
    // The service's clock now, Unix ms: the start-up reply's time plus the game time since it came.
    // Only meaningful while a start-up reply with data is stored.
    int64_t CurrentTimeMS() const;

    void InitRequest(Engine::Action<const InitResponse*> callback);
    void MoreAppRequest(int32_t count, std::string lastKey, Engine::Action<const MoreAppResponse*> callback);
    void MoreAppRequest(int32_t count, Engine::Action<const MoreAppResponse*> callback);
    void ReviewRequest(int32_t rateCount, std::string text, Engine::Action<const ReviewResponse*> callback);
    void LogShowRequest(int32_t home, int32_t list, int32_t banner, int32_t popup, std::string popupPackage,
                        Engine::Action<const LogResponse*> callback = {});
    void LogClickRequest(int32_t home, int32_t list, int32_t banner, int32_t popup, std::string clickPackage,
                         Engine::Action<const LogResponse*> callback = {});
    void LogEventRequest(std::string eventName, std::string type, Engine::Action<const LogResponse*> callback = {});

    // Pictures through the process-wide picture cache; nothing for an empty address or a failure.
    void DownloadTexture(std::string url, Engine::Action<std::shared_ptr<Engine::Texture2D>> downloadResult);
    // As DownloadTexture, then a sprite of the whole picture from the cache, which tries a failed
    // address once more.
    void DownloadSprite(std::string url, Engine::Action<std::shared_ptr<Engine::Sprite>> downloadResult);

private:
    Engine::WebForm BaseForm() const;
    Engine::WebForm LogBaseForm() const;

    template <class T>
    void RequestToServer(std::string path, Engine::WebForm form, Engine::Action<T*> callback);
    template <class T>
    void RequestToServer(std::string path, Engine::Action<T*> callback);
    // Hands the caller a read-only view of the reply.
    template <class T>
    Engine::Action<T*> PassOn(Engine::Action<const T*> callback);
    template <class T>
    Engine::Routine CWaitForResponse(std::string url, Engine::WebForm form, Engine::Action<T*> callback);

    std::optional<InitResponse> _initResponse;
    std::optional<MoreAppResponse> _moreAppResponse;
    // Game clock, in seconds, when the last start-up reply or failure came.
    float _initTime = 0;
};

}  // namespace Tovix::Module::Server
