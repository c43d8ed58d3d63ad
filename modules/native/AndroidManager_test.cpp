/*
 * Runs the Android bridge against the desktop plug-in and checks what crosses between them.
 * Requests show up as recorded calls, opened addresses and log lines, while answers travel through
 * SendMessage and need frames to be stepped before their effect can be read. A test that wants the
 * plug-in installs it before it first touches NativeManager, because the manager fetches its Java
 * instances when it is created. The last test uses the logging bridge on its own, without a
 * plug-in.
 */
#include "modules/native/AndroidManager.h"

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/device/AndroidBridge.h"
#include "engine/platform/device/Device.h"
#include "engine/testing/EngineTest.h"
#include "modules/native/DummyNativeManager.h"
#include "modules/native/NativeManager.h"
#include "modules/native/NativeTypes.h"
#include "modules/native/desktop/DesktopPlugin.h"

namespace {

using namespace Tovix::Module::Native;
using Desktop::DesktopPlugin;

class NativeTest : public Engine::Testing::EngineTest {
protected:
    // Emptying the class registry takes away a plug-in left by an earlier test, so each test
    // starts without one. The types are registered because SendMessage looks up methods by name.
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Device::Reset();
        Engine::Android::InstallAndroidBridge();
        Engine::Android::JavaClassRegistry::Reset();
        RegisterNativeTypes(Engine::TypeRegistry::Instance());
    }
    // Call this before the first NativeBridge() or Android(); a manager made earlier has found no
    // Java classes and stays without them.
    void InstallPlugin(bool failBanner = false, std::string storePage = {}) {
        Desktop::DesktopPluginSettings s;
        // Differs from 0, the answer without a plug-in, so the version test can tell the two
        // apart.
        s.versionCode = 13;
        s.failBanner = failBanner;
        // An empty argument keeps the default address of the settings.
        if (!storePage.empty()) s.storePageAddress = std::move(storePage);
        DesktopPlugin::Install(s);
    }
    // The downcast holds because NativeManager::Init creates an AndroidManager and nothing else.
    // It must be a cast from the bridge type, since that is the second base and its pointer may
    // differ from the object's own.
    AndroidManager* Android() { return static_cast<AndroidManager*>(NativeManager::NativeBridge()); }
};

TEST_F(NativeTest, InitMakesOnePersistentAndroidManager) {
    InstallPlugin();
    INativeMessageBridge* bridge = NativeManager::NativeBridge();
    EXPECT_EQ(NativeManager::NativeBridge(), bridge);
    // Both sides are compared as NativeEvent, the base the two accessors have in common here.
    EXPECT_EQ(static_cast<NativeEvent*>(Android()), NativeManager::NativeEvent());
    Engine::GameObject* go = Android()->gameObject();
    EXPECT_EQ(go->name(), "AndroidManager");
    EXPECT_TRUE(go->dontDestroyOnLoad());
    // Both instances are fetched before either is initialised. No addBanner appears, because no
    // frame has yet delivered OnInitAdmob. The word "activity" is how the plug-in writes any Java
    // object argument.
    EXPECT_EQ(DesktopPlugin::calls(),
              (std::vector<std::string>{"Util.getInstance()", "AdmobManager.getInstance()", "Util.init(activity)",
                                        "AdmobManager.init(activity, false)"}));
}

TEST_F(NativeTest, WithoutThePlugInCallsDoNothingAndTwoOfThemLog) {
    NativeManager::NativeBridge()->OpenWebView("https://example.org");
    NativeManager::NativeBridge()->ShowIntroVideo();
    // Counted here, so it covers just the two calls above and not the getters below.
    EXPECT_EQ(CountLogged(Engine::ELogType::Error), 2);
    EXPECT_TRUE(Logged("_utilInstance is Null"));
    EXPECT_EQ(NativeManager::NativeBridge()->GetVersionCode(), 0);
    EXPECT_EQ(Android()->GetCountry(), "AOS");
    EXPECT_FALSE(Android()->IsWifiConnected());
}

TEST_F(NativeTest, VersionCodeComesFromThePlugIn) {
    InstallPlugin();
    EXPECT_EQ(NativeManager::NativeBridge()->GetVersionCode(), 13);
    EXPECT_TRUE(Logged("GetVersionCode() Call native android-method getVersion"));
    EXPECT_TRUE(Logged("version : 13"));
}

TEST_F(NativeTest, IntroVideoEndReachesListenersInOrderAfterTheDelay) {
    InstallPlugin();
    std::vector<std::string> heard;
    auto* a = Engine::GameObject::Create("a");
    NativeEvent* ev = NativeManager::NativeEvent();
    ev->AddIntroVideoListener(Engine::Action<>(a, [&] { heard.push_back("first"); }));
    ev->AddIntroVideoListener(Engine::Action<>(a, [&] { heard.push_back("second"); }));
    Engine::Action<> removed(a, [&] { heard.push_back("removed"); });
    NativeManager::NativeBridge()->ShowIntroVideo();
    // 0.9 seconds and then 1.1 in total bracket the delay of the answer, so the test fails if it
    // comes early or late.
    StepSeconds(0.9);
    EXPECT_TRUE(heard.empty());
    EXPECT_NE(Engine::GameObject::Find("IntroVideo"), nullptr) << "the card plays while the video would";
    StepSeconds(0.2);
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"}));
    // The plug-in destroys the card just before it sends the answer, so both effects are visible
    // after the same step.
    EXPECT_EQ(Engine::GameObject::Find("IntroVideo"), nullptr);
}

TEST_F(NativeTest, BannerMessagesSetTheHeight) {
    InstallPlugin();
    // Creating the manager starts the chain: it calls init on the plug-in, and the frames below
    // deliver the answers.
    Android();
    StepFrames(2);  // OnInitAdmob -> addBanner -> OnSuccessAddBanner("150")
    EXPECT_EQ(Android()->bannerPixelHeight(), 150);
    // 150 of 1500 pixels is a tenth of the screen, and the full view is 2 * 3.6 = 7.2 units high,
    // hence 0.72.
    EXPECT_FLOAT_EQ(Android()->GetBannerHeight(3.6f, 1500), 0.72f);
    auto* cameraObject = Engine::GameObject::Create("Main Camera");
    // The tag makes this the main camera, from which the overload without arguments takes 3.6.
    cameraObject->tag = "MainCamera";
    cameraObject->AddComponent<Engine::Camera>()->orthographicSize = 3.6f;
    // Width and height differ on purpose of the check: dividing by the width would give 0.54
    // instead of 0.72.
    Engine::Screen::SetSize(2000, 1500);
    EXPECT_FLOAT_EQ(Android()->GetBannerHeight(), 0.72f) << "from the main camera and the screen";
    // Sent by hand, as the plug-in was installed to succeed.
    Engine::Android::SendMessage("AndroidManager", "OnFailedAddBanner", "no fill");
    StepFrames(1);
    EXPECT_EQ(Android()->bannerPixelHeight(), 0);
    EXPECT_FLOAT_EQ(Android()->GetBannerHeight(3.6f, 1500), 0.0f);
    EXPECT_TRUE(Logged("OnFailedAddBanner => msg : no fill"));
}

TEST_F(NativeTest, InterstitialCallbackRunsOnceAndOnlyForOn) {
    InstallPlugin();
    int closed = 0;
    auto* owner = Engine::GameObject::Create("owner");
    // "off" must not keep the callback, so the close message that follows finds none and logs
    // that.
    NativeManager::NativeBridge()->InterstitialAd("off", Engine::Action<>(owner, [&] { ++closed; }));
    Engine::Android::SendMessage("AndroidManager", "ClosedInterstitial", "");
    StepFrames(1);
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(Logged("_interstitialAdClosed event null"));
    // "on" makes the plug-in answer with OpenInterstitial and ClosedInterstitial, so one step is
    // enough to run the callback.
    NativeManager::NativeBridge()->InterstitialAd("on", Engine::Action<>(owner, [&] { ++closed; }));
    StepFrames(1);
    EXPECT_EQ(closed, 1);
    // A repeated close message must not run the callback again.
    Engine::Android::SendMessage("AndroidManager", "ClosedInterstitial", "");
    StepFrames(1);
    EXPECT_EQ(closed, 1);
}

TEST_F(NativeTest, LocalPushIsLoggedAndHandedOverWhole) {
    InstallPlugin();
    // The quotes in the contents must arrive escaped, and the numbers must be written without
    // padding: 86400 and 2.5, not 86400.0 or 2.50.
    NativeManager::NativeBridge()->SetLocalPush("7", "Title", "Come \"back\"", 86400, 2.5f, false);
    const std::string json =
        R"({"key":"7","title":"Title","contents":"Come \"back\"","duration":86400,"renewTime":2.5,"isTest":false})";
    EXPECT_TRUE(Logged("Json Data >> " + json));
    // The plug-in gets the whole notification as one JSON argument, the same text that was logged.
    EXPECT_EQ(DesktopPlugin::localPushes(), (std::vector<std::string>{json}));
}

TEST_F(NativeTest, StorePagesAndWebViewsOpenOnlyWebAddresses) {
    struct Case {
        const char* name;
        std::string storePage;
        const char* opened;
    } cases[] = {
        {"the placeholder store", "", "https://store.example/apps/details?id=com.example.game"},
        {"a store of the build's own", "https://shop.example/app/{0}", "https://shop.example/app/com.example.game"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Forgets the addresses opened by the previous case, so the comparison below sees this
        // case alone.
        Engine::Device::Reset();
        // The manager from the first case may live on with its old Util object. The new store
        // address still takes effect, because the plug-in reads its settings from shared state at
        // each call.
        InstallPlugin(false, c.storePage);
        ClearLogs();
        NativeManager::NativeBridge()->MoreApp("com.example.game");
        NativeManager::NativeBridge()->OpenWebView("https://example.org/privacy");
        NativeManager::NativeBridge()->ShowYoutube("javascript:alert(1)");
        // The refused address is absent from the list, so a refusal is not recorded as an opening.
        EXPECT_EQ(Engine::Device::openedUrls(), (std::vector<std::string>{c.opened, "https://example.org/privacy"}));
        EXPECT_TRUE(Logged("Refused to open 'javascript:alert(1)': only http and https addresses are opened."));
    }
}

TEST_F(NativeTest, AddressesWithControlCharactersAreRefusedLikeOtherNonWebAddresses) {
    InstallPlugin();
    // The scheme is a valid one here; the line break alone causes the refusal, and the log shows
    // it as \x0A rather than breaking the line.
    NativeManager::NativeBridge()->OpenWebView("https://example.org/\nprivacy");
    NativeManager::NativeBridge()->ShowYoutube("https://v.example/\x1b]8;;x\x07");
    // The identifier becomes part of the store address, so control characters in it make the whole
    // address unacceptable.
    NativeManager::NativeBridge()->MoreApp("com.example\r\ngame");
    EXPECT_TRUE(Engine::Device::openedUrls().empty());
    EXPECT_EQ(CountLogged(Engine::ELogType::Error), 3);
    EXPECT_TRUE(
        Logged("Refused to open 'https://example.org/\\x0Aprivacy': only http and https addresses are opened."));
}

TEST_F(NativeTest, InAWindowRunStorePagesVideosAndWebViewsReachTheSystemOpener) {
    InstallPlugin();
    std::vector<std::string> opener;
    // Turns off record-only mode, so that accepted addresses go on to the opener set below.
    Engine::Device::SetRecordOnly(false);
    Engine::Device::SetOpener([&opener](const std::string& url) {
        opener.push_back(url);
        return true;
    });
    INativeMessageBridge* bridge = NativeManager::NativeBridge();
    bridge->ShowAppPage("com.example.game");
    bridge->OpenWebView("https://example.org/privacy");
    bridge->ShowYoutube("https://v.example/channel");
    bridge->OpenWebAppView("market://details?id=x");
    // Four requests give three openings, in order: the market address is refused before it reaches
    // the opener.
    EXPECT_EQ(opener, (std::vector<std::string>{"https://store.example/apps/details?id=com.example.game",
                                                "https://example.org/privacy", "https://v.example/channel"}));
    EXPECT_TRUE(Logged("Opening https://example.org/privacy in the system browser"));
    EXPECT_TRUE(Logged("Refused to open 'market://details?id=x': only http and https addresses are opened."));
}

TEST_F(NativeTest, LoggingBridgeRunsTheInterstitialCallbackAtOnce) {
    auto* dummy = Engine::GameObject::Create("dummy")->AddComponent<DummyNativeManager>();
    int closed = 0;
    // Unlike AndroidManager, this bridge runs the callback for "off" too, and before the call
    // returns, so no frame is stepped.
    dummy->InterstitialAd("off", Engine::Action<>(dummy, [&] { ++closed; }));
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(Logged("DummyNativeManager - InterstitialAd() off"));
    dummy->ShowYoutube("https://v.example");
    EXPECT_TRUE(Logged("DummyNativeManager - ShowYoutube(https://v.example)"));
    EXPECT_EQ(dummy->GetVersionCode(), 0);
}

}  // namespace
