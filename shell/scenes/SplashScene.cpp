/*
 * Drives the start-up from the splash picture to the next scene. Two paths run side by side: a
 * minimum display time, and a chain that begins when the internet probe answers and goes through
 * the init request, the text bundle, the maintenance and version checks and the local pushes. Each
 * path sets its own flag and calls LoadNextScene, which acts only when both flags are set. A
 * failed step shows a popup that quits the application and ends the chain before its flag is set,
 * so the splash cannot move on.
 */
#include "shell/scenes/SplashScene.h"

#include <charconv>
#include <cstdio>
#include <utility>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Action.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/net/Json.h"
#include "engine/platform/device/Device.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "modules/localize/LocalizeResourceManager.h"
#include "modules/localize/bundleRequestError.h"
#include "modules/native/INativeMessageBridge.h"
#include "modules/native/NativeManager.h"
#include "shell/popup/PopupBase.h"
#include "shell/popup/PopupExtension.h"
#include "shell/popup/PopupManager.h"
#include "shell/scenes/LoadingBarData.h"
#include "shell/scenes/PrivacyPolicyScene.h"
#include "shell/server/InitResponse.h"
#include "shell/server/ServerManager.h"
#include "shell/utilities/CheckInternetConnect.h"

namespace Tovix::Module::CommonScene {

using Engine::Action;
using Engine::Debug;
using Localize::LocalizeResourceManager;
using Server::ServerManager;

namespace {

LocalizeResourceManager* Texts() { return LocalizeResourceManager::Instance(); }

// Pads with a zero and does not cut: 3 gives "03", 123 stays "123". The buffer holds any 32-bit
// int with its sign.
std::string TwoDigits(int value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d", value);
    return buffer;
}

}  // namespace

void SplashScene::Start() {
    _isStart = false;
    _isBundleLoading = false;

    ApplyLoadingBarColors();
    if (Engine::SpriteRenderer* renderer = bg.Get())
        renderer->sprite = Engine::Resources::Load<Engine::Sprite>(SPLASH_SPRITE_PATH);
    ServerManager::Instance()->ShowLog = Engine::Device::isDebugBuild();

    // The timer runs from Start and not from the probe's answer, so a slow connection uses up the
    // minimum time and adds no further wait.
    StartCoroutine(CMinimumTime());

    if (auto* probe = gameObject()->GetComponent<CheckInternetConnect>())
        probe->onInternetConnectChecked.AddListener(Action<>(this, &SplashScene::OnInternetConnectOk));
    else
        Debug::LogError("SplashScene: no CheckInternetConnect on " + gameObject()->name());
}

// Missing or unreadable colour data is logged and leaves the images as the scene has them. The
// slider is set up in every case, since the bundle progress is written to it as a value from 0 to
// 1.
void SplashScene::ApplyLoadingBarColors() {
    std::optional<LoadingBarData> colors;
    if (auto asset = Engine::Resources::Load<Engine::TextAsset>(LOADING_BAR_DATA_PATH)) {
        std::string error;
        colors = Engine::Json::Read<LoadingBarData>(asset->text, &error);
        if (!colors) Debug::LogError(std::string(LOADING_BAR_DATA_PATH) + ": " + error);
    } else {
        Debug::LogError(std::string(LOADING_BAR_DATA_PATH) + " is missing");
    }
    if (colors) {
        if (Engine::Image* back = loadingbarBack.Get()) back->color = colors->background.ToColor();
        if (Engine::Image* front = loadingbarFront.Get()) front->color = colors->bar.ToColor();
    }
    if (Engine::Slider* slider = loadingBar.Get()) {
        slider->minValue = 0;
        slider->maxValue = 1;
        slider->SetValue(0);
    }
}

void SplashScene::HideLoadingBar() {
    if (Engine::Image* back = loadingbarBack.Get()) back->gameObject()->SetActive(false);
    if (Engine::Image* front = loadingbarFront.Get()) front->gameObject()->SetActive(false);
}

// If the chain is already through when the time is up, this call loads the scene; otherwise it
// does nothing and the chain's own call does it later.
Engine::Routine SplashScene::CMinimumTime() {
    co_await Engine::WaitForSeconds(MINIMUM_SECONDS);
    _isStart = true;
    LoadNextScene();
}

void SplashScene::OnInternetConnectOk() {
    // The probe answers once; a second answer must not start a second chain.
    if (_chainRunning) return;
    // Set before the coroutine starts and not cleared afterwards, so one component runs the chain
    // at most once, even after a failure.
    _chainRunning = true;
    StartCoroutine(CStartUpChain());
}

Engine::Routine SplashScene::CStartUpChain() {
    // Cleared before the request goes out; clearing it afterwards could wipe an answer that came
    // at once and leave the wait below hanging.
    _initAnswered = false;
    ServerManager::Instance()->InitRequest(
        Action<const Server::InitResponse*>(this, [this](const Server::InitResponse*) { _initAnswered = true; }));
    co_await Engine::WaitUntil([this] { return _initAnswered; });

    const std::optional<Server::InitResponse>& reply = ServerManager::Instance()->initResponse();
    // A reply without its data cannot be checked or shown; it counts as a failed start-up.
    if (!reply || reply->success != "true" || !reply->data) {
        // Uses the default texts, because the text bundle has not been loaded at this point.
        ShowQuittingPopup(EQuitPopup::RPCException, Texts()->GetDefaultStringByKey("unknown_error"),
                          Texts()->GetDefaultStringByKey("confirm"));
        co_return;
    }

    // All three are reset before the load begins, for the same reason as _initAnswered: the
    // callback may come before the call returns.
    _bundleAnswered = false;
    _bundleSuccess = false;
    _bundleError.reset();
    Texts()->LoadBundleProcess(Action<float>(this,
                                             [this](float progress) {
                                                 if (Engine::Slider* slider = loadingBar.Get())
                                                     slider->SetValue(progress);
                                             }),
                               LocalizeResourceManager::ResultAction(
                                   this, [this](bool success, std::shared_ptr<Localize::bundleRequestError> error) {
                                       // The result and the error are stored first and the flag
                                       // last, because the flag is what the waiting coroutine goes
                                       // by.
                                       _bundleSuccess = success;
                                       _bundleError = std::move(error);
                                       _bundleAnswered = true;
                                   }));
    co_await Engine::WaitUntil([this] { return _bundleAnswered; });

    // The bar goes away on success and failure alike, so it does not stand behind an error popup.
    HideLoadingBar();
    if (!_bundleSuccess) {
        std::string message = _bundleError ? _bundleError->GetErrorStringOrEmpty() : std::string();
        // A record that knows no reason must still say something.
        if (message.empty()) message = Localize::bundleRequestError::GetDefaultError();
        _bundleError.reset();
        ShowQuittingPopup(EQuitPopup::RPCException, message, "confirm");
        co_return;
    }
    _bundleError.reset();

    // Has to come before the two checks below, whose popups take their texts through
    // GetStringByKey and not through the default lookup.
    Texts()->LoadTextDataFromBundle("mirafu_text");
    // The stored reply may have been replaced while the bundle loaded; read it again.
    const std::optional<Server::InitResponse>& init = ServerManager::Instance()->initResponse();
    if (!init || !init->data) {
        ShowQuittingPopup(EQuitPopup::RPCException, Texts()->GetDefaultStringByKey("unknown_error"),
                          Texts()->GetDefaultStringByKey("confirm"));
        co_return;
    }
    // Maintenance is checked first, so a player who is also due for an update sees only the
    // maintenance notice. Either check returns true after dealing with its popup, and the chain
    // stops with local pushes unset.
    if (IsMaintenance(*init)) co_return;
    if (IsForceUpdate(*init)) co_return;
    SetLocalPush(*init);

    // Despite its name, true means that the bundle is loaded and every check has passed.
    _isBundleLoading = true;
    LoadNextScene();
}

// True only when the flag is 1, the window is given and the server client's current time lies in
// it. The start belongs to the window and the end does not: with 1000 to 2000, a time of 1000 is
// inside and 2000 is outside.
bool SplashScene::IsMaintenance(const Server::InitResponse& initRes) {
    if (!initRes.data || !initRes.data->init) return false;
    const Server::Init& init = *initRes.data->init;
    if (init.maintenance != 1 || !init.maintenance_info) return false;
    const Server::MaintenanceInfo& window = *init.maintenance_info;
    const int64_t now = ServerManager::Instance()->CurrentTimeMS();
    if (!(window.start_date <= now && now < window.end_date)) return false;

    const Engine::LocalDateTime end = GetDateTimeByMilliseconds(window.end_date);
    // The text's placeholders are filled in the order year, month, day, hour, minute, all taken
    // from the end of the window.
    const std::string message =
        Engine::Format(Texts()->GetStringByKey("maintenance"), std::to_string(end.year), TwoDigits(end.month),
                       TwoDigits(end.day), TwoDigits(end.hour), TwoDigits(end.minute));
    ShowQuittingPopup(EQuitPopup::ServiceException, message, Texts()->GetStringByKey("confirm"));
    return true;
}

std::optional<std::array<int64_t, 4>> SplashScene::ParseVersion(const std::string& text) {
    std::array<int64_t, 4> parts{0, 0, 0, 0};
    size_t count = 0;
    size_t begin = 0;
    while (true) {
        const size_t dot = text.find('.', begin);
        const size_t end = dot == std::string::npos ? text.size() : dot;
        // Refuses a fifth number and an empty one, which covers an empty text, "1..2" and the
        // trailing dot of "1.2.".
        if (count == parts.size() || end == begin) return std::nullopt;
        int64_t value = 0;
        auto [ptr, ec] = std::from_chars(text.data() + begin, text.data() + end, value);
        // from_chars stops at the first character that is no digit, so for "3b" the pointer falls
        // short of the end and the text is refused. A number too large for 64 bits is reported
        // through ec.
        if (ec != std::errc() || ptr != text.data() + end || value < 0) return std::nullopt;
        parts[count++] = value;
        if (dot == std::string::npos) break;
        begin = dot + 1;
    }
    if (count < 2) return std::nullopt;
    return parts;
}

// An update is forced when either the version code or the version name is behind what the server
// asks for. The name is compared only if the code did not already decide.
bool SplashScene::IsForceUpdate(const Server::InitResponse& initRes) {
    if (!initRes.data || !initRes.data->init) return false;
    const Server::Init& init = *initRes.data->init;
    Native::INativeMessageBridge* bridge = Native::NativeManager::NativeBridge();
    // Without a bridge the code counts as 0, so any positive force_code then forces the update.
    const int versionCode = bridge ? bridge->GetVersionCode() : 0;
    bool forced = versionCode < init.force_code;
    if (!forced) {
        const auto app = ParseVersion(Engine::Device::version());
        const auto required = ParseVersion(init.force_version);
        // Arrays compare number by number from the left, so 1.9 is below 1.10, which a comparison
        // of the texts would get wrong. If either version cannot be read, the names force nothing.
        forced = app && required && *app < *required;
    }
    if (!forced) return false;

    // Copied for the handler, which runs when the button is pressed; by then the stored reply that
    // init refers to may have been replaced.
    const std::string storeLink = init.store_link;
    Popup::PopupBase* popup = Popup::PopupManager::Instance()->Extension()->CreateNotificationOrNull(
        Texts()->GetStringByKey("update_latest"), Texts()->GetStringByKey("confirm"),
        Popup::PopupAction(this,
                           [storeLink](Popup::PopupBase*) {
                               Debug::Log(STORE_LOG);
                               Engine::Device::OpenURL(storeLink);
                               Engine::Application::Quit();
                           }),
        -1, false);
    if (popup) popup->SetActiveExitButton(false);
    return true;
}

void SplashScene::SetLocalPush(const Server::InitResponse& initRes) {
    if (!initRes.data) return;
    Native::INativeMessageBridge* bridge = Native::NativeManager::NativeBridge();
    if (!bridge) return;
    for (const Server::LocalPush& push : initRes.data->localpush) {
        // An entry whose key is empty or "0" is passed over, and the rest are still registered.
        if (push.tbl_key.empty() || push.tbl_key == "0") continue;
        bridge->SetLocalPush(push.tbl_key, push.title, push.text, static_cast<float>(push.duration),
                             static_cast<float>(push.renew_time), false);
    }
}

Engine::LocalDateTime SplashScene::GetDateTimeByMilliseconds(int64_t milliSec) {
    return Engine::Time::ToLocal(milliSec);
}

// Called by both the timer and the chain. The first call finds one flag still false and returns;
// the second loads. If the chain ends after 1 second of a longer minimum time, the timer's call is
// the one that loads.
void SplashScene::LoadNextScene() {
    if (!_isStart || !_isBundleLoading) return;
    // The default of 0 sends an installation with no stored consent to the policy scene. Any other
    // value skips it.
    if (Engine::PlayerPrefs::GetInt(PrivacyPolicyScene::Id, 0) != 0) {
        Engine::SceneManager::LoadScene(nextScene);
        return;
    }
    // Overwritten so that the field names the scene that is really loaded.
    nextScene = PRIVACY_POLICY_SCENE;
    Engine::SceneManager::LoadScene(PRIVACY_POLICY_SCENE);
}

// The kind only selects which popup is created; the quit action is the same for both. The exit
// button is hidden, so the popup's own button is left as the way on, and that quits.
void SplashScene::ShowQuittingPopup(EQuitPopup kind, const std::string& message, const std::string& button) {
    Popup::PopupExtension* popups = Popup::PopupManager::Instance()->Extension();
    Popup::PopupAction quit(this, [](Popup::PopupBase*) { Engine::Application::Quit(); });
    Popup::PopupBase* popup = nullptr;
    switch (kind) {
        case EQuitPopup::RPCException:
            popup = popups->CreateRPCExceptionOrNull(message, button, std::move(quit), -1, false);
            break;
        case EQuitPopup::ServiceException:
            popup = popups->CreateServiceExceptionOrNull(message, button, std::move(quit), -1, false);
            break;
    }
    if (popup) popup->SetActiveExitButton(false);
}

// The compiler checks the member pointers but not the strings beside them, so renaming a member
// means changing its string by hand.
void SplashScene::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<SplashScene>("SplashScene")
        .Base<Engine::Behaviour>()
        .Field("bg", &SplashScene::bg)
        .Field("loadingBar", &SplashScene::loadingBar)
        .Field("loadingbarBack", &SplashScene::loadingbarBack)
        .Field("loadingbarFront", &SplashScene::loadingbarFront)
        .Field("nextScene", &SplashScene::nextScene)
        .Method("OnInternetConnectOk", &SplashScene::OnInternetConnectOk)
        .Method("LoadNextScene", &SplashScene::LoadNextScene);
}

}  // namespace Tovix::Module::CommonScene
