#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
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
#include "engine/platform/device/AssetDeliveryStandIn.h"
#include "engine/platform/device/Device.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIModule.h"
#include "modules/core/CustomUIButton.h"
#include "modules/localize/LocalizeResourceManager.h"
#include "modules/localize/LocalizeTypes.h"
#include "modules/native/desktop/DesktopPlugin.h"
#include "shell/popup/Exception.h"
#include "shell/popup/PopupManager.h"
#include "shell/popup/PopupTypes.h"
#include "shell/popup/SimpleOneButton.h"
#include "shell/scenes/LogoScene.h"
#include "shell/scenes/PrivacyPolicyPopup.h"
#include "shell/scenes/PrivacyPolicyScene.h"
#include "shell/scenes/ScenesTest.h"
#include "shell/scenes/SplashScene.h"
#include "shell/scenes/StartScenesTypes.h"
#include "shell/server/ServerManager.h"
#include "shell/server/ServiceTest.h"
#include "shell/utilities/CheckInternetConnect.h"
#include "shell/utilities/UtilitiesTypes.h"

namespace Tovix::Module::CommonScene {
namespace {

namespace fs = std::filesystem;
using Engine::PlayerPrefs;
using Popup::PopupBase;
using Popup::PopupManager;
using Server::ServerManager;
using Server::Testing::EditedData;
using Server::Testing::Standin;
using Server::Testing::TempPath;

// As a date this is 15 January 2027, 08:00 UTC. The maintenance cases build on it: their window
// ends one hour later, at 09:00.
constexpr int64_t T0 = 1'800'000'000'000;  // a fixed device clock, Unix ms
constexpr const char* HOME = "3.Home";

// Holds the environment all the scene tests share. The members below are protected, so a case
// table outside the class can reach them only through what a derived fixture makes public.
class StartScenesTest : public Testing::ScenesTest {
protected:
    // The time zone is fixed before anything else, because the maintenance popup prints local time
    // and its expected texts are written for UTC. Types are registered before any scene is loaded,
    // since loading needs them to build the components.
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        tzset();
        ScenesTest::SetUp();
        InstallSceneModules(HOSPITAL_ASSETS_DIR);
        auto& registry = Engine::TypeRegistry::Instance();
        Popup::RegisterPopupTypes(registry);
        Localize::RegisterLocalizeTypes(registry);
        RegisterUtilitiesTypes(registry);
        RegisterStartScenesTypes(registry);
        Localize::InstallLocalize();
        Engine::Time::SetVirtualWallClock(T0);

        _temp = TempPath("start");
        fs::create_directories(_temp);
        Engine::AssetDeliveryStandInSettings packs;
        // The packs come from the original asset folder even when a test installs a copy without
        // English. Removing the packaged bundle therefore doesn't make the download fail; a test
        // must script that itself.
        packs.packFolder = (fs::path(HOSPITAL_ASSETS_DIR) / "bundles").string();
        // Downloads land under the test's own temporary folder, which TearDown deletes, so a later
        // test can't find a bundle that an earlier one fetched.
        packs.deviceStore = (fs::path(_temp) / "device").string();
        // Every pack takes four frames unless a test sets its own script, which leaves time to see
        // the loading bar move.
        packs.defaultScript.downloadFrames = 4;
        standIn = Engine::AssetDeliveryStandIn::Install(packs);

        CheckInternetConnect::Configure({});
        InstallStartScenes();
        homeBuilt = 0;
        // The home scene is another module's; a stand-in of code marks its arrival.
        Engine::SceneManager::RegisterScene(HOME, [this] {
            // Counts builds of the scene, not activations. The consent test relies on this to show
            // that nothing of the home scene exists while it is held back.
            ++homeBuilt;
            Engine::GameObject::Create("Home");
        });
    }

    // Undoes the process-wide settings: the failure hook and the time zone would otherwise reach
    // the next test. The folder is removed with an error code, so a failed delete doesn't throw
    // out of the teardown.
    void TearDown() override {
        CheckInternetConnect::SetFailureHook({});
        ScenesTest::TearDown();
        std::error_code ec;
        fs::remove_all(_temp, ec);
        unsetenv("TZ");
        tzset();
    }

    // The game's assets without the packaged English bundle, so a failed download has no fallback
    // and a debug build of an English device finds no bundle.
    void UseAssetsWithoutEnglish() {
        // Works on a copy, because the packaged English folder is deleted next and the real assets
        // must stay whole for the other tests.
        const fs::path copy = fs::path(_temp) / "assets";
        fs::copy(HOSPITAL_ASSETS_DIR, copy, fs::copy_options::recursive);
        fs::remove_all(copy / "bundles" / "english");
        Engine::InstallAssets(copy.string());
    }

    void UseStandin(const Standin& standin, double timeout = 30) {
        ASSERT_TRUE(standin.Started()) << standin.StartOutput();
        UseService(standin.Base(), timeout);
    }

    // Loads the splash at once and notes the game time as the zero point for the timing bounds.
    // Returns null when the scene has no object of that name or the object lacks the component, so
    // callers assert on it before use.
    SplashScene* EnterSplash() {
        EXPECT_TRUE(Engine::SceneManager::LoadSceneNow("1.Splash"));
        Engine::GameObject* object = Engine::GameObject::Find("SplashScene");
        enteredAt = Engine::Time::timeAsDouble();
        return object ? object->GetComponent<SplashScene>() : nullptr;
    }

    // Gives an empty name when no scene is active. RunSplash counts that as having left the
    // splash.
    static std::string ActiveScene() {
        Engine::Scene* scene = Engine::SceneManager::GetActiveScene();
        return scene ? scene->name() : "";
    }

    // Steps until the splash has loaded another scene or a popup is up.
    bool RunSplash(int maxFrames = 900) {
        // Both ends count as success here, so a caller still has to check which one came. A popup
        // left over from before makes this true at once.
        return StepUntil([] { return ActiveScene() != "1.Splash" || PopupManager::Instance()->Top() != nullptr; },
                         maxFrames);
    }

    static PopupBase* Top() { return PopupManager::Instance()->Top(); }

    // The title, button label and button of the popup in front.
    struct Shown {
        // The kind stays empty when no popup is up or when it is of neither known type, so a
        // comparison with an expected kind fails instead of passing by accident.
        std::string kind, title, button;
        Core::CustomUIButton* confirm = nullptr;
        // Starts as true so that a test expecting a hidden close button also fails when there is
        // no popup at all.
        bool exitVisible = true;
    };
    // The two popup classes hold their texts and button in fields of their own, so the type is
    // found by cast and the values are copied into one common shape for the tables to compare.
    static Shown TopPopup() {
        Shown shown;
        PopupBase* top = Top();
        if (!top) return shown;
        if (auto* error = dynamic_cast<Popup::Exception*>(top)) {
            shown.kind = "exception";
            shown.title = error->titleText->text;
            shown.button = error->confirmText->text;
            shown.confirm = error->confirmButton.Get();
        } else if (auto* simple = dynamic_cast<Popup::Scripts::Types::SimpleOneButton*>(top)) {
            shown.kind = "simple";
            shown.title = simple->titleText->text;
            shown.button = simple->confirmText->text;
            shown.confirm = simple->confirmButton.Get();
        }
        // A popup without a close button counts as not showing one. An existing button must be
        // active together with its parents to count as visible.
        shown.exitVisible = top->exitButton && top->exitButton->gameObject()->activeInHierarchy();
        return shown;
    }

    Engine::AssetDeliveryStandIn* standIn = nullptr;
    int homeBuilt = 0;
    // Game time in seconds, the same clock that the timing test reads later, so the difference is
    // independent of how fast the test really runs.
    double enteredAt = 0;

private:
    std::string _temp;
};

// ---- scene data ----

TEST_F(StartScenesTest, StartScenesReadAndLoadWithoutFaults) {
    // The check covers the whole asset folder. Only faults that mention one of these scenes or
    // their two assets count here, so a fault elsewhere doesn't fail this test.
    const Engine::AssetCheckReport report = Engine::CheckAssets(HOSPITAL_ASSETS_DIR);
    std::string faults;
    for (const std::string& fault : report.faults)
        for (const char* mine : {"0.Logo", "1.Splash", "2.PrivacyPolicy", "CommonScene/splash", "loadingbar_data"})
            if (fault.find(mine) != std::string::npos) faults += fault + "\n";
    EXPECT_TRUE(faults.empty()) << faults;

    for (const char* scene : {"0.Logo", "1.Splash", "2.PrivacyPolicy"}) {
        ASSERT_TRUE(Engine::SceneManager::LoadSceneNow(scene)) << scene;
        StepFrames(2);
        ASSERT_NE(Engine::Camera::main(), nullptr) << scene;
    }
    // The first logged error is added to the message only when there is one, since front() on an
    // empty list is undefined.
    EXPECT_EQ(CountLogged(Engine::ELogType::Error), 0) << (Errors().empty() ? "" : Errors().front());
}

// ---- logo ----

TEST_F(StartScenesTest, LogoPlaysTheIntroAndLoadsItsNextSceneWhenTheVideoHasEnded) {
    ASSERT_TRUE(Engine::SceneManager::LoadSceneNow("0.Logo"));
    auto* logo = Engine::GameObject::Find("LogoScene")->GetComponent<LogoScene>();
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->nextScene, "1.Splash");
    // Sends the logo to the code-built home scene instead of the splash, so the test needs no
    // service and can count the arrival.
    logo->nextScene = HOME;
    StepFrames(1);
    EXPECT_TRUE(PluginCalled("showIntroVideo"));
    StepSeconds(0.9);
    EXPECT_EQ(ActiveScene(), "0.Logo") << "the video is still playing";
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == HOME; }, 30));
    EXPECT_EQ(homeBuilt, 1);
}

// ---- splash: the road through ----

TEST_F(StartScenesTest, SplashColoursItsBarAndShowsItsPicture) {
    Standin standin;
    UseStandin(standin);
    SplashScene* splash = EnterSplash();
    ASSERT_NE(splash, nullptr);
    StepFrames(1);
    EXPECT_EQ(splash->loadingbarBack->color, Engine::Color::FromBytes(255, 255, 255, 255));
    EXPECT_EQ(splash->loadingbarFront->color, Engine::Color::FromBytes(102, 187, 106, 255));
    EXPECT_EQ(splash->loadingBar->value(), 0.0f);
    EXPECT_EQ(splash->loadingBar->maxValue, 1.0f);
    ASSERT_NE(splash->bg->sprite, nullptr);
    EXPECT_FALSE(ServerManager::Instance()->ShowLog);

    // The bar follows the download, then hides.
    std::vector<float> seen;
    // The predicate also does the recording: it runs on each step and keeps the bar's value until
    // the front image is switched off, which is the signal that the download phase is over.
    ASSERT_TRUE(StepUntil([&] {
        if (!splash->loadingbarFront->gameObject()->activeSelf()) return true;
        seen.push_back(splash->loadingBar->value());
        return false;
    }));
    // Exact comparison works because 0.5 has an exact float form. Values such as 0.1 would need a
    // tolerance.
    EXPECT_NE(std::find(seen.begin(), seen.end(), 0.5f), seen.end()) << "a progress report of the download";
    EXPECT_FALSE(splash->loadingbarBack->gameObject()->activeSelf());
}

// The bounds fit a step of 1/60 s: 30 download frames take 0.5 s and 300 take 5 s. The quick chain
// then waits until 2.0 s, while the slow one has used up the minimum and may load within 0.05 s of
// its latest end, 6.0 + 0.05 = 6.05.
struct TimingCase {
    const char* name;
    int downloadFrames;
    // The chain's end, bounds in seconds after the splash came.
    double chainMin, chainMax;
    // When the next scene comes, bounds in seconds after the splash came.
    double loadMin, loadMax;
    // GoogleTest calls this to name the case in its messages; without it the parameter would be
    // printed as raw bytes.
    friend void PrintTo(const TimingCase& c, std::ostream* os) { *os << c.name; }
};

class SplashTimingTest : public StartScenesTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(SplashTimingTest, NextSceneComesAtTheLaterOfTwoSecondsAndTheChainsEnd) {
    const TimingCase& c = GetParam();
    Engine::AssetPackScript script;
    script.downloadFrames = c.downloadFrames;
    // The script must be in place before the splash is entered, as its chain starts the download.
    standIn->SetScript("english", script);
    Standin standin;
    UseStandin(standin);
    SplashScene* splash = EnterSplash();
    ASSERT_NE(splash, nullptr);
    // The splash is gone in the frame in which the chain ends when the minimum has passed.
    const Engine::Ref<SplashScene> alive(splash);
    // Negative means that the end has not been seen. It is set once, on the first step where the
    // splash reports isBundleLoading() or no longer exists, and that test comes before the scene
    // check so that a chain end and a scene change in one frame are both caught.
    double chainDone = -1;
    ASSERT_TRUE(StepUntil(
        [&] {
            if (chainDone < 0 && (!alive || alive->isBundleLoading()))
                chainDone = Engine::Time::timeAsDouble() - enteredAt;
            return ActiveScene() != "1.Splash";
        },
        900));
    EXPECT_GE(chainDone, c.chainMin);
    EXPECT_LE(chainDone, c.chainMax);
    const double loaded = Engine::Time::timeAsDouble() - enteredAt;
    EXPECT_GE(loaded, c.loadMin);
    EXPECT_LE(loaded, c.loadMax);
    EXPECT_EQ(ActiveScene(), "2.PrivacyPolicy");
}

// GoogleTest allows only letters, digits and underscores in these suffixes, so case names must
// keep to them and be unique within the table.
INSTANTIATE_TEST_SUITE_P(Chains, SplashTimingTest,
                         ::testing::Values(TimingCase{"QuickChainWaitsForTheMinimum", 30, 0.5, 1.0, 2.0, 2.05},
                                           TimingCase{"SlowChainMovesOnAtOnce", 300, 5.0, 6.0, 5.0, 6.05}),
                         [](const auto& info) { return std::string(info.param.name); });

// An absent value leaves the preference unset, which differs from a stored 0. Both must lead to
// the consent scene, and a stored 1 skips it.
struct ConsentCase {
    const char* name;
    std::optional<int> stored;
    const char* expected;
};

class SplashConsentTest : public StartScenesTest, public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(SplashConsentTest, FirstRunAsksForConsentAndAStoredConsentGoesToTheNextScene) {
    const ConsentCase& c = GetParam();
    if (c.stored) PlayerPrefs::SetInt(PrivacyPolicyScene::Id, *c.stored);
    Standin standin;
    UseStandin(standin);
    SplashScene* splash = EnterSplash();
    ASSERT_NE(splash, nullptr);
    ASSERT_TRUE(RunSplash());
    EXPECT_EQ(Top(), nullptr);
    EXPECT_EQ(ActiveScene(), c.expected);
    // The expected name is turned into a string so that the text is compared; two character
    // pointers would compare addresses.
    EXPECT_EQ(homeBuilt, std::string(c.expected) == HOME ? 1 : 0);
    EXPECT_FALSE(Engine::Application::isQuitRequested());
}

INSTANTIATE_TEST_SUITE_P(Launches, SplashConsentTest,
                         ::testing::Values(ConsentCase{"FirstRun", std::nullopt, "2.PrivacyPolicy"},
                                           ConsentCase{"NotAgreed", 0, "2.PrivacyPolicy"},
                                           ConsentCase{"Agreed", 1, HOME}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartScenesTest, LocalNotificationsSkipEntriesWithoutAKey) {
    const std::string data = EditedData("pushes", [](const std::string& file, nlohmann::ordered_json& reply) {
        if (file != "init.json") return;
        auto& pushes = reply["data"]["localpush"];
        // Copied before the array is replaced, because pushes refers into the reply itself and its
        // old entries are gone after the next line.
        nlohmann::ordered_json first = pushes[0];
        pushes = nlohmann::ordered_json::array();
        // Both "0" and the empty text stand for a missing key. Mixing them with two real keys
        // shows that a skipped entry doesn't end the loop and that the order is kept.
        for (const char* key : {"0", "push-a", "", "push-b"}) {
            nlohmann::ordered_json entry = first;
            entry["tbl_key"] = key;
            pushes.push_back(entry);
        }
    });
    Standin standin({}, data);
    UseStandin(standin);
    ASSERT_NE(EnterSplash(), nullptr);
    ASSERT_TRUE(RunSplash());
    const auto& pushes = Native::Desktop::DesktopPlugin::localPushes();
    // Stops the test on a wrong count, since the lines below index both entries.
    ASSERT_EQ(pushes.size(), 2u);
    EXPECT_NE(pushes[0].find("\"key\":\"push-a\""), std::string::npos) << pushes[0];
    EXPECT_NE(pushes[0].find("\"duration\":86400"), std::string::npos) << pushes[0];
    EXPECT_NE(pushes[0].find("\"isTest\":false"), std::string::npos) << pushes[0];
    EXPECT_NE(pushes[1].find("\"key\":\"push-b\""), std::string::npos) << pushes[1];
}

// ---- splash: every failure ends in a popup that quits ----

class SplashFailureTest;

struct FailureCase {
    const char* name;
    // Stand-in switches; none: nothing listens at the service address.
    std::optional<std::vector<std::string>> switches;
    std::function<void(SplashFailureTest&)> prepare;
    double requestTimeout;
    const char* kind;
    const char* title;
    const char* button;
    // The store page opened by the button.
    const char* opens;
    friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
};

const char* const UNKNOWN_ERROR = "Something went wrong.\nPlease try again later.";
const char* const UPDATE = "A new version is here!\nPlease update the game to keep playing.";
// The end of the window, one hour after the fixed clock, written in UTC as the fixture sets it.
const char* const AT_NINE = "The hospital is getting tidied up.\nPlease come back after 01/15/2027 09:00.";

// Fills the step for cases that need no preparation. The test calls it without a check, and
// calling an empty std::function would throw.
void Nothing(SplashFailureTest&) {}

// Makes two protected parts of the base reachable, because the lambdas in the case table stand
// outside the class.
class SplashFailureTest : public StartScenesTest, public ::testing::WithParamInterface<FailureCase> {
public:
    using StartScenesTest::UseAssetsWithoutEnglish;
    Engine::AssetDeliveryStandIn* packs() { return standIn; }
};

// Must stay above the table: globals of one source file are initialised in order, and the table
// copies this text while it is being built.
const std::string T0_TEXT = std::to_string(T0);

// Covers each stage of the chain in turn: probe, start-up reply, bundle, maintenance and forced
// update. A window that starts exactly now already stops the player, so its start is inclusive.
const FailureCase FAILURE_CASES[] = {
    {"ProbeRefused", std::nullopt, Nothing, 30, "exception", "No internet connection.\nPlease check your network.",
     "OK", nullptr},
    {"InitRefused", std::vector<std::string>{"--status", "500"}, Nothing, 30, "exception", UNKNOWN_ERROR, "OK",
     nullptr},
    {"InitClosed", std::vector<std::string>{"--close-connections"}, Nothing, 30, "exception", UNKNOWN_ERROR, "OK",
     nullptr},
    {"SuccessFalse", std::vector<std::string>{"--success-false"}, Nothing, 30, "exception", UNKNOWN_ERROR, "OK",
     nullptr},
    {"NotJson", std::vector<std::string>{"--not-json"}, Nothing, 30, "exception", UNKNOWN_ERROR, "OK", nullptr},
    {"NoData", std::vector<std::string>{"--omit", "data"}, Nothing, 30, "exception", UNKNOWN_ERROR, "OK", nullptr},
    {"InitHangsUntilTheTimeout", std::vector<std::string>{"--hang"}, Nothing, 0.3, "exception", UNKNOWN_ERROR, "OK",
     nullptr},
    {"BundleDownloadFailed", std::vector<std::string>{},
     [](SplashFailureTest& t) {
         t.UseAssetsWithoutEnglish();
         Engine::AssetPackScript script;
         // The download runs for two frames before it fails, so the error arrives while the splash
         // is already waiting for the bundle.
         script.downloadFrames = 2;
         script.failWith = Engine::EAssetDeliveryError::NetworkError;
         t.packs()->SetScript("english", script);
     },
     30, "exception", "Failed to Load Bundle (NetworkError) : Network error. Unable to obtain asset pack details.",
     "confirm", nullptr},
    {"DebugBuildWithoutTheBundle", std::vector<std::string>{},
     [](SplashFailureTest& t) {
         t.UseAssetsWithoutEnglish();
         Engine::Device::SetDebugBuild(true);
     },
     30, "exception", "Failed to Load Bundle () : unknown", "confirm", nullptr},
    {"MaintenanceNow", std::vector<std::string>{"--maintenance", "now", "--time", T0_TEXT}, Nothing, 30, "exception",
     AT_NINE, "OK", nullptr},
    {"MaintenanceStartingNow", std::vector<std::string>{"--maintenance", "start-now", "--time", T0_TEXT}, Nothing, 30,
     "exception", AT_NINE, "OK", nullptr},
    {"MaintenanceEndInLocalTime", std::vector<std::string>{"--maintenance", "now", "--time", T0_TEXT},
     [](SplashFailureTest&) {
         // Moves the device nine hours ahead of UTC after the fixture's setup, so the same end of
         // 09:00 must read 18:00. The teardown removes the setting again.
         setenv("TZ", "Asia/Seoul", 1);
         tzset();
     },
     30, "exception", "The hospital is getting tidied up.\nPlease come back after 01/15/2027 18:00.", "OK", nullptr},
    {"ForcedByCode", std::vector<std::string>{"--force-update=code"}, Nothing, 30, "simple", UPDATE, "OK",
     "/pages/store.html"},
    {"ForcedByVersion", std::vector<std::string>{"--force-update=version"}, Nothing, 30, "simple", UPDATE, "OK",
     "/pages/store.html"},
};

TEST_P(SplashFailureTest, ShowsItsPopupWithoutCloseButtonAndItsButtonQuits) {
    const FailureCase& c = GetParam();
    c.prepare(*this);
    // Declared outside the branch so that the server keeps running until the test ends, including
    // the tap on the button.
    std::optional<Standin> standin;
    if (c.switches) {
        standin.emplace(*c.switches);
        UseStandin(*standin, c.requestTimeout);
    }
    SplashScene* splash = EnterSplash();
    ASSERT_NE(splash, nullptr);
    ASSERT_TRUE(RunSplash());
    // Runs well past the two-second minimum, so a chain or timer that wrongly carried on would
    // have changed the scene or added a second popup by now.
    StepSeconds(3);
    EXPECT_EQ(ActiveScene(), "1.Splash") << "a failure never moves on";
    EXPECT_EQ(PopupManager::Instance()->ActiveCount(), 1);
    const Shown shown = TopPopup();
    EXPECT_EQ(shown.kind, c.kind);
    EXPECT_EQ(shown.title, c.title);
    EXPECT_EQ(shown.button, c.button);
    EXPECT_FALSE(shown.exitVisible);
    ASSERT_NE(shown.confirm, nullptr);
    // Checked before the tap, so that the quit and the opened page can only come from the button.
    EXPECT_FALSE(Engine::Application::isQuitRequested());
    EXPECT_TRUE(Engine::Device::openedUrls().empty());

    Tap(shown.confirm);
    EXPECT_TRUE(Engine::Application::isQuitRequested());
    // Only the forced update leads to the store page and its log line. The other popups must quit
    // without opening anything.
    if (c.opens) {
        EXPECT_TRUE(Opened(c.opens));
        EXPECT_TRUE(Logged(SplashScene::STORE_LOG));
    } else {
        EXPECT_TRUE(Engine::Device::openedUrls().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Failures, SplashFailureTest, ::testing::ValuesIn(FAILURE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- splash: the tests that let the player through ----

struct PassCase {
    // Also names the folder of edited service data, so it must suit a path as well as a test name.
    const char* name;
    std::vector<std::string> switches;
    // Edits of the init reply's `init`.
    std::function<void(nlohmann::ordered_json&)> edit;
    const char* deviceVersion;
    bool forced;
    friend void PrintTo(const PassCase& c, std::ostream* os) { *os << c.name; }
};

// A window that ends exactly now lets the player in, so its end is exclusive. Versions compare
// number by number: 1.10 becomes 1, 10, 0, 0 and beats 1.2, although as text it would sort lower.
// When either version can't be parsed the version test forces nothing, as 9.9 against 1.0.3-beta
// shows.
const PassCase PASS_CASES[] = {
    {"MaintenanceOver", {"--maintenance", "past"}, nullptr, "1.0.3", false},
    {"MaintenanceAhead", {"--maintenance", "future"}, nullptr, "1.0.3", false},
    {"MaintenanceEndingNow", {"--maintenance", "end-now"}, nullptr, "1.0.3", false},
    {"MaintenanceFlagOff",
     {},
     [](nlohmann::ordered_json& init) {
         // The window from 0 to 9,000,000,000,000 ms contains the fixed clock, so only the flag
         // can let the player through.
         init["maintenance"] = 0;
         init["maintenance_info"] = {{"start_date", 0}, {"end_date", 9'000'000'000'000}};
     },
     "1.0.3",
     false},
    {"SameVersionAndCode",
     {},
     [](nlohmann::ordered_json& init) {
         // Equal values don't force. A code of 13 passes here, while 14 forces in the case further
         // down, so the reply's code must be the greater one.
         init["force_code"] = 13;
         init["force_version"] = "1.0.3";
     },
     "1.0.3",
     false},
    {"VersionsComparedPerNumber",
     {},
     [](nlohmann::ordered_json& init) { init["force_version"] = "1.10"; },
     "1.2",
     true},
    {"NewerAppByNumber", {}, [](nlohmann::ordered_json& init) { init["force_version"] = "1.2"; }, "1.10", false},
    {"UnparsableVersionLeavesTheCode",
     {},
     [](nlohmann::ordered_json& init) { init["force_version"] = "v2-beta"; },
     "1.0.3",
     false},
    {"UnparsableVersionCodeStillForces",
     {},
     [](nlohmann::ordered_json& init) {
         // Shows that an unreadable version doesn't end the whole test: the code is still compared
         // and forces the update on its own.
         init["force_version"] = "latest";
         init["force_code"] = 14;
     },
     "1.0.3",
     true},
    {"UnparsableAppVersion",
     {},
     [](nlohmann::ordered_json& init) { init["force_version"] = "9.9"; },
     "1.0.3-beta",
     false},
};

class SplashPassTest : public StartScenesTest, public ::testing::WithParamInterface<PassCase> {};

TEST_P(SplashPassTest, MaintenanceAndUpdateTestsDecide) {
    const PassCase& c = GetParam();
    std::string data = SERVICE_DATA_DIR;
    // Without an edit the unchanged service data is used. With one, only the init part of the
    // start-up reply is altered and the other replies stay as they are.
    if (c.edit)
        data = EditedData(c.name, [&c](const std::string& file, nlohmann::ordered_json& reply) {
            if (file == "init.json") c.edit(reply["data"]["init"]);
        });
    Engine::Device::SetVersion(c.deviceVersion);
    Standin standin(c.switches, data);
    UseStandin(standin);
    ASSERT_NE(EnterSplash(), nullptr);
    ASSERT_TRUE(RunSplash());
    StepFrames(2);
    // The update test comes before the local notifications in the chain, so a forced update must
    // leave none scheduled.
    if (c.forced) {
        const Shown shown = TopPopup();
        EXPECT_EQ(shown.kind, "simple");
        EXPECT_EQ(shown.title, UPDATE);
        EXPECT_EQ(ActiveScene(), "1.Splash");
        EXPECT_TRUE(Native::Desktop::DesktopPlugin::localPushes().empty()) << "the chain stopped";
    } else {
        EXPECT_EQ(Top(), nullptr);
        EXPECT_EQ(ActiveScene(), "2.PrivacyPolicy");
    }
}

INSTANTIATE_TEST_SUITE_P(Replies, SplashPassTest, ::testing::ValuesIn(PASS_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SplashVersionTest, DottedVersionsParseAsTwoToFourNumbers) {
    EXPECT_EQ(SplashScene::ParseVersion("1.0.3"), (std::array<int64_t, 4>{1, 0, 3, 0}));
    EXPECT_EQ(SplashScene::ParseVersion("1.10"), (std::array<int64_t, 4>{1, 10, 0, 0}));
    EXPECT_EQ(SplashScene::ParseVersion("1.2.3.4"), (std::array<int64_t, 4>{1, 2, 3, 4}));
    for (const char* bad : {"", "1", "1.", ".1", "1..2", "1.2.3.4.5", "a.b", "1.-2", "1.2 ", " 1.2", "1.2x"})
        EXPECT_FALSE(SplashScene::ParseVersion(bad).has_value()) << '"' << bad << '"';
}

// ---- privacy consent ----

class PrivacyTest : public StartScenesTest {
protected:
    // Steps three frames so that the scene's start-up work is done before the form is handed out.
    // Also keeps the scene, which some tests ask about its loading state.
    PrivacyPolicyPopup* Enter() {
        EXPECT_TRUE(Engine::SceneManager::LoadSceneNow("2.PrivacyPolicy"));
        scene = Engine::GameObject::Find("PrivacyPolicyScene")->GetComponent<PrivacyPolicyScene>();
        StepFrames(3);
        return scene ? scene->popup.Get() : nullptr;
    }

    // Each call also checks that the label's colour agrees with the button's state, so the tests
    // that use it cover both at once.
    static bool OkActive(PrivacyPolicyPopup* form) {
        const bool interactable = form->btnOk->interactable();
        EXPECT_EQ(form->okText->color, interactable ? form->activeTextColor : form->inactiveTextColor);
        return interactable;
    }

    PrivacyPolicyScene* scene = nullptr;
};

TEST_F(PrivacyTest, ConfirmWorksOnlyWhileBothTogglesAreOn) {
    Standin standin;
    FetchInit(standin);
    PrivacyPolicyPopup* form = Enter();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->gameObject()->activeSelf());
    EXPECT_EQ(form->canvasGroup->alpha, 1.0f);
    EXPECT_FALSE(form->service->isOn());
    EXPECT_FALSE(form->policy->isOn());
    EXPECT_FALSE(OkActive(form));
    EXPECT_EQ(form->okText->color, Engine::Color::FromBytes(129, 129, 129, 255));

    Tap(form->service.Get());
    EXPECT_TRUE(form->service->isOn());
    EXPECT_FALSE(OkActive(form)) << "one toggle";
    Tap(form->policy.Get());
    EXPECT_TRUE(OkActive(form)) << "both toggles";
    EXPECT_EQ(form->okText->color, Engine::Color::FromBytes(73, 42, 21, 255));
    Tap(form->service.Get());
    EXPECT_FALSE(OkActive(form)) << "one switched off again";
    // The tap lands on a disabled button, and the missing key proves that no consent is stored
    // through it.
    Tap(form->btnOk.Get());
    EXPECT_FALSE(PlayerPrefs::HasKey(PrivacyPolicyScene::Id)) << "an inactive confirm does nothing";
    Tap(form->service.Get());
    EXPECT_TRUE(OkActive(form));
}

TEST_F(PrivacyTest, ReadButtonsOpenThePagesOfTheStartUpReply) {
    Standin standin;
    // The scene is entered without the splash, whose chain would otherwise have fetched the reply
    // that holds the page addresses.
    FetchInit(standin);
    PrivacyPolicyPopup* form = Enter();
    ASSERT_NE(form, nullptr);
    Tap(form->serviceRead.Get());
    EXPECT_TRUE(PluginCalled("openWebView(" + standin.Base() + "/pages/terms.html"));
    Tap(form->policyRead.Get());
    EXPECT_TRUE(PluginCalled("openWebView(" + standin.Base() + "/pages/privacy.html"));
}

TEST_F(PrivacyTest, ConfirmStoresTheConsentAndLetsTheWaitingSceneIn) {
    Standin standin;
    FetchInit(standin);
    PrivacyPolicyPopup* form = Enter();
    ASSERT_NE(form, nullptr);
    StepSeconds(2);
    EXPECT_EQ(ActiveScene(), "2.PrivacyPolicy") << "the next scene waits for consent";
    // The next scene is already loading behind the form, but neither active nor built, so consent
    // only has to release it.
    EXPECT_TRUE(scene->isLoading());
    EXPECT_EQ(homeBuilt, 0) << "held back";
    int loads = 0;
    // Counts arrivals by scene name. A second activation would make the count 2, which the final
    // active scene alone would not reveal.
    Engine::SceneManager::sceneLoaded().AddListener(Engine::Action<std::string>::Unowned([&loads](std::string name) {
        if (name == HOME) ++loads;
    }));
    Tap(form->service.Get());
    Tap(form->policy.Get());
    // Switching both toggles on is not consent yet; only the confirm button writes the preference.
    EXPECT_FALSE(PlayerPrefs::HasKey(PrivacyPolicyScene::Id));
    Tap(form->btnOk.Get());
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == HOME; }, 60));
    EXPECT_EQ(PlayerPrefs::GetInt(PrivacyPolicyScene::Id), 1);
    StepFrames(5);
    EXPECT_EQ(loads, 1);
}

TEST_F(PrivacyTest, ConfirmPressedTwiceStoresOnceAndActivatesOnce) {
    Standin standin;
    FetchInit(standin);
    PrivacyPolicyPopup* form = Enter();
    ASSERT_NE(form, nullptr);
    int loads = 0;
    Engine::SceneManager::sceneLoaded().AddListener(Engine::Action<std::string>::Unowned([&loads](std::string name) {
        if (name == HOME) ++loads;
    }));
    Tap(form->service.Get());
    Tap(form->policy.Get());
    // Two presses inside one frame, before the switch: the form's and the scene's own.
    form->OnButtonOk();
    EXPECT_EQ(PlayerPrefs::GetInt(PrivacyPolicyScene::Id), 1);
    EXPECT_FALSE(form->btnOk->interactable());
    // Removes the stored value after the first press, so a second write would show up as the key
    // coming back.
    PlayerPrefs::DeleteKey(PrivacyPolicyScene::Id);
    // Called directly, because a tap on the button just disabled would never reach the handler and
    // its own guard would stay untested.
    form->OnButtonOk();
    scene->OnButtonConfirm();
    EXPECT_FALSE(PlayerPrefs::HasKey(PrivacyPolicyScene::Id)) << "stored once only";
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == HOME; }, 60));
    StepFrames(5);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(homeBuilt, 1);
}

TEST_F(PrivacyTest, RowsWidenForLongTextsAndTheBackgroundFollows) {
    PrivacyPolicyPopup* form = Enter();
    ASSERT_NE(form, nullptr);
    EXPECT_FLOAT_EQ(form->bg->width(), form->serviceForm->width() + PrivacyPolicyPopup::TEXT_PADDING);
    const float shortRow = form->serviceForm->width();
    // Only the policy text is widened, yet both rows must follow, since they share the width of
    // the wider text.
    form->privacyText->SetSizeWithCurrentAnchors(Engine::EAxis::Horizontal, 700);
    StepFrames(1);
    // The row takes the text's width of 700, its left offset and one padding. The background then
    // adds a second padding around the row.
    const float wide = 700 + form->serviceText->anchoredPosition().x + PrivacyPolicyPopup::TEXT_PADDING;
    EXPECT_GT(wide, shortRow);
    EXPECT_FLOAT_EQ(form->serviceForm->width(), wide);
    EXPECT_FLOAT_EQ(form->privacyForm->width(), wide);
    EXPECT_FLOAT_EQ(form->bg->width(), wide + PrivacyPolicyPopup::TEXT_PADDING);
}

// Where a scripted run presses: printed for the road scripts, checked to be on screen.
TEST_F(PrivacyTest, PressPointsOnTheScreen) {
    // The bounds are those of a 1280 by 720 screen, with its edges excluded, so a button moved off
    // the screen fails the test by name.
    auto print = [](const char* name, const Engine::Component* part) {
        const Engine::Vector2 p = ScriptPoint(part);
        std::printf("%-28s %4.0f %4.0f\n", name, p.x, p.y);
        EXPECT_TRUE(p.x > 0 && p.x < 1280 && p.y > 0 && p.y < 720) << name;
    };
    PrivacyPolicyPopup* form = Enter();
    ASSERT_NE(form, nullptr);
    print("privacy service toggle", form->service.Get());
    print("privacy policy toggle", form->policy.Get());
    print("privacy terms read", form->serviceRead.Get());
    print("privacy policy read", form->policyRead.Get());
    print("privacy confirm", form->btnOk.Get());

    // The failure popups over the splash: the exception kind and the notification kind.
    ASSERT_NE(EnterSplash(), nullptr);
    // No service has been set up in this test so far, so the splash ends in a popup of the
    // exception kind.
    ASSERT_TRUE(RunSplash());
    StepSeconds(1.1);
    ASSERT_EQ(TopPopup().kind, "exception");
    print("exception popup button", TopPopup().confirm);
    // Clears the first popup, since RunSplash would otherwise return at once on it and the second
    // splash would not be run.
    PopupManager::Instance()->DestroyPopup();
    Standin standin({"--force-update=code"});
    UseStandin(standin);
    ASSERT_NE(EnterSplash(), nullptr);
    ASSERT_TRUE(RunSplash());
    StepSeconds(1.1);
    ASSERT_EQ(TopPopup().kind, "simple");
    print("notification popup button", TopPopup().confirm);
}

}  // namespace
}  // namespace Tovix::Module::CommonScene
