/*
 * Drives the home screen: it loads the scene's pictures, runs a chain of popups and handles the
 * play, setting and back buttons. The chain goes from ShowNotice through ShowAffiliate and
 * ShowTovixApp to InitReviewInduce; a step with nothing to show calls the next one directly. What
 * to show comes from the stored start-up reply, and what was already shown is remembered in
 * PlayerPrefs. A new step has to call its successor on every path, or the chain ends there.
 */
#include "shell/scenes/HomeScene.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/device/Device.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "modules/core/CustomUIButton.h"
#include "modules/localize/LocalizeResourceManager.h"
#include "modules/native/INativeMessageBridge.h"
#include "modules/native/NativeManager.h"
#include "shell/more_app/SideAds.h"
#include "shell/popup/PopupBase.h"
#include "shell/popup/PopupExtension.h"
#include "shell/popup/PopupManager.h"
#include "shell/popup/Toast.h"
#include "shell/server/ServerManager.h"

namespace Tovix::Module::CommonScene {

using Engine::Action;
using Engine::Debug;
using Engine::PlayerPrefs;
using Popup::PopupAction;
using Popup::PopupBase;
using Popup::PopupManager;
using Server::ServerManager;

namespace {

std::string L(const std::string& key) { return Localize::LocalizeResourceManager::Instance()->GetStringByKey(key); }

Popup::PopupExtension* Popups() { return PopupManager::Instance()->Extension(); }

// A stored decimal time; text that is not a number counts as the fallback, so a damaged setting
// never stops the chain.
int64_t StoredNumber(const std::string& key, int64_t fallback) {
    // The fallback is also the default for a missing key, so a key that was never written and a
    // damaged one give the same result.
    const std::string text = PlayerPrefs::GetString(key, std::to_string(fallback));
    int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character that does not fit, so the ptr test is what rejects
    // "12a"; empty text and values beyond 64 bits are caught by ec.
    return ec == std::errc() && ptr == end ? value : fallback;
}

// The start-up reply's `data`, or nothing when the reply or its data is missing.
const Server::InitData* StoredData() {
    const auto& reply = ServerManager::Instance()->initResponse();
    if (!reply || !reply->data) return nullptr;
    // Points into the stored reply instead of copying it, so the result is good only while that
    // reply stays in place.
    return &*reply->data;
}

// Its `init`, or nothing when that is missing too.
const Server::Init* StoredInit() {
    const Server::InitData* data = StoredData();
    return data && data->init ? &*data->init : nullptr;
}

}  // namespace

void HomeScene::EnsureResetRegistered() {
    // A local static is initialised once, so the reset is registered a single time however many
    // callers come through here. The reset clears _sReviewChecked, which lets InitReviewInduce
    // count and ask again.
    static const bool registered = [] {
        Engine::RegisterReset("shell.homescene", [] { _sReviewChecked = false; });
        return true;
    }();
    (void)registered;
}

void HomeScene::OnEnable() {
    if (Engine::Button* play = playButton.Get()) play->onClick.AddListener(Action<>(this, &HomeScene::OnButtonPlay));
    if (Engine::Button* setting = settingButton.Get())
        setting->onClick.AddListener(Action<>(this, &HomeScene::OnButtonSetting));
    if (Core::CustomUIButton* back = backButton.Get())
        back->onComplete.AddListener(Action<>(this, &HomeScene::OnButtonBack));
}

// Undoes OnEnable, so that disabling and enabling the scene does not leave two listeners on a
// button. RemoveAllListeners also drops listeners added by other code, which would have to add
// them again.
void HomeScene::OnDisable() {
    if (Engine::Button* play = playButton.Get()) {
        play->onClick.RemoveAllListeners();
        Engine::Tweens::Kill(play->GetInstanceID());
    }
    if (Engine::Button* setting = settingButton.Get()) setting->onClick.RemoveAllListeners();
    if (Core::CustomUIButton* back = backButton.Get()) back->onComplete.RemoveAllListeners();
}

void HomeScene::Start() {
    EnsureResetRegistered();

    if (Engine::SpriteRenderer* renderer = bg.Get())
        renderer->sprite = Engine::Resources::Load<Engine::Sprite>(HOME_BACK_PATH);
    if (Engine::Image* image = playImage.Get())
        image->sprite = Engine::Resources::Load<Engine::Sprite>(BUTTON_START_PATH);
    // The skeleton is set up again only when the load gave data; otherwise it keeps what it had.
    // The data goes in before Initialize.
    if (Engine::SkeletonAnimation* spine = bgSpine.Get()) {
        if (auto data = Engine::Resources::Load<Engine::SkeletonData>(HOME_SKELETON_PATH)) {
            spine->SetSkeletonData(std::move(data));
            spine->Initialize(true);
        }
    }

    // The chain below does not wait for the request this may start. With no stored reply,
    // ShowNotice, ShowAffiliate and ShowTovixApp each find nothing and pass on to
    // InitReviewInduce.
    InitSideAds(true);
    ShowNotice();
    ServerManager::Instance()->LogShowRequest(1, 0, 0, 0, "");

    if (Engine::Button* play = playButton.Get()) {
        // Loops of -1 give the pulse no end of its own. The button's instance id is the handle by
        // which OnDisable kills it, so both places have to use the same id.
        Engine::Tweens::Scale(play->transform(), 0.9f, BUTTON_LOOP_INTERVAL)
            .SetEase(Engine::EEase::Linear)
            .SetLoops(-1, Engine::ELoopType::Yoyo)
            .SetId(play->GetInstanceID());
    }
}

// Sets up the side panel from the stored reply, or hides it and asks the server once more when
// there is no data. The flag is true from Start and false from the request's callback, which keeps
// a failing request from repeating without end.
void HomeScene::InitSideAds(bool retryWhenMissing) {
    MoreApp::SideAds* panel = sideAds.Get();
    if (const Server::InitData* data = StoredData()) {
        // Data without these settings leaves the panel as it is: neither filled nor hidden, and no
        // new request.
        if (!data->init || !data->init->use_mores) return;
        const Server::UseMores& useMores = *data->init->use_mores;
        // One non-zero switch is enough to fill the panel; it is hidden only when all three are 0.
        if (useMores.youtube != 0 || useMores.home_apps != 0 || useMores.more_apps != 0) {
            if (panel) panel->Init(useMores, data->youtube ? &*data->youtube : nullptr, data->apps);
        } else {
            Debug::Log("홈화면 좌측 토빅스광고 비활성화");
            if (panel) panel->gameObject()->SetActive(false);
        }
        return;
    }
    if (panel) panel->gameObject()->SetActive(false);
    if (!retryWhenMissing) return;
    ServerManager* server = ServerManager::Instance();
    server->ShowLog = true;
    // The callback ignores its argument and goes back through StoredData, so the first and second
    // passes share the same path.
    server->InitRequest(
        Action<const Server::InitResponse*>(this, [this](const Server::InitResponse*) { InitSideAds(false); }));
}

// ---- the popup chain ----

void HomeScene::ShowNotice() {
    const Server::Init* init = StoredInit();
    if (!init || !init->notice_info) {
        ShowAffiliate();
        return;
    }
    const Server::NoticeInfo& notice = *init->notice_info;
    const int64_t now = Engine::Time::UnixMilliseconds();
    // Both times are in milliseconds, so the interval is too: 86400000 means a day. A missing key
    // counts as 0, which makes the elapsed time the whole Unix time and lets a first notice
    // through.
    const int64_t elapsed = now - StoredNumber(NOTICE_TIME_KEY, 0);
    if (elapsed <= notice.interval || notice.tbl_key.empty()) {
        ShowAffiliate();
        return;
    }
    // Written before the popup is created, so the interval starts now even if creation returns
    // null.
    PlayerPrefs::SetString(NOTICE_TIME_KEY, std::to_string(now));
    PopupBase* popup = Popups()->CreateNotificationOrNull(notice.text, L("confirm"),
                                                          PopupAction(this,
                                                                      [this](PopupBase*) {
                                                                          PopupManager::Instance()->DestroyPopup();
                                                                          ShowAffiliate();
                                                                      }),
                                                          -1, false);
    if (!popup) {
        ShowAffiliate();
        return;
    }
    // The confirm action is what calls ShowAffiliate, so the exit button, which has no part in the
    // chain here, is switched off.
    popup->SetActiveExitButton(false);
}

// Collects the events that are due and starts the coroutine that shows them one by one. An event
// is due when its fix_date differs from the stored one, or when more than its interval has passed
// since it was last shown.
void HomeScene::ShowAffiliate() {
    _dueEvents.clear();
    if (const Server::Init* init = StoredInit()) {
        const int64_t now = Engine::Time::UnixMilliseconds();
        for (const Server::AffiliateEvent& event : init->event_info) {
            const std::string resetKey = AFFILIATE_RESET_TIME_KEY + event.tbl_key;
            const std::string lastKey = AFFILIATE_LAST_SHOW_TIME + event.tbl_key;
            const std::string fixDate = std::to_string(event.fix_date);
            // The default "-1" makes an event seen for the first time count as changed, unless its
            // fix_date is itself -1. The last-shown time is dropped along with the old date.
            if (fixDate != PlayerPrefs::GetString(resetKey, "-1")) {
                PlayerPrefs::DeleteKey(lastKey);
                PlayerPrefs::SetString(resetKey, fixDate);
                _dueEvents.push_back(event);
                continue;
            }
            // The fallback here is now, not 0, so a missing or damaged time gives an elapsed time
            // of 0 and the event does not come up on that account.
            if (now - StoredNumber(lastKey, now) > event.interval) _dueEvents.push_back(event);
        }
    }
    if (_dueEvents.empty()) {
        ShowTovixApp();
        return;
    }
    StartCoroutine(CShowAffiliates());
}

Engine::Routine HomeScene::CShowAffiliates() {
    for (size_t i = 0; i < _dueEvents.size(); ++i) {
        // A copy, because the coroutine gives up control twice below and a reference into
        // _dueEvents would not survive a change to the list.
        const Server::AffiliateEvent event = _dueEvents[i];
        _affiliateSprite.reset();
        // Cleared before the request: the wait below must not see the previous event's flag, nor
        // lose an answer that comes at once.
        _affiliateSpriteArrived = false;
        PlayerPrefs::SetString(AFFILIATE_LAST_SHOW_TIME + event.tbl_key,
                               std::to_string(Engine::Time::UnixMilliseconds()));
        ServerManager::Instance()->DownloadSprite(
            event.img_url,
            Action<std::shared_ptr<Engine::Sprite>>(this, [this](std::shared_ptr<Engine::Sprite> sprite) {
                _affiliateSprite = std::move(sprite);
                _affiliateSpriteArrived = true;
            }));
        // Waits on the flag and not on the sprite, so a null sprite also counts as an answer.
        auto arrived = Engine::WaitUntil([this] { return _affiliateSpriteArrived; });
        co_await arrived;

        ServerManager::Instance()->LogEventRequest(event.event_name, "show");
        const std::string link = event.event_link;
        const std::string name = event.event_name;
        // The link and name are captured by value, as the button can be pressed long after this
        // line has run.
        _affiliatePopup = Popups()->CreateAffiliateOrNull(_affiliateSprite, event.btn_text,
                                                          PopupAction::Unowned([link, name](PopupBase*) {
                                                              Engine::Device::OpenURL(link);
                                                              PopupManager::Instance()->DestroyPopup();
                                                              ServerManager::Instance()->LogEventRequest(name, "click");
                                                          }),
                                                          -1, false);
        _affiliateSprite.reset();
        // Holds back the next event until this popup is gone. If none was created the reference is
        // empty and the wait ends at once.
        auto closed = Engine::WaitUntil([this] { return !_affiliatePopup; });
        co_await closed;
    }
    _dueEvents.clear();
    ShowTovixApp();
}

std::vector<Server::Popup> HomeScene::GetValidTovixAppPopupList() const {
    std::vector<Server::Popup> list;
    const Server::InitData* data = StoredData();
    if (!data) return list;
    const std::string own = ServerManager::PackageName();
    // Entries without a package name, and the one for this app itself, are left out.
    for (const Server::Popup& entry : data->popup)
        if (!entry.package_name.empty() && entry.package_name != own) list.push_back(entry);
    return list;
}

// Picks the next entry in view_order and stores the following position, so the popups take turns.
// The filtered list must not be empty, which ShowTovixApp checks before the call. The stable sort
// keeps the server's order for equal view_order values.
Server::Popup HomeScene::GetProperPopupInfo() {
    std::vector<Server::Popup> list = GetValidTovixAppPopupList();
    std::stable_sort(list.begin(), list.end(),
                     [](const Server::Popup& a, const Server::Popup& b) { return a.view_order < b.view_order; });
    int index = PlayerPrefs::GetInt(TOVIX_POPUP_SHOW_IDX_KEY, 0);
    // With three entries, a stored 2 shows the last one and stores 3; the next call finds 3 out of
    // range and starts again at 0. This also covers a list that has become shorter.
    if (index < 0 || index >= static_cast<int>(list.size())) index = 0;
    PlayerPrefs::SetInt(TOVIX_POPUP_SHOW_IDX_KEY, index + 1);
    return list[static_cast<size_t>(index)];
}

void HomeScene::ShowTovixApp() {
    const Server::Init* init = StoredInit();
    if (!init) {
        InitReviewInduce();
        return;
    }
    const std::vector<Server::Popup> list = GetValidTovixAppPopupList();
    if (!list.empty()) {
        // Only the first entry, in the server's order, carries the date that counts. A new date
        // clears the shown mark and the position, so the turn starts over from the lowest
        // view_order.
        const std::string fixDate = std::to_string(list.front().fix_date);
        if (fixDate != PlayerPrefs::GetString(POPUP_RESET_TIME_KEY, "-1")) {
            PlayerPrefs::DeleteKey(POPUP_APPEAR_KEY);
            PlayerPrefs::DeleteKey(TOVIX_POPUP_SHOW_IDX_KEY);
            PlayerPrefs::SetString(POPUP_RESET_TIME_KEY, fixDate);
        }
    }
    // One popup for each value of reset_popup: after a show with 7 the stored "7" blocks further
    // ones until the server sends another number.
    const bool newCycle = std::to_string(init->reset_popup) != PlayerPrefs::GetString(POPUP_APPEAR_KEY, "-1");
    if (init->use_popup == 1 && newCycle && !list.empty()) {
        ShowTovixAppPopup(GetProperPopupInfo(), init->reset_popup);
        return;
    }
    InitReviewInduce();
}

void HomeScene::ShowTovixAppPopup(Server::Popup info, int64_t resetPopup) {
    Debug::Log(Engine::Format("{0} >> PopUp PackageName : {1} , Img URL : {2} , PopupTitle : {3}",
                              gameObject()->name() + " (Tovix.Module.CommonScene.HomeScene)", info.package_name,
                              info.img_url, info.img_text));
    Debug::Log(">>>> Show PopUp ResetTime : " + std::to_string(resetPopup));
    // Marked as shown before the picture is requested, so the cycle is used up even if the popup
    // is never created.
    PlayerPrefs::SetString(POPUP_APPEAR_KEY, std::to_string(resetPopup));
    ServerManager::Instance()->DownloadSprite(
        info.img_url,
        Action<std::shared_ptr<Engine::Sprite>>(this, [this, info](std::shared_ptr<Engine::Sprite> sprite) {
            // Leaving for the game while the picture was on its way ends the chain.
            if (_isMovingToNextScene) return;
            ServerManager::Instance()->LogShowRequest(0, 0, 0, 1, info.package_name);
            const std::string package = info.package_name;
            PopupBase* popup = Popups()->CreateAdvertisementOrNull(
                std::move(sprite), info.img_text, L("goto_store"), PopupAction::Unowned([package](PopupBase*) {
                    Native::NativeManager::NativeBridge()->ShowAppPage(package);
                    PopupManager::Instance()->DestroyPopup();
                    ServerManager::Instance()->LogClickRequest(0, 0, 0, 1, package);
                }),
                -1, false);
            if (!popup) {
                InitReviewInduce();
                return;
            }
            // The chain goes on from the popup's destruction and not from its button, so it does
            // not depend on the store button being pressed.
            popup->onDestroyed.AddListener(Action<>(this, [this] { InitReviewInduce(); }));
        }));
}

// ---- rating ----

void HomeScene::InitReviewInduce() {
    EnsureResetRegistered();
    // Stops before the count is touched, so it rises at most once between resets and no longer
    // once a review is marked as sent.
    if (PlayerPrefs::GetInt(REVIEW_SENT_KEY, 0) == 1 || _sReviewChecked) return;
    _sReviewChecked = true;
    const int count = PlayerPrefs::GetInt(REVIEW_COUNT_KEY, 1);
    // The count starts at 1 and rises by one each time, so the question comes at 3, 6, 9, 12 and
    // 15 and not after that.
    if (count <= 15 && count % 3 == 0) ShowReviewStarPopup({});
    PlayerPrefs::SetInt(REVIEW_COUNT_KEY, count + 1);
}

void HomeScene::ShowReviewStarPopup(Action<> onSend) {
    // The popup reports a star index from 0, and OnReviewStar expects a number of stars: index 4
    // becomes 5.
    Popups()->CreateReviewStarOrNull(
        L("app_score"), Action<int>(this, [this, onSend](int index) { OnReviewStar(index + 1, onSend); }), 0, false);
}

// Splits on the rating: 4 or 5 stars mark the review as sent and open the store link, while 3 or
// fewer lead to a text popup, unless the last accepted review is too recent.
void HomeScene::OnReviewStar(int stars, Action<> onSend) {
    if (stars > 3) {
        PlayerPrefs::SetInt(REVIEW_SENT_KEY, 1);
        if (const Server::Init* init = StoredInit()) Engine::Device::OpenURL(init->store_link);
        PopupManager::Instance()->DestroyPopup();
        return;
    }
    // Counted in seconds, unlike the popup times above, which are in milliseconds; REVIEW_TIME_KEY
    // and REVIEW_INTERVAL_SEC have to stay in the same unit.
    const int64_t sinceReview = Engine::Time::UnixSeconds() - StoredNumber(REVIEW_TIME_KEY, 0);
    if (sinceReview < REVIEW_INTERVAL_SEC) {
        ShowToast("review_interval");
        PopupManager::Instance()->DestroyPopup();
        return;
    }
    Popups()->CreateReviewInputOrNull(
        L("get_view"), L("send"), L("write"),
        PopupAction(this,
                    [this, stars, onSend](PopupBase* popup) {
                        const std::string text = popup ? popup->inputedText : std::string();
                        // An empty text closes the popup without a request, and onSend is not run
                        // in that case. Otherwise the popup closes at once and the reply is
                        // handled later.
                        if (!text.empty()) {
                            ServerManager::Instance()->ReviewRequest(
                                stars, text,
                                Action<const Server::ReviewResponse*>(
                                    this, [this, onSend](const Server::ReviewResponse* reply) {
                                        OnReviewAnswered(reply, onSend);
                                    }));
                        }
                        PopupManager::Instance()->DestroyPopup();
                    }),
        0, false);
}

void HomeScene::OnReviewAnswered(const Server::ReviewResponse* reply, Action<> onSend) {
    if (reply) Debug::Log(reply->success + " " + reply->data);
    // Only a reply that says so counts as sent; anything else leaves the request to come back.
    if (reply && reply->success == "true") {
        ShowToast("thank_review");
        PlayerPrefs::SetInt(REVIEW_SENT_KEY, 1);
        // Starts the interval that OnReviewStar checks; a failed review leaves the old time, so
        // the user can try again without waiting.
        PlayerPrefs::SetString(REVIEW_TIME_KEY, std::to_string(Engine::Time::UnixSeconds()));
    } else {
        ShowToast("review_error");
    }
    // Runs for a failed reply as well as for an accepted one.
    onSend.Invoke();
}

void HomeScene::ShowToast(const std::string& key) {
    Popup::Toast* toast = PopupManager::Instance()->CreateToast();
    if (!toast) return;
    toast->Build();
    toast->Show(L(key));
}

// ---- controls ----

void HomeScene::OnButtonSetting() {
    _settingPopup = Popups()->CreateSettingOrNull(
        L("review"), L("privacypolicy"),
        PopupAction(this,
                    [this](PopupBase*) {
                        // The action passed on here is run by OnReviewAnswered once the reply is
                        // in, after the toast has been requested.
                        ShowReviewStarPopup(Action<>(this, [] { PopupManager::Instance()->DestroyPopup(); }));
                    }),
        PopupAction(this,
                    [](PopupBase*) {
                        // Looked up at the press and not when the popup is made, so a reply that
                        // arrives in between is used.
                        const Server::InitData* data = StoredData();
                        if (!data || data->privacy_url.empty()) {
                            Debug::LogWarning("No privacy policy address without a start-up reply");
                            return;
                        }
                        Native::NativeManager::NativeBridge()->OpenWebView(data->privacy_url);
                    }),
        0, true);
}

void HomeScene::OnButtonBack() {
    Debug::Log("OnButtonBack");
    Popups()->CreateAppExitOrNull(L("exit_app"), L("confirm"), PopupAction(this, [this](PopupBase*) { Quit(); }), -1,
                                  false);
}

void HomeScene::OnButtonPlay() {
    // Set before the load, because the picture callback in ShowTovixAppPopup reads it to decide
    // whether to open a popup.
    _isMovingToNextScene = true;
    Engine::SceneManager::LoadScene(nextSceneName);
}

void HomeScene::Quit() { Engine::Application::Quit(); }

void HomeScene::RegisterType(Engine::TypeRegistry& registry) {
    // Registering the type also registers the reset, so it is in place before a HomeScene has
    // started.
    EnsureResetRegistered();
    registry.Register<HomeScene>("HomeScene")
        .Base<Engine::Behaviour>()
        .Field("bg", &HomeScene::bg)
        .Field("bgSpine", &HomeScene::bgSpine)
        .Field("playImage", &HomeScene::playImage)
        .Field("playButton", &HomeScene::playButton)
        .Field("settingButton", &HomeScene::settingButton)
        .Field("backButton", &HomeScene::backButton)
        .Field("sideAds", &HomeScene::sideAds)
        .Field("nextSceneName", &HomeScene::nextSceneName)
        .Method("OnButtonPlay", &HomeScene::OnButtonPlay)
        .Method("OnButtonSetting", &HomeScene::OnButtonSetting)
        .Method("OnButtonBack", &HomeScene::OnButtonBack)
        .Method("Quit", &HomeScene::Quit);
}

}  // namespace Tovix::Module::CommonScene
