/*
 * Sends the form posts of the maker's service and delivers each outcome through a callback. A
 * public request method builds a form, RequestToServer adds the base address and starts a routine,
 * and CWaitForResponse waits, parses and calls back with a record or null. Start-up and apps-page
 * replies are also stored in the manager, while review and log replies live only for the length of
 * the callback. Pictures take another path, through WebTextureCache. Configure has to run before
 * the first request, because the addresses come from the shared settings.
 */
#include "shell/server/ServerManager.h"

#include <cctype>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/net/Json.h"
#include "engine/net/WebRequest.h"
#include "engine/platform/device/Device.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "shell/utilities/WebTextureCache.h"

namespace Tovix::Module::Server {

using Engine::Action;
using Engine::Debug;
using Engine::Device;
using Engine::WebForm;
using Engine::WebRequest;

namespace {

// A function-local static is built on first use, so it is ready whenever Configure runs, and it
// belongs to no ServerManager instance.
ServerSettings& Settings() {
    static ServerSettings settings;
    return settings;
}

// The request paths begin with "/", so a slash left here would be doubled in the joined address.
// "host//" becomes "host", and "/" becomes an empty string.
std::string WithoutTrailingSlash(std::string address) {
    while (!address.empty() && address.back() == '/') address.pop_back();
    return address;
}

// Where the player was when an advertisement was shown or clicked, as the show and click logs send it.
void AddPlacement(WebForm& form, int32_t home, int32_t list, int32_t banner, int32_t popup) {
    form.AddField("home", home);
    form.AddField("list", list);
    form.AddField("banner", banner);
    form.AddField("popup", popup);
}

}  // namespace

void ServerManager::Configure(ServerSettings settings) {
    settings.developmentEndpoint = WithoutTrailingSlash(std::move(settings.developmentEndpoint));
    settings.productionEndpoint = WithoutTrailingSlash(std::move(settings.productionEndpoint));
    // Zero or a negative number can't act as a time limit here; both are replaced by the engine's
    // default.
    if (settings.requestTimeout <= 0) settings.requestTimeout = WebRequest::DEFAULT_TIMEOUT;
    Settings() = std::move(settings);
}

// Refers to the live object, so a reference kept by a caller shows the new values after a later
// Configure.
const ServerSettings& ServerManager::settings() { return Settings(); }

void ServerManager::Awake() { Engine::DontDestroyOnLoad(gameObject()); }

std::string ServerManager::PackageName() {
    return Device::isDebugBuild() ? std::string(DEBUG_PACKAGE_NAME) : Device::identifier();
}

std::string ServerManager::Language() {
    std::string name = Device::LanguageName(Device::systemLanguage());
    // The cast to unsigned char matters: std::tolower is undefined for negative values, which a
    // plain char can hold for non-ASCII bytes.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

std::string ServerManager::SERVER() {
    return Device::isDebugBuild() ? Settings().developmentEndpoint : Settings().productionEndpoint;
}

int64_t ServerManager::CurrentTimeMS() const {
    // Both levels are tested, since a stored reply may still lack data.
    if (!_initResponse || !_initResponse->data) {
        // Nothing on the launch road reads the clock before a good start-up reply; if something
        // does, the device clock is the least wrong answer.
        Debug::LogError("CurrentTimeMS read without a start-up reply; using the device clock");
        return Engine::Time::UnixMilliseconds();
    }
    // Single precision, as the maintenance test has always computed it.
    const float elapsedMs = (Engine::Time::time() - _initTime) * 1000.0f;
    // With a reply time of 1,700,000,000,000, _initTime 12.0 and a game clock of 15.5, elapsedMs
    // is 3500 and the result 1,700,000,003,500. Only the elapsed part goes through float; the sum
    // stays in int64_t, because at this size neighbouring floats are 131,072 ms apart.
    return _initResponse->data->time + static_cast<int64_t>(elapsedMs);
}

WebForm ServerManager::BaseForm() const {
    WebForm form;
    form.AddField("package_name", PackageName());
    form.AddField("os", Device::platform());
    form.AddField("language", Language());
    form.AddField("version", Device::version());
    form.AddField("code", VersionCode);
    return form;
}

// Not interchangeable with BaseForm: the package goes under "package" instead of "package_name",
// the language value goes under "country", and no version or code is sent.
WebForm ServerManager::LogBaseForm() const {
    WebForm form;
    form.AddField("package", PackageName());
    form.AddField("os", Device::platform());
    form.AddField("country", Language());
    return form;
}

// The parameters are taken by value because the routine outlives the call that started it;
// references could dangle once it suspends. Each path through the body invokes the callback
// exactly once.
template <class T>
Engine::Routine ServerManager::CWaitForResponse(std::string url, WebForm form, Action<T*> callback) {
    std::shared_ptr<WebRequest> request = WebRequest::Post(url, form);
    request->SetTimeout(Settings().requestTimeout);
    if (ShowLog) Debug::Log("<color=blue>Request :</color> url:" + url + "\n" + request->uploadText());
    // Suspends here until the request is over. The local shared_ptr keeps the request alive
    // meanwhile, and its result, error and text are read only afterwards.
    co_await request;

    if (request->result() != Engine::EWebResult::Success) {
        Debug::LogError("<color=red>Error :</color> " + request->error());
        callback.Invoke(nullptr);
        co_return;
    }
    if (ShowLog) Debug::Log("<color=green>Response :</color> " + request->text());
    std::string why;
    std::optional<T> reply = Engine::Json::Read<T>(request->text(), &why);
    if (!reply) {
        // A body that is not the record counts as a failed request: callers only know "nothing".
        Debug::LogError("<color=red>Error :</color> " + why);
        callback.Invoke(nullptr);
        co_return;
    }
    // The pointer refers to a local of this routine and dies with it, so a callback that needs the
    // record later must copy or move it out.
    callback.Invoke(&*reply);
}

// The base address is joined when the request is made, so a later Configure doesn't redirect one
// already started. These templates are defined in this source file, so requests for new reply
// types belong here as well.
template <class T>
void ServerManager::RequestToServer(std::string path, WebForm form, Action<T*> callback) {
    StartCoroutine(CWaitForResponse<T>(SERVER() + path, std::move(form), std::move(callback)));
}

template <class T>
void ServerManager::RequestToServer(std::string path, Action<T*> callback) {
    RequestToServer<T>(std::move(path), BaseForm(), std::move(callback));
}

// Wraps a callback taking a const pointer in the mutable form that CWaitForResponse expects. A
// null reply passes through unchanged, so the caller still learns of the failure.
template <class T>
Action<T*> ServerManager::PassOn(Action<const T*> callback) {
    return Action<T*>(this, [callback](T* reply) { callback.Invoke(reply); });
}

void ServerManager::InitRequest(Action<const InitResponse*> callback) {
    RequestToServer<InitResponse>(INIT_PATH, Action<InitResponse*>(this, [this, callback](InitResponse* reply) {
                                      // Stamped before the callback runs, so CurrentTimeMS already
                                      // works inside it.
                                      _initTime = Engine::Time::time();
                                      if (reply) {
                                          _initResponse = std::move(*reply);
                                      } else {
                                          // A failed repeat drops the earlier reply instead of
                                          // leaving an outdated one in place.
                                          _initResponse.reset();
                                      }
                                      // Points at the stored member, not the routine's local, so
                                      // it stays usable after the callback until another start-up
                                      // outcome replaces or clears the record.
                                      callback.Invoke(_initResponse ? &*_initResponse : nullptr);
                                  }));
}

// To walk the list, pass the last_key of one reply as lastKey of the next request, stopping when
// it is empty.
void ServerManager::MoreAppRequest(int32_t count, std::string lastKey, Action<const MoreAppResponse*> callback) {
    WebForm form = BaseForm();
    form.AddField("count", count);
    form.AddField("last_key", std::move(lastKey));
    RequestToServer<MoreAppResponse>(MORE_APP_PATH, std::move(form),
                                     Action<MoreAppResponse*>(this, [this, callback](MoreAppResponse* reply) {
                                         if (reply) {
                                             // Replaces the previous page rather than appending to
                                             // it; a caller building up the whole list must copy
                                             // the entries out before the next page arrives.
                                             _moreAppResponse = std::move(*reply);
                                         } else {
                                             _moreAppResponse.reset();
                                         }
                                         callback.Invoke(_moreAppResponse ? &*_moreAppResponse : nullptr);
                                     }));
}

void ServerManager::MoreAppRequest(int32_t count, Action<const MoreAppResponse*> callback) {
    MoreAppRequest(count, FIRST_PAGE_KEY, std::move(callback));
}

void ServerManager::ReviewRequest(int32_t rateCount, std::string text, Action<const ReviewResponse*> callback) {
    WebForm form = BaseForm();
    form.AddField("rate_count", rateCount);
    form.AddField("text", std::move(text));
    RequestToServer<ReviewResponse>(REVIEW_PATH, std::move(form), PassOn(std::move(callback)));
}

void ServerManager::LogShowRequest(int32_t home, int32_t list, int32_t banner, int32_t popup, std::string popupPackage,
                                   Action<const LogResponse*> callback) {
    WebForm form = LogBaseForm();
    AddPlacement(form, home, list, banner, popup);
    form.AddField("popup_package", std::move(popupPackage));
    RequestToServer<LogResponse>(LOG_SHOW_PATH, std::move(form), PassOn(std::move(callback)));
}

void ServerManager::LogClickRequest(int32_t home, int32_t list, int32_t banner, int32_t popup, std::string clickPackage,
                                    Action<const LogResponse*> callback) {
    WebForm form = LogBaseForm();
    AddPlacement(form, home, list, banner, popup);
    form.AddField("click_package", std::move(clickPackage));
    RequestToServer<LogResponse>(LOG_CLICK_PATH, std::move(form), PassOn(std::move(callback)));
}

void ServerManager::LogEventRequest(std::string eventName, std::string type, Action<const LogResponse*> callback) {
    WebForm form = LogBaseForm();
    form.AddField("event_name", std::move(eventName));
    form.AddField("type", std::move(type));
    RequestToServer<LogResponse>(LOG_EVENT_PATH, std::move(form), PassOn(std::move(callback)));
}

void ServerManager::DownloadTexture(std::string url, Action<std::shared_ptr<Engine::Texture2D>> downloadResult) {
    if (ShowLog) Debug::Log("<color=blue>GetTexture :</color> " + url);
    if (url.empty()) {
        // Runs the callback before DownloadTexture returns, unlike the path below, so callers must
        // be ready for an immediate answer.
        downloadResult.Invoke(nullptr);
        return;
    }
    // Adapts the cache's two-value answer to the caller's callback: usedCache serves the log line
    // alone, and just the texture is passed on.
    Action<bool, std::shared_ptr<Engine::Texture2D>> answered(
        this, [this, url, downloadResult](bool usedCache, std::shared_ptr<Engine::Texture2D> texture) {
            if (ShowLog) {
                Debug::Log(std::string("<color=green>") + (usedCache ? "Cache" : "Download") + " :</color> " + url);
            }
            downloadResult.Invoke(std::move(texture));
        });
    StartCoroutine(::WebTextureCache::Instance()->CGetTexture(url, std::move(answered)));
}

// The texture argument is ignored and acts only as a signal that the first attempt is over.
// GetSprite then looks the picture up by address, even when that attempt gave nothing.
void ServerManager::DownloadSprite(std::string url, Action<std::shared_ptr<Engine::Sprite>> downloadResult) {
    DownloadTexture(url, Action<std::shared_ptr<Engine::Texture2D>>(
                             this, [url, downloadResult](std::shared_ptr<Engine::Texture2D>) {
                                 ::WebTextureCache::Instance()->GetSprite(url, downloadResult);
                             }));
}

}  // namespace Tovix::Module::Server
