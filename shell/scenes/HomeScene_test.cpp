#include "shell/scenes/HomeScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/assets/AssetChecker.h"
#include "engine/assets/Assets.h"
#include "engine/content/Content.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/net/Net.h"
#include "engine/platform/device/Device.h"
#include "engine/platform/headless/HeadlessInput.h"
#include "engine/render/RenderModule.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonSystem.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIModule.h"
#include "hub/intro/IntroTypes.h"
#include "modules/core/CustomUIButton.h"
#include "modules/localize/LocalizeResourceManager.h"
#include "modules/localize/LocalizeTypes.h"
#include "modules/sound/SoundTypes.h"
#include "shell/more_app/MoreAppPage.h"
#include "shell/more_app/MoreAppTypes.h"
#include "shell/more_app/SideAds.h"
#include "shell/popup/Advertisement.h"
#include "shell/popup/Affiliate.h"
#include "shell/popup/PopupManager.h"
#include "shell/popup/PopupTypes.h"
#include "shell/popup/ReviewInput.h"
#include "shell/popup/ReviewStar.h"
#include "shell/popup/Setting.h"
#include "shell/popup/SimpleOneButton.h"
#include "shell/popup/Toast.h"
#include "shell/scenes/HomeSceneTypes.h"
#include "shell/scenes/ScenesTest.h"
#include "shell/server/ServerManager.h"
#include "shell/server/ServiceTest.h"

namespace Tovix::Module::CommonScene {
namespace {

using Engine::PlayerPrefs;
using Popup::PopupBase;
using Popup::PopupManager;
using Server::ServerManager;
using Server::Testing::EditedData;
using Server::Testing::Standin;

constexpr int64_t T0 = 1'800'000'000'000;  // a fixed device clock, Unix ms
// 24 * 3600 * 1000 ms. The interval cases step one second to either side of it.
constexpr int64_t DAY_MS = 86'400'000;

// Fixture for one launch of the app: SetUp prepares types, clock and texts, Enter and Leave make
// up one visit, and RunChain answers the popups between them.
class HomeSceneTest : public Testing::ScenesTest {
protected:
    // The types are registered here, before a test loads its first scene, since loading builds the
    // scene's components from the registry.
    void SetUp() override {
        ScenesTest::SetUp();
        InstallSceneModules(HOSPITAL_ASSETS_DIR);
        Engine::InstallSkeletons();
        auto& registry = Engine::TypeRegistry::Instance();
        Popup::RegisterPopupTypes(registry);
        MoreApp::RegisterMoreAppTypes(registry);
        Localize::RegisterLocalizeTypes(registry);
        RegisterHomeSceneTypes(registry);
        // The home's sound; the intro its play button leads to is a scene of the hub's, stood in
        // for here.
        Tovix::Module::Sound::RegisterSoundTypes(registry);
        RegisterIntroTypes(registry);
        // Leave goes to this scene too, so it also serves as the place between two visits to home.
        Engine::SceneManager::RegisterScene("04.Intro", [] { Engine::GameObject::Create("IntroStandIn"); });
        // Due times are worked out from the wall clock, so a set clock gives the same result on
        // whatever day the tests run.
        Engine::Time::SetVirtualWallClock(T0);
        auto* texts = Localize::LocalizeResourceManager::Instance();
        // The tests compare the words on screen, so a failed text load ends the set-up here
        // instead of showing up later as wrong titles.
        ASSERT_TRUE(texts->LoadStreamingAssetDefault());
        texts->LoadTextDataFromBundle("mirafu_text");
    }

    // Returns null when the scene has no HomeScene object or component. A failed load is recorded
    // without stopping, so callers assert the result before using it. After the two frames a
    // notice that is due is already in front.
    HomeScene* Enter() {
        EXPECT_TRUE(Engine::SceneManager::LoadSceneNow("3.Home"));
        StepFrames(2);
        Engine::GameObject* home = Engine::GameObject::Find("HomeScene");
        return home ? home->GetComponent<HomeScene>() : nullptr;
    }

    // Leaves home with every popup closed, as a player going into the game and back would.
    void Leave() {
        while (Manager()->ActiveCount() > 0) Manager()->DestroyPopup();
        // With home unloaded, the next Enter builds a new HomeScene and so runs the chain from its
        // first step.
        Engine::SceneManager::LoadSceneNow("04.Intro");
        StepFrames(2);
    }

    static PopupManager* Manager() { return PopupManager::Instance(); }
    static PopupBase* Top() { return Manager()->Top(); }
    // Null when no popup is up as well as when the front one is of another type, because
    // dynamic_cast passes a null pointer through.
    template <class T>
    static T* TopAs() {
        return dynamic_cast<T*>(Top());
    }

    // The kind of popup in front, "" when none.
    static std::string TopKind() {
        // A popup of a type not listed gives "other" rather than "", so an unexpected popup cannot
        // pass for an empty screen.
        PopupBase* top = Top();
        if (!top) return "";
        if (dynamic_cast<Popup::Affiliate*>(top)) return "affiliate";
        if (dynamic_cast<Popup::Advertisement*>(top)) return "promotion";
        if (dynamic_cast<Popup::ReviewStar*>(top)) return "stars";
        if (dynamic_cast<Popup::ReviewInput*>(top)) return "input";
        if (dynamic_cast<Popup::Scripts::Types::Setting*>(top)) return "setting";
        if (dynamic_cast<Popup::Scripts::Types::SimpleOneButton*>(top)) return "simple";
        return "other";
    }

    // Each popup of the chain in turn, answered with its main button, until the chain stops or a
    // star popup asks for a rating; the kinds seen and the promotions' titles.
    std::vector<std::string> RunChain(std::vector<std::string>* promotions = nullptr) {
        std::vector<std::string> seen;
        // At most ten popups are answered, so a popup that came back after each close would end in
        // a wrong list and not in an endless loop. The usual way out is a wait that runs its limit
        // with nothing in front.
        for (int guard = 0; guard < 10; ++guard) {
            if (!StepUntil([] { return Top() != nullptr; }, 120)) break;
            const std::string kind = TopKind();
            // The kind is stored before the stop below, so a rating appears as the last entry. The
            // star popup is left open, and Leave closes it.
            seen.push_back(kind);
            if (kind == "stars" || kind == "other") break;
            // Stays null for the kinds with no case below, "input" and "setting"; the run then
            // ends with that kind as its last entry.
            Core::CustomUIButton* button = nullptr;
            if (auto* simple = TopAs<Popup::Scripts::Types::SimpleOneButton>()) button = simple->confirmButton.Get();
            if (auto* affiliate = TopAs<Popup::Affiliate>()) button = affiliate->confirmButton.Get();
            if (auto* promotion = TopAs<Popup::Advertisement>()) {
                button = promotion->confirmButton.Get();
                // The title is read before the button is pressed, while the popup is still there.
                // The list is appended to and not cleared, so one list can gather the titles of
                // several visits.
                if (promotions) promotions->push_back(promotion->titleText->text);
            }
            if (!button) break;
            // Completes the button directly instead of tapping the screen, so no settling time is
            // needed between popups.
            button->OnComplete();
            StepFrames(1);
        }
        return seen;
    }

    // Lets 1.1 seconds pass between a popup's appearance and a tap on it, and between two presses
    // in a row.
    void Settle() { StepSeconds(1.1); }

    // Texts of the toasts on screen, in child order; empty when there is no toast root yet. Toasts
    // are not part of ActiveCount, so a test can expect a count of 0 while one is showing.
    std::vector<std::string> ToastTexts() const {
        std::vector<std::string> out;
        Engine::Transform* root = Manager()->toastRoot();
        for (int i = 0; root && i < root->childCount(); ++i)
            if (auto* toast = root->GetChild(i)->gameObject()->GetComponent<Popup::Toast>())
                if (toast->msgText()) out.push_back(toast->msgText()->text);
        return out;
    }
};

// No reply is fetched here, so the scene starts without its service. Errors carrying the service's
// red mark are accepted for that reason, while a single warning fails the test.
TEST_F(HomeSceneTest, FirstFrameShowsItsPicturesSkeletonAndPulsingPlayButton) {
    HomeScene* home = Enter();
    ASSERT_NE(home, nullptr);
    EXPECT_NE(home->bg->sprite, nullptr);
    EXPECT_NE(home->playImage->sprite, nullptr);
    ASSERT_TRUE(home->bgSpine->valid());
    ASSERT_NE(home->bgSpine->state().GetCurrent(0), nullptr);
    EXPECT_EQ(home->bgSpine->state().GetCurrent(0)->animationName(), "idle");
    EXPECT_TRUE(home->bgSpine->state().GetCurrent(0)->loop);
    EXPECT_EQ(CountLogged(Engine::ELogType::Warning), 0);
    // The pulse is registered under the button's instance ID, which is how it can be asked for
    // here.
    const int id = home->playButton->GetInstanceID();
    EXPECT_TRUE(Engine::Tweens::IsTweening(id));
    // One interval of 1.6 s takes the scale from 1.0 down to 0.9, and the next takes it back to
    // 1.0. Enter has already stepped two frames, so the readings may lie a little off the turning
    // points; the tolerance of 0.01 leaves room for that.
    StepSeconds(HomeScene::BUTTON_LOOP_INTERVAL);
    EXPECT_NEAR(home->playButton->transform()->localScale().x, 0.9f, 0.01f);
    StepSeconds(HomeScene::BUTTON_LOOP_INTERVAL);
    EXPECT_NEAR(home->playButton->transform()->localScale().x, 1.0f, 0.01f) << "yoyo back";
    for (const std::string& error : Errors())
        EXPECT_NE(error.find("<color=red>Error :</color>"), std::string::npos) << "only the absent service: " << error;
}

// The intro the play button leads to is the hub's, checked with the hub's types by its own tests.
TEST_F(HomeSceneTest, HomeSceneReadsWithoutFaults) {
    // The check reads the whole asset folder, and the filter below keeps the faults that name Home
    // or CommonScene. The kept faults are joined into the failure message, so one run lists them
    // together.
    const Engine::AssetCheckReport report = Engine::CheckAssets(HOSPITAL_ASSETS_DIR);
    std::string faults;
    for (const std::string& fault : report.faults)
        if (fault.find("Home") != std::string::npos || fault.find("CommonScene") != std::string::npos)
            faults += fault + "\n";
    EXPECT_TRUE(faults.empty()) << faults;
}

TEST_F(HomeSceneTest, ChainShowsNoticeEventsPromotionThenRatingEachAfterTheOneBeforeCloses) {
    // A stored count of 3 makes this the third launch, on which the rating is due; without it the
    // chain would end at the promotion.
    PlayerPrefs::SetInt("review_count", 3);
    Standin standin;
    FetchInit(standin);
    HomeScene* home = Enter();
    ASSERT_NE(home, nullptr);

    ASSERT_NE(home->sideAds.Get(), nullptr);
    EXPECT_TRUE(home->sideAds->gameObject()->activeSelf()) << "the panel shows the maker's apps";
    ASSERT_NE(home->sideAds->moreAppPage.Get(), nullptr) << "the panel opens the scene's apps page";
    EXPECT_FALSE(home->sideAds->moreAppPage->gameObject()->activeSelf());

    // Notice first, alone, and its time stored.
    ASSERT_EQ(TopKind(), "simple");
    auto* notice = TopAs<Popup::Scripts::Types::SimpleOneButton>();
    EXPECT_EQ(notice->titleText->text, "Welcome to the hospital! New little patients are waiting for you.");
    EXPECT_EQ(notice->confirmText->text, "OK");
    EXPECT_FALSE(notice->exitButton->gameObject()->activeSelf());
    // The fallback "0" lets a missing key fail the lower bound below, where an empty string would
    // make stoll throw. The time lies between the set clock and the present one because the clock
    // can move on while frames are stepped.
    const int64_t noticeTime = std::stoll(PlayerPrefs::GetString("notice_time", "0"));
    EXPECT_GE(noticeTime, T0);
    EXPECT_LE(noticeTime, Engine::Time::UnixMilliseconds());
    StepSeconds(3);
    EXPECT_EQ(Manager()->ActiveCount(), 1) << "the events wait for the notice";
    // Not even the log of a shown event has gone out: the event step has not begun while the
    // notice is open.
    EXPECT_EQ(standin.CountRequests(ServerManager::LOG_EVENT_PATH), 0);

    Settle();
    Tap(notice->confirmButton.Get());
    // Waits instead of counting frames, since the event's picture has to come over the network
    // before the popup opens.
    ASSERT_TRUE(StepUntil([] { return TopKind() == "affiliate"; }));
    EXPECT_EQ(Manager()->ActiveCount(), 1);
    auto* event = TopAs<Popup::Affiliate>();
    EXPECT_EQ(event->confirmText->text, "Have a look");
    EXPECT_NE(event->affiliateImage->sprite, nullptr) << "its picture came";
    // Both keys end in the event's tbl_key, so each event keeps its own record. The second holds
    // the fix_date that was shown, here 1, and a later reply with another value makes the event
    // due again.
    EXPECT_TRUE(PlayerPrefs::HasKey("affilate_last_show_time_event-1"));
    EXPECT_EQ(PlayerPrefs::GetString("affilate_reset_time_key_event-1"), "1");
    StepSeconds(2);
    EXPECT_EQ(Manager()->ActiveCount(), 1) << "the promotion waits for the event";

    Settle();
    Tap(event->confirmButton.Get());
    ASSERT_TRUE(StepUntil([] { return TopKind() == "promotion"; }));
    // The link opens on the way from one popup to the next: confirming the event both follows its
    // link and lets the chain go on.
    EXPECT_TRUE(Opened("/pages/event.html"));
    auto* promotion = TopAs<Popup::Advertisement>();
    EXPECT_EQ(promotion->titleText->text, "Come and visit the Dentist!");
    EXPECT_EQ(promotion->confirmText->text, "Go to the store");
    EXPECT_TRUE(Logged(">>>> Show PopUp ResetTime : 1"));
    EXPECT_TRUE(LoggedContaining(" >> PopUp PackageName : com.tovix.dentist , Img URL : "));
    StepSeconds(2);
    EXPECT_EQ(TopKind(), "promotion") << "the rating waits for the promotion";

    Settle();
    Tap(promotion->confirmButton.Get());
    ASSERT_TRUE(StepUntil([] { return TopKind() == "stars"; }));
    // The promotion's button goes to the store through the device plugin, with the package name of
    // the promoted app.
    EXPECT_TRUE(PluginCalled("showAppPage(com.tovix.dentist)"));
    EXPECT_EQ(TopAs<Popup::ReviewStar>()->titleText->text, "Do you like our hospital?");
    // The count rises from 3 to 4 when the rating is considered, before a star is pressed, so
    // closing the popup unanswered still uses up this launch.
    EXPECT_EQ(PlayerPrefs::GetInt("review_count"), 4);

    // The logs are sent without waiting for an answer: they are counted once all have reached the stand-in.
    EXPECT_TRUE(StepUntil([&] {
        return standin.CountRequests(ServerManager::LOG_EVENT_PATH, "type", "show") > 0 &&
               standin.CountRequests(ServerManager::LOG_EVENT_PATH, "type", "click") > 0 &&
               standin.CountRequests(ServerManager::LOG_SHOW_PATH, "home", "1") > 0 &&
               standin.CountRequests(ServerManager::LOG_SHOW_PATH, "popup_package", "com.tovix.dentist") > 0 &&
               standin.CountRequests(ServerManager::LOG_CLICK_PATH, "click_package", "com.tovix.dentist") > 0;
    }));
    // The wait above ends as soon as one of each log has arrived. This further second gives a
    // duplicate time to come in, and the exact counts below would then read 2.
    StepSeconds(1);
    EXPECT_EQ(standin.CountRequests(ServerManager::LOG_EVENT_PATH, "type", "show"), 1);
    EXPECT_EQ(standin.CountRequests(ServerManager::LOG_EVENT_PATH, "type", "click"), 1);
    EXPECT_EQ(standin.CountRequests(ServerManager::LOG_SHOW_PATH, "home", "1"), 1);
    EXPECT_EQ(standin.CountRequests(ServerManager::LOG_SHOW_PATH, "popup_package", "com.tovix.dentist"), 1);
    EXPECT_EQ(standin.CountRequests(ServerManager::LOG_CLICK_PATH, "click_package", "com.tovix.dentist"), 1);
}

TEST_F(HomeSceneTest, EventWithTheSameFixDateReturnsOnlyAfterItsIntervalAndANewFixDateAtOnce) {
    // The notice stays out of the way: after the first visit it is due again only after a year.
    Standin sameDate({"--notice-interval", "31536000000"});
    // Differs from the first service in its fix_date alone, so a different outcome after the same
    // minute comes from that value. The notice interval is 365 * 86'400'000 ms.
    Standin newDate({"--notice-interval", "31536000000", "--fix-date", "2"});
    const std::string lastShown = "affilate_last_show_time_event-1";
    // The rows run in order on the same stored preferences, so each depends on those before it.
    // The third row shows the event and stores a new time; the fourth shows it again a minute
    // later because fix_date went from 1 to 2; by the fifth, 2 is the stored value and the
    // interval counts again.
    struct Case {
        const char* name;
        const Standin* service;
        int64_t sinceLastShown;  // device clock at the visit, from the event's last showing
        bool shown;
    } cases[] = {
        {"a minute later", &sameDate, 60'000, false},
        {"a second short of a day", &sameDate, DAY_MS - 1000, false},
        {"a second over a day", &sameDate, DAY_MS + 1000, true},
        {"new fix_date a minute later", &newDate, 60'000, true},
        {"same new fix_date a minute later", &newDate, 60'000, false},
    };
    FetchInit(sameDate);
    ASSERT_NE(Enter(), nullptr);
    // Stores the event's first showing, which the first row measures from. The rating is missing
    // because a first launch has count 1, and it is not considered again in this process.
    EXPECT_EQ(RunChain(), (std::vector<std::string>{"simple", "affiliate", "promotion"})) << "first visit";
    Leave();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FetchInit(*c.service);
        // Measured from the stored time and not from T0, because the clock may have moved during
        // the last visit. It is set after the fetch, so that time spent fetching does not use up
        // the one-second margin of the rows near a full day.
        const int64_t last = std::stoll(PlayerPrefs::GetString(lastShown, "0"));
        Engine::Time::SetVirtualWallClock(last + c.sinceLastShown);
        ASSERT_NE(Enter(), nullptr);
        const std::vector<std::string> seen = RunChain();
        EXPECT_EQ(std::find(seen.begin(), seen.end(), "affiliate") != seen.end(), c.shown);
        Leave();
    }
    EXPECT_EQ(PlayerPrefs::GetString("affilate_reset_time_key_event-1"), "2");
}

TEST_F(HomeSceneTest, DueEventsShowOneAtATimeInReplyOrderWhicheverWayEachIsClosed) {
    // The edit is called with a file name, so it changes init.json and leaves the others as they
    // are. The second event is a copy of the first with its own key, name, link and button text,
    // which lets the checks tell the two apart.
    const std::string data = EditedData("two_events", [](const std::string& file, nlohmann::ordered_json& reply) {
        if (file != "init.json") return;
        auto& events = reply["data"]["init"]["event_info"];
        nlohmann::ordered_json second = events[0];
        second["tbl_key"] = "event-2";
        second["event_name"] = "summer_checkup";
        second["event_link"] = "{BASE}/pages/summer.html";
        second["btn_text"] = "Look inside";
        events.push_back(second);
    });
    // Without a notice or promotions, the two events are the whole chain.
    Standin standin({"--omit", "data.init.notice_info,data.popup"}, data);
    FetchInit(standin);
    ASSERT_NE(Enter(), nullptr);

    ASSERT_TRUE(StepUntil([] { return TopKind() == "affiliate"; }));
    EXPECT_EQ(TopAs<Popup::Affiliate>()->confirmText->text, "Have a look");
    EXPECT_TRUE(PlayerPrefs::HasKey("affilate_last_show_time_event-1"));
    StepSeconds(2);
    EXPECT_EQ(Manager()->ActiveCount(), 1) << "the second event waits for the first";
    // The time is stored when an event is shown, not when the list of due events is made. An event
    // the player never reached therefore stays due for the next visit.
    EXPECT_FALSE(PlayerPrefs::HasKey("affilate_last_show_time_event-2")) << "its picture is not asked for yet";

    // The first is closed with its close button: no link, and the second comes.
    Settle();
    // Closing with the exit button moves the chain on just as confirming does; the difference is
    // that no link opens and no click is logged.
    Tap(Top()->exitButton.Get());
    ASSERT_TRUE(StepUntil([] { return TopKind() == "affiliate"; }));
    EXPECT_EQ(Manager()->ActiveCount(), 1);
    EXPECT_EQ(TopAs<Popup::Affiliate>()->confirmText->text, "Look inside");
    EXPECT_TRUE(PlayerPrefs::HasKey("affilate_last_show_time_event-2"));
    EXPECT_FALSE(Opened("/pages/event.html"));

    Settle();
    Tap(TopAs<Popup::Affiliate>()->confirmButton.Get());
    StepSeconds(2);
    EXPECT_TRUE(Opened("/pages/summer.html"));
    EXPECT_EQ(Manager()->ActiveCount(), 0) << "no promotion and no rating on a first launch";
    EXPECT_TRUE(StepUntil([&] { return standin.CountRequests(ServerManager::LOG_EVENT_PATH, "type", "click") > 0; }));
    StepSeconds(1);
    // Two showings but one click, as the first event was closed with its exit button. The name
    // summer_checkup is counted twice: once for its showing and once for its click.
    EXPECT_EQ(standin.CountRequests(ServerManager::LOG_EVENT_PATH, "type", "show"), 2);
    EXPECT_EQ(standin.CountRequests(ServerManager::LOG_EVENT_PATH, "type", "click"), 1);
    EXPECT_EQ(standin.CountRequests(ServerManager::LOG_EVENT_PATH, "event_name", "summer_checkup"), 2);
}

TEST_F(HomeSceneTest, NoticeIsDueOnlyAfterItsInterval) {
    Standin standin;  // interval one day
    // The visits share one stored notice_time. The middle one must not renew it: counted from an
    // hour after T0, the third visit would come after 82'801'000 ms, short of the 86'400'000
    // needed, and would show no notice.
    struct Case {
        const char* name;
        int64_t wallClock;
        bool shown;
    } cases[] = {
        {"first visit ever", T0, true},
        {"an hour later", T0 + 3'600'000, false},
        {"a day and a second later", T0 + DAY_MS + 1000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Time::SetVirtualWallClock(c.wallClock);
        FetchInit(standin);
        ASSERT_NE(Enter(), nullptr);
        const std::vector<std::string> seen = RunChain();
        // A visit can end with no popup at all, and front() on an empty vector is undefined, so
        // emptiness is tested first.
        EXPECT_EQ(!seen.empty() && seen.front() == "simple", c.shown);
        if (c.shown) {
            const int64_t stored = std::stoll(PlayerPrefs::GetString("notice_time", "0"));
            EXPECT_GE(stored, c.wallClock);
            EXPECT_LE(stored, Engine::Time::UnixMilliseconds());
        }
        Leave();
    }
}

TEST_F(HomeSceneTest, PromotionsRotateByViewOrderOncePerResetValue) {
    const std::string data = EditedData("three", [](const std::string& file, nlohmann::ordered_json& reply) {
        if (file != "init.json") return;
        auto& popups = reply["data"]["popup"];
        nlohmann::ordered_json first = popups[0];
        popups = nlohmann::ordered_json::array();
        // The entries are written in the order 3, 1, 2. The expected one, two, three can then come
        // from sorting by view_order and not from the order in the reply.
        for (auto [order, name] : {std::pair{3, "three"}, {1, "one"}, {2, "two"}}) {
            nlohmann::ordered_json entry = first;
            entry["view_order"] = order;
            entry["package_name"] = std::string("com.tovix.") + name;
            entry["img_text"] = name;
            popups.push_back(entry);
        }
    });
    std::vector<std::unique_ptr<Standin>> services;
    // Four services with the same promotions and reset values 1 to 4; a changed value is what
    // makes a promotion due again.
    for (const char* reset : {"1", "2", "3", "4"})
        services.push_back(std::make_unique<Standin>(
            std::vector<std::string>{"--reset-popup", reset, "--notice-interval", "31536000000"}, data));
    std::vector<std::string> shown;
    // Each number picks a service. Visits 0 to 3 bring a new reset value each and show one, two,
    // three and then, past the last entry, one again. The two further visits to service 3 repeat
    // the value 4 and add nothing, so six visits give four titles.
    for (int visit : {0, 1, 2, 3, 3, 3}) {
        FetchInit(*services[visit]);
        ASSERT_NE(Enter(), nullptr);
        RunChain(&shown);
        Leave();
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"one", "two", "three", "one"}));
}

TEST_F(HomeSceneTest, OnlyTheAppsOwnPackageShowsNoPromotionAndGoesOnToTheRating) {
    PlayerPrefs::SetInt("review_count", 6);
    Standin standin({"--own-package", "--package", Engine::Device::identifier(), "--omit",
                     "data.init.notice_info,data.init.event_info"});
    FetchInit(standin);
    ASSERT_NE(Enter(), nullptr);
    EXPECT_EQ(RunChain(), (std::vector<std::string>{"stars"}));
    EXPECT_EQ(standin.CountRequests(ServerManager::LOG_SHOW_PATH, "popup", "1"), 0);
}

TEST_F(HomeSceneTest, PlayPressedBeforeThePromotionPictureCameShowsNoPromotion) {
    PlayerPrefs::SetInt("review_count", 3);
    Standin standin(
        {"--omit", "data.init.notice_info,data.init.event_info", "--fault-on", "get", "--delay-ms", "1500"});
    FetchInit(standin);
    Engine::Net::SetReplyWait(0.1);  // a slow network: the picture comes long after its request
    HomeScene* home = Enter();
    ASSERT_NE(home, nullptr);
    // Makes sure the press falls in the gap being tested: the promotion has been chosen and
    // logged, but its picture is not there yet.
    ASSERT_TRUE(Logged(">>>> Show PopUp ResetTime : 1")) << "the picture is on its way";
    Tap(home->playButton.Get());
    StepSeconds(2);
    EXPECT_EQ(Engine::SceneManager::GetActiveScene()->name(), "04.Intro");
    // The rating was due as well, with count 3, so zero popups means that neither the promotion
    // nor the step after it opened over the next scene.
    EXPECT_EQ(Manager()->ActiveCount(), 0);
    EXPECT_EQ(standin.CountRequests(ServerManager::LOG_SHOW_PATH, "popup", "1"), 0);
}

// One launch: the preferences it starts with, whether the stars come up, and the count it leaves
// behind. An absent count is taken as 1, the first launch.
struct RatingCase {
    const char* name;
    int storedCount;  // 0: absent
    int reviewSent;
    bool asks;
    int countAfter;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the type's namespace.
// Failures then show the case's name instead of the struct's bytes.
void PrintTo(const RatingCase& c, std::ostream* out) { *out << c.name; }

class HomeRatingTest : public HomeSceneTest, public ::testing::WithParamInterface<RatingCase> {};

// Each case is one launch: the rating step runs once per process.
TEST_P(HomeRatingTest, RatingIsAskedOnEveryThirdLaunchUpToTheFifteenthAndNeverAfterAReview) {
    const RatingCase& c = GetParam();
    if (c.storedCount) PlayerPrefs::SetInt("review_count", c.storedCount);
    if (c.reviewSent) PlayerPrefs::SetInt("review_sent", 1);
    // The flag is static and outlives the scene. Were it already set, the step would be skipped,
    // and the cases that expect no stars would pass without testing anything.
    ASSERT_FALSE(HomeScene::reviewChecked());
    // No start-up reply: notice, events and promotion pass on and the rating step runs.
    ASSERT_NE(Enter(), nullptr);
    StepFrames(3);
    EXPECT_EQ(TopKind() == "stars", c.asks);
    EXPECT_EQ(PlayerPrefs::GetInt("review_count", 1), c.countAfter);
    // After a sent review the step leaves before it sets the flag or touches the count, which is
    // why that case stays at 3.
    EXPECT_EQ(HomeScene::reviewChecked(), c.reviewSent == 0);
}

// Counts 3 and 15 are multiples of three within the limit and ask. Count 4 is no multiple; 18 is
// one, but lies past 15. Asked or not, the count goes up by one, as 18 to 19 shows, unless a
// review was sent.
INSTANTIATE_TEST_SUITE_P(Launches, HomeRatingTest,
                         ::testing::Values(RatingCase{"first", 0, 0, false, 2}, RatingCase{"third", 3, 0, true, 4},
                                           RatingCase{"fourth", 4, 0, false, 5},
                                           RatingCase{"fifteenth", 15, 0, true, 16},
                                           RatingCase{"eighteenth", 18, 0, false, 19},
                                           RatingCase{"afterReviewSent", 3, 1, false, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HomeSceneTest, RatingIsConsideredOncePerProcess) {
    PlayerPrefs::SetInt("review_count", 3);
    ASSERT_NE(Enter(), nullptr);
    StepFrames(3);
    EXPECT_EQ(TopKind(), "stars");
    Leave();
    // Six would be due on a new launch, so the static flag is what holds the stars back here. The
    // count staying at 6 shows that the step did not run at all.
    PlayerPrefs::SetInt("review_count", 6);
    ASSERT_NE(Enter(), nullptr);
    StepFrames(3);
    EXPECT_EQ(TopKind(), "") << "a second home visit in one launch";
    EXPECT_EQ(PlayerPrefs::GetInt("review_count"), 6);
}

TEST_F(HomeSceneTest, FourStarsGoToTheStoreAndEndTheRequests) {
    PlayerPrefs::SetInt("review_count", 3);
    Standin standin({"--omit", "data.init.notice_info,data.init.event_info,data.popup"});
    FetchInit(standin);
    ASSERT_NE(Enter(), nullptr);
    ASSERT_TRUE(StepUntil([] { return TopKind() == "stars"; }));
    Settle();
    // The buttons are indexed from 0, so 3 is the fourth star.
    Tap(TopAs<Popup::ReviewStar>()->startButtons[3].Get());
    StepFrames(2);
    // Stored at the press, without a review being written in the app; with this value set, later
    // launches no longer ask.
    EXPECT_EQ(PlayerPrefs::GetInt("review_sent"), 1);
    EXPECT_TRUE(Opened("/pages/store.html"));
    EXPECT_EQ(Manager()->ActiveCount(), 0);
}

TEST_F(HomeSceneTest, LowRatingWithinAnHourOfTheLastReviewOnlyShowsAToast) {
    // review_time is in seconds, unlike notice_time, which is in milliseconds. The last review is
    // put 1800 s back, at 1'799'998'200, which is inside REVIEW_INTERVAL_SEC of 3600.
    PlayerPrefs::SetString("review_time", std::to_string(T0 / 1000 - 1800));
    HomeScene* home = Enter();
    ASSERT_NE(home, nullptr);
    // Opened directly, since the chain would not ask on a first launch. The empty action means
    // that nothing follows the answer.
    home->ShowReviewStarPopup({});
    Settle();
    Tap(TopAs<Popup::ReviewStar>()->startButtons[1].Get());
    StepFrames(2);
    EXPECT_EQ(Manager()->ActiveCount(), 0) << "no input popup, and the stars closed";
    EXPECT_EQ(ToastTexts(), (std::vector<std::string>{"You can write to us again a little later."}));
    EXPECT_FALSE(PlayerPrefs::HasKey("review_sent"));
}

// One way the service can answer a written review. `refused` sends the request to a port where
// nothing listens, and `sent` says whether review_sent and review_time are expected in the
// preferences.
struct ReviewCase {
    const char* name;
    std::vector<std::string> switches;
    bool refused;
    const char* toast;
    bool sent;
};

void PrintTo(const ReviewCase& c, std::ostream* out) { *out << c.name; }

class HomeReviewTest : public HomeSceneTest, public ::testing::WithParamInterface<ReviewCase> {};

TEST_P(HomeReviewTest, WrittenReviewCountsAsSentOnlyWhenTheServiceSaysSo) {
    const ReviewCase& c = GetParam();
    Standin standin(c.switches);
    ASSERT_TRUE(standin.Started()) << standin.StartOutput();
    // Set before Enter, because the scene itself asks for a start-up reply when it finds none
    // stored.
    UseService(c.refused ? "http://127.0.0.1:" + std::to_string(Server::Testing::UnusedLoopbackPort())
                         : standin.Base());
    HomeScene* home = Enter();
    ASSERT_NE(home, nullptr);
    while (Manager()->ActiveCount() > 0) Manager()->DestroyPopup();
    home->ShowReviewStarPopup({});
    Settle();
    Tap(TopAs<Popup::ReviewStar>()->startButtons[1].Get());
    StepFrames(2);
    auto* input = TopAs<Popup::ReviewInput>();
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->titleText->text, "Tell us what you think!");
    EXPECT_EQ(input->placeholderText->text, "Write here...");
    input->contentsInput->SetText("Nice doctors");
    StepFrames(1);
    Settle();
    Tap(input->confirmButton.Get());
    EXPECT_EQ(Manager()->ActiveCount(), 0) << "input and stars closed";
    // Both popups close at the press, but the toast waits for the service's answer or for the
    // request to fail, so frames are stepped until it is there.
    ASSERT_TRUE(StepUntil([this] { return !ToastTexts().empty(); }));
    EXPECT_EQ(ToastTexts(), (std::vector<std::string>{c.toast}));
    EXPECT_EQ(PlayerPrefs::HasKey("review_sent"), c.sent);
    EXPECT_EQ(PlayerPrefs::HasKey("review_time"), c.sent);
    if (c.sent) {
        EXPECT_EQ(PlayerPrefs::GetInt("review_sent"), 1);
        EXPECT_EQ(PlayerPrefs::GetString("review_time"), std::to_string(Engine::Time::UnixSeconds()));
    }
    if (!c.refused) {
        EXPECT_EQ(standin.CountRequests(ServerManager::REVIEW_PATH, "rate_count", "2"), 1);
    }
}

// An answered request whose reply denies success is treated like a failed connection: the same
// toast, and neither key stored, so the player can try again without waiting an hour.
INSTANTIATE_TEST_SUITE_P(
    Replies, HomeReviewTest,
    ::testing::Values(
        ReviewCase{"accepted", {}, false, "Thank you for your review!", true},
        ReviewCase{
            "successFalse", {"--success-false"}, false, "Your review could not be sent. Please try again.", false},
        ReviewCase{"requestFailed", {}, true, "Your review could not be sent. Please try again.", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HomeSceneTest, WithoutAStartUpReplyThePanelHidesAndTheRequestIsRepeatedOnce) {
    PlayerPrefs::SetInt("review_count", 3);
    // Every request gets status 500. UseService points the app at it without fetching, so the
    // scene starts with no reply and has to ask by itself.
    Standin standin({"--status", "500"});
    ASSERT_TRUE(standin.Started());
    UseService(standin.Base());
    HomeScene* home = Enter();
    ASSERT_NE(home, nullptr);
    EXPECT_TRUE(ServerManager::Instance()->ShowLog);
    ASSERT_NE(home->sideAds.Get(), nullptr);
    EXPECT_FALSE(home->sideAds->gameObject()->activeSelf());
    EXPECT_EQ(TopKind(), "stars") << "notice, events and promotion pass on; the rating runs";
    ASSERT_TRUE(StepUntil([&] { return standin.CountRequests(ServerManager::INIT_PATH) > 0; }));
    // The first request has arrived by now; three more seconds show that its failure does not set
    // off another.
    StepSeconds(3);
    EXPECT_EQ(standin.CountRequests(ServerManager::INIT_PATH), 1);
    EXPECT_FALSE(ServerManager::Instance()->initResponse().has_value());
    ASSERT_NE(home->sideAds.Get(), nullptr);
    EXPECT_FALSE(home->sideAds->gameObject()->activeSelf());
    for (const std::string& error : Errors())
        EXPECT_NE(error.find("<color=red>Error :</color>"), std::string::npos)
            << "only the refused requests: " << error;
}

TEST_F(HomeSceneTest, ReplyWithoutInitShowsNothingButTheRating) {
    PlayerPrefs::SetInt("review_count", 3);
    // Only data.init is left out, so data.popup is still in the reply. The promotion must stay
    // away all the same, as the run below expects nothing but the stars.
    Standin standin({"--omit", "data.init"});
    FetchInit(standin);
    HomeScene* home = Enter();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(RunChain(), (std::vector<std::string>{"stars"}));
    // The one request counted is the fetch made before the scene was entered.
    EXPECT_EQ(standin.CountRequests(ServerManager::INIT_PATH), 1) << "a reply with data is not asked again";
    EXPECT_FALSE(PlayerPrefs::HasKey("notice_time"));
    EXPECT_FALSE(PlayerPrefs::HasKey("popup_appear_key"));
}

TEST_F(HomeSceneTest, RepeatedStartUpRequestFillsThePanelWhenItAnswers) {
    Standin standin;
    ASSERT_TRUE(standin.Started());
    UseService(standin.Base());
    HomeScene* home = Enter();
    ASSERT_NE(home, nullptr);
    // The scene starts without a reply, so its chain passes the notice, events and promotion at
    // once. The answer to its own request comes after that and is used for the panel, while the
    // popups wait for the next visit.
    ASSERT_TRUE(StepUntil([] { return ServerManager::Instance()->initResponse().has_value(); }));
    StepFrames(2);
    EXPECT_EQ(standin.CountRequests(ServerManager::INIT_PATH), 1);
    ASSERT_NE(home->sideAds.Get(), nullptr);
    EXPECT_TRUE(home->sideAds->gameObject()->activeSelf());
    EXPECT_EQ(Manager()->ActiveCount(), 0) << "this visit's chain already passed";
}

TEST_F(HomeSceneTest, PanelOffWhenTheServiceSwitchesEveryPartOff) {
    const std::string data = EditedData("mores_off", [](const std::string& file, nlohmann::ordered_json& reply) {
        // All three parts are switched off together; the panel then hides although a complete
        // reply is present.
        if (file == "init.json")
            reply["data"]["init"]["use_mores"] = {{"youtube", 0}, {"home_apps", 0}, {"more_apps", 0}};
    });
    Standin standin({}, data);
    FetchInit(standin);
    HomeScene* home = Enter();
    ASSERT_NE(home, nullptr);
    EXPECT_TRUE(Logged("홈화면 좌측 토빅스광고 비활성화"));
    ASSERT_NE(home->sideAds.Get(), nullptr);
    EXPECT_FALSE(home->sideAds->gameObject()->activeSelf());
}

TEST_F(HomeSceneTest, PlayLoadsTheNextScene) {
    HomeScene* home = Enter();
    ASSERT_NE(home, nullptr);
    while (Manager()->ActiveCount() > 0) Manager()->DestroyPopup();
    Settle();
    Tap(home->playButton.Get());
    // One frame after the tap the next scene is already active, so nothing may delay the load,
    // such as a fade.
    StepFrames(1);
    EXPECT_EQ(Engine::SceneManager::GetActiveScene()->name(), "04.Intro");
}

TEST_F(HomeSceneTest, BackShowsTheExitQuestionWhoseButtonQuits) {
    HomeScene* home = Enter();
    ASSERT_NE(home, nullptr);
    Settle();
    Tap(home->backButton.Get());
    ASSERT_EQ(TopKind(), "simple");
    EXPECT_TRUE(Logged("OnButtonBack"));
    auto* exit = TopAs<Popup::Scripts::Types::SimpleOneButton>();
    EXPECT_EQ(exit->titleText->text, "Do you want to leave the hospital?");
    // The question can be closed without leaving, so its exit button is shown, while the start-up
    // notice uses the same popup with that button hidden.
    EXPECT_TRUE(exit->exitButton->gameObject()->activeSelf());
    // The back key closes the question again.
    Settle();
    // The same key does two things, depending on whether a popup is open: here it closes the
    // question, and on the bare home screen below it opens it.
    Engine::Headless::HeadlessInput::KeyPress(Engine::EKeyCode::Escape);
    StepFrames(3);
    EXPECT_EQ(Manager()->ActiveCount(), 0);
    // ... and on the home screen it asks again.
    Settle();
    Engine::Headless::HeadlessInput::KeyPress(Engine::EKeyCode::Escape);
    StepFrames(3);
    ASSERT_EQ(TopKind(), "simple");
    // Checked before the confirm button is tapped: neither the question nor the back key ends the
    // app by itself.
    EXPECT_FALSE(Engine::Application::isQuitRequested());
    Settle();
    Tap(TopAs<Popup::Scripts::Types::SimpleOneButton>()->confirmButton.Get());
    EXPECT_TRUE(Engine::Application::isQuitRequested());
}

TEST_F(HomeSceneTest, SettingsOfferTheRatingAndThePrivacyPolicy) {
    Standin standin({"--omit", "data.init.notice_info,data.init.event_info,data.popup"});
    FetchInit(standin);
    HomeScene* home = Enter();
    ASSERT_NE(home, nullptr);
    Settle();
    Tap(home->settingButton.Get());
    ASSERT_EQ(TopKind(), "setting");
    auto* setting = TopAs<Popup::Scripts::Types::Setting>();
    // The scene keeps a reference to the settings it opened, and it has to be the popup that is in
    // front.
    EXPECT_EQ(home->settingPopup(), setting);
    EXPECT_EQ(setting->likeText->text, "Rate us");
    EXPECT_EQ(setting->privacyText->text, "Privacy Policy");

    Settle();
    Tap(setting->privacyButton.Get());
    EXPECT_TRUE(PluginCalled("openWebView("));
    EXPECT_TRUE(Opened("/pages/privacy.html"));

    Settle();
    // The stars hide the settings without destroying them, so the `setting` pointer stays usable
    // and the same object is expected back afterwards.
    Tap(setting->likeButton.Get());
    ASSERT_EQ(TopKind(), "stars");
    EXPECT_FALSE(setting->gameObject()->activeSelf()) << "one track: the stars replace the settings";
    Settle();
    // Index 4 is the fifth star. Answering closes the stars, and the popup below them is made
    // active again.
    Tap(TopAs<Popup::ReviewStar>()->startButtons[4].Get());
    StepFrames(2);
    EXPECT_EQ(TopKind(), "setting") << "the settings come back";
    EXPECT_TRUE(setting->gameObject()->activeSelf());
}

// Where a scripted run presses: printed for the road scripts, checked to be on screen.
TEST_F(HomeSceneTest, ButtonCentresOnTheScreen) {
    Standin standin;
    FetchInit(standin);
    HomeScene* home = Enter();
    ASSERT_NE(home, nullptr);
    // Prints before it checks, so the coordinates are listed even for a part that lies off the
    // 1280 by 720 screen. The limits are strict: a point on the edge fails.
    auto print = [](const char* name, const Engine::Component* part) {
        const Engine::Vector2 p = ScriptPoint(part);
        std::printf("%-22s %4.0f %4.0f\n", name, p.x, p.y);
        EXPECT_TRUE(p.x > 0 && p.x < 1280 && p.y > 0 && p.y < 720) << name;
    };
    Settle();
    print("play", home->playButton.Get());
    print("settings", home->settingButton.Get());
    print("back", home->backButton.Get());
    // The rest follows the chain in its order, so each popup is measured while it is in front. The
    // ones in the way are closed by completing their buttons directly, without using the printed
    // points.
    ASSERT_EQ(TopKind(), "simple");
    print("notice confirm", TopAs<Popup::Scripts::Types::SimpleOneButton>()->confirmButton.Get());
    TopAs<Popup::Scripts::Types::SimpleOneButton>()->confirmButton->OnComplete();
    ASSERT_TRUE(StepUntil([] { return TopKind() == "affiliate"; }));
    Settle();
    print("affiliate button", TopAs<Popup::Affiliate>()->confirmButton.Get());
    print("affiliate exit", Top()->exitButton.Get());
    Top()->exitButton->OnComplete();
    ASSERT_TRUE(StepUntil([] { return TopKind() == "promotion"; }));
    Settle();
    print("promotion button", TopAs<Popup::Advertisement>()->confirmButton.Get());
    print("promotion exit", Top()->exitButton.Get());
    // Opened by hand over the promotion, because the rating is not due on a first launch.
    home->ShowReviewStarPopup({});
    Settle();
    auto* stars = TopAs<Popup::ReviewStar>();
    ASSERT_NE(stars, nullptr);
    for (size_t i = 0; i < stars->startButtons.size(); ++i)
        print(("star " + std::to_string(i + 1)).c_str(), stars->startButtons[i].Get());
    print("stars exit", stars->exitButton.Get());
    while (Manager()->ActiveCount() > 0) Manager()->DestroyPopup();
    // Calls the handlers themselves from here on, since the places of the buttons that lead to
    // them were printed above.
    home->OnButtonBack();
    Settle();
    print("exit confirm", TopAs<Popup::Scripts::Types::SimpleOneButton>()->confirmButton.Get());
    // Closes the exit question first, so that the settings open on an empty screen and are the
    // popup in front.
    Manager()->DestroyPopup();
    home->OnButtonSetting();
    Settle();
    auto* setting = TopAs<Popup::Scripts::Types::Setting>();
    ASSERT_NE(setting, nullptr);
    print("settings review", setting->likeButton.Get());
    print("settings privacy", setting->privacyButton.Get());
    print("settings exit", setting->exitButton.Get());
}

}  // namespace
}  // namespace Tovix::Module::CommonScene
