// The modules' sample scenes as a developer uses them: each button, field and touch target
// pressed by script, and what the module does and the log says.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "devtools/samples/BackKeySampleScene.h"
#include "devtools/samples/InputSampleScene.h"
#include "devtools/samples/LocalizeSampleScene.h"
#include "devtools/samples/ServerSampleScene.h"
#include "devtools/testing/DevtoolsTest.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/net/Net.h"
#include "engine/platform/device/AndroidBridge.h"
#include "engine/platform/device/Device.h"
#include "engine/platform/headless/HeadlessInput.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "modules/core/CustomUIButton.h"
#include "modules/input/InputManager.h"
#include "modules/input/UserInput.h"
#include "modules/native/NativeManager.h"
#include "modules/native/desktop/DesktopPlugin.h"
#include "modules/sound/SoundManager.h"
#include "shell/server/ServerManager.h"
#include "shell/server/ServiceTest.h"

namespace {

using Engine::GameObject;
using Engine::Headless::HeadlessInput;
using Tovix::Module::Sound::ESoundType;
using Tovix::Module::Sound::SoundManager;

// Shared helpers for the sample scenes: buttons are pressed by their scene path, and sounds are
// read back from the manager by channel.
class ModuleSamplesTest : public DevtoolsTesting::DevtoolsTest {
protected:
    void Press(const std::string& path) {
        GameObject* go = GameObject::Find(path);
        // A failed ASSERT leaves this helper but not the calling test, which runs on after the
        // missing button has been reported.
        ASSERT_NE(go, nullptr) << path;
        Tap(go->GetComponent<Engine::Button>());
    }
    // Paused sounds are listed too, which lets the sound test find its source again in order to
    // resume it.
    static std::vector<Tovix::Module::Sound::SourceObject*> Playing(ESoundType channel) {
        return SoundManager::Instance()->GetSounds(channel);
    }
};

// ---- sound ----

TEST_F(ModuleSamplesTest, TheSoundButtonsStartMutePauseResumeAndStopEachChannel) {
    ASSERT_TRUE(Open("ModuleSample_Sound"));
    // One row for each channel, with the sound's key and the names of its six buttons. The uneven
    // spellings have to stay, since the buttons are found by these exact names.
    struct Case {
        ESoundType channel;
        const char *key, *start, *mute, *unmute, *pause, *resume, *stop;
    } cases[] = {
        {ESoundType::Bgm, "sample_bgm", "OnStartBGM", "OnMuteBgm", "OffMuteBgm", "OnPauseBGM", "OnResumeBgm",
         "OnStopBgm"},
        {ESoundType::Narration, "sample_narration", "OnStartNarr", "OnMuteNarr", "OffMuteNarr", "OnPauseNarr",
         "OnResumeNarr", "OnStopNarr"},
        {ESoundType::Effect, "sample_effect", "OnStarEffect", "OnMuteEffect", "OffMuteEffect", "OnPauseEffect",
         "OnResumeEffect", "OnStopEffect"},
        {ESoundType::UI, "sample_ui", "OnStartUI", "OnMuteUI", "OffMuteUI", "OnPauseUI", "OnResumeUI", "OnStopUI"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Asks the manager afresh on each use instead of keeping a pointer, because starting and
        // stopping change the list. The newest sound is taken, or null when the channel is empty.
        auto source = [&c] {
            const auto sounds = Playing(c.channel);
            return sounds.empty() ? nullptr : sounds.back()->GetComponent<Engine::AudioSource>();
        };
        // Each press is followed by the pause: a press and its look take their time.
        Press(std::string("Canvas/") + c.start);
        // Has to be an ASSERT: the next line takes the last element, which an empty list does not
        // have.
        ASSERT_NE(source(), nullptr) << "it plays";
        EXPECT_EQ(Playing(c.channel).back()->sourceData.key, c.key);
        Press(std::string("Canvas/") + c.pause);
        EXPECT_FALSE(source()->isPlaying());
        Press(std::string("Canvas/") + c.resume);
        EXPECT_TRUE(source()->isPlaying());
        Press(std::string("Canvas/") + c.mute);
        EXPECT_TRUE(source()->mute());
        Press(std::string("Canvas/") + c.unmute);
        EXPECT_FALSE(source()->mute());
        Press(std::string("Canvas/") + c.stop);
        // The stopped sound gets a frame to leave the channel's list.
        StepFrames(1);
        EXPECT_TRUE(Playing(c.channel).empty()) << "stopped and removed";
    }
    EXPECT_EQ(CountLogged(Engine::ELogType::Error), 0) << Errors();
}

TEST_F(ModuleSamplesTest, TheHeartbeatRepeatsAtItsIntervalUntilStopped) {
    ASSERT_TRUE(Open("ModuleSample_Sound"));
    // Taken before the press, so the first beat can be measured against it.
    const double start = Now();
    Press("Canvas/OnPlayEffectLoopWithInterval");
    // Four seconds take in the beats at 0, 1.9 and 3.8 s but not the next one, due at 5.7 s.
    StepSeconds(4);
    // A 0.4 s beat, then a 1.5 s pause: beats at 0, 1.9 and 3.8 s.
    const std::vector<double> beats = StartsOf("sample_heartbeat");
    // Stops the test on a wrong count, since the lines below index into the list.
    ASSERT_EQ(beats.size(), 3u);
    EXPECT_NEAR(beats[1] - beats[0], 1.9, 0.05);
    EXPECT_NEAR(beats[0] - start, 0, 0.1);
    Press("Canvas/OnStopEffectLoopWithInterval");
    // Without the stop, the beats at 5.7 and 7.6 s would fall into this wait and raise the count
    // above three.
    StepSeconds(4);
    EXPECT_EQ(StartsOf("sample_heartbeat").size(), 3u) << "no beat after the stop";
}

// ---- touch ----

TEST_F(ModuleSamplesTest, TheTouchTargetsTintAndLogTheirPressDragAndRelease) {
    ASSERT_TRUE(Open("ModuleSample_Input"));
    auto* sample = GameObject::Find("InputSample")->GetComponent<Tovix::Module::Input::SampleScene>();
    // OnEnable has already handed the sample's boundary to the shared input manager.
    EXPECT_EQ(Tovix::Module::Input::InputManager::Instance()->MovableBoundary.Get(), sample->movableInput.Get());
    GameObject* tissue = GameObject::Find("Tissue");
    const Engine::Vector3 at = tissue->transform()->position();
    // Drops what loading the scene has logged, so the entries below come from this touch.
    ClearLogs();
    HeadlessInput::PressWorld(at);
    StepFrames(2);
    EXPECT_TRUE(Logged("Press. IsEnter : True"));
    EXPECT_EQ(tissue->GetComponent<Engine::SpriteRenderer>()->color, Engine::Color::green);
    HeadlessInput::MoveWorld(at + Engine::Vector3(1, 0, 0));
    StepFrames(2);
    EXPECT_TRUE(Logged("Drag. : Tissue"));
    EXPECT_TRUE(LoggedContaining("[input position]  3d: (")) << "the pointer, every frame a pointer is there";
    HeadlessInput::ReleaseWorld(at + Engine::Vector3(1, 0, 0));
    StepFrames(2);
    EXPECT_TRUE(Logged("Release. IsEnter : True")) << "it followed the pointer";
    EXPECT_EQ(tissue->GetComponent<Engine::SpriteRenderer>()->color, Engine::Color::blue);

    // The star slides sideways only: a release high above it is not over it.
    GameObject* star = GameObject::Find("Star");
    const Engine::Vector3 s = star->transform()->position();
    // The tissue's press and release were logged in the same words, so they must be gone before
    // the star is judged.
    ClearLogs();
    HeadlessInput::PressWorld(s);
    HeadlessInput::MoveWorld(s + Engine::Vector3(0, 2, 0));
    HeadlessInput::ReleaseWorld(s + Engine::Vector3(0, 2, 0));
    // Three queued pointer events need several frames to be played through.
    StepFrames(4);
    EXPECT_TRUE(Logged("Press. IsEnter : True"));
    EXPECT_TRUE(Logged("Release. IsEnter : False"));

    // Drags stay inside the movable area.
    const Engine::Vector3 t = tissue->transform()->position();
    HeadlessInput::PressWorld(t);
    // The pointer goes 30 units up, far beyond the area, while the tissue has to stay below 3.4.
    HeadlessInput::MoveWorld(t + Engine::Vector3(0, 30, 0));
    HeadlessInput::ReleaseWorld(t + Engine::Vector3(0, 30, 0));
    StepFrames(4);
    EXPECT_LT(tissue->transform()->position().y, 3.4f);

    // Switched off, the sample hears nothing more.
    sample->SetEnabled(false);
    ClearLogs();
    HeadlessInput::PressWorld(tissue->transform()->position());
    HeadlessInput::ReleaseWorld(tissue->transform()->position());
    StepFrames(3);
    EXPECT_FALSE(LoggedContaining("Press. IsEnter"));
}

// ---- localization ----

TEST_F(ModuleSamplesTest, TheBundleSampleShowsTheTextAndThePictureOfATypedName) {
    Engine::Device::SetDebugBuild(true);  // the packaged bundle, at once
    // Set before the scene opens, because the sample asks for its bundle in Start.
    Engine::Device::SetSystemLanguage(Engine::ESystemLanguage::English);
    ASSERT_TRUE(Open("ModuleSample_Localize"));
    StepFrames(2);
    EXPECT_TRUE(GameObject::Find("Canvas/Ready")) << "shown once the bundle is loaded";
    // The unknown key comes last, so its empty result has to replace text that is already showing.
    struct Case {
        const char* key;
        const char* text;
    } cases[] = {{"sample_hello", "Hello, doctor!"},
                 {"sample_two_lines", "The first line\nand the second line"},
                 {"no_such_key", ""}};
    auto* field = GameObject::Find("Canvas/StringField")->GetComponent<Engine::InputField>();
    auto* result = GameObject::Find("Canvas/ResultText")->GetComponent<Engine::Text>();
    for (const Case& c : cases) {
        field->SetText(c.key);
        Press("Canvas/ShowText");
        EXPECT_EQ(result->text, c.text) << c.key;
    }
    auto* pictureField = GameObject::Find("Canvas/TextureField")->GetComponent<Engine::InputField>();
    auto* picture = GameObject::Find("Canvas/ResultImage")->GetComponent<Engine::Image>();
    pictureField->SetText("sample_picture");
    Press("Canvas/ShowPicture");
    ASSERT_NE(picture->sprite, nullptr);
    // The size comes from SetNativeSize, which the sample calls after assigning the sprite.
    EXPECT_EQ(picture->rectTransform()->sizeDelta(), Engine::Vector2(96, 64)) << "at the picture's own size";
    // Tried after a name that worked, so the check shows that the old picture is removed and not
    // merely that none was set.
    pictureField->SetText("no_such_picture");
    Press("Canvas/ShowPicture");
    EXPECT_EQ(picture->sprite, nullptr);
    // The editor-only components ride along and do nothing.
    EXPECT_EQ(CountLogged(Engine::ELogType::Error), 0) << Errors();
}

TEST_F(ModuleSamplesTest, WithoutABundleTheSampleStillGoesOnAndEveryKeyReadsEmpty) {
    // The game's assets without their language bundles.
    namespace fs = std::filesystem;
    // The process id in the folder name keeps test runs going on side by side out of each other's
    // copies.
    const fs::path copy = fs::temp_directory_path() / ("no_bundles_" + std::to_string(::getpid()));
    // Clears a folder that an earlier run with the same id may have left behind.
    fs::remove_all(copy);
    fs::copy(HOSPITAL_ASSETS_DIR, copy, fs::copy_options::recursive);
    // Just the bundles go; the scene itself still has to load from this copy.
    fs::remove_all(copy / "bundles");
    // Points the assets at the copy, then installs the content again, before the scene is loaded
    // from there.
    Engine::InstallAssets(copy.string());
    Engine::InstallContent();
    Engine::Device::SetDebugBuild(true);
    ClearLogs();
    ASSERT_TRUE(Engine::SceneManager::LoadSceneNow("ModuleSample_Localize"));
    StepFrames(3);
    EXPECT_TRUE(GameObject::Find("Canvas/Ready")) << "shown although the bundle failed";
    // The sample asks for its table whatever the load's result, so this checks that the request
    // ends without a lookup.
    EXPECT_FALSE(LoggedContaining("Can not found TextAsset")) << "no table is read without a bundle";
    GameObject::Find("Canvas/StringField")->GetComponent<Engine::InputField>()->SetText("sample_hello");
    Press("Canvas/ShowText");
    EXPECT_EQ(GameObject::Find("Canvas/ResultText")->GetComponent<Engine::Text>()->text, "");
    fs::remove_all(copy);
}

// ---- back key ----

TEST_F(ModuleSamplesTest, PanelsOpenByTheirButtonsAndCloseByTheirOwnOrTheBackKey) {
    ASSERT_TRUE(Open("ModuleSample_BackKey"));
    auto* sample = GameObject::Find("Sample")->GetComponent<Tovix::Module::Core::BackKeySampleScene>();
    GameObject* bear = sample->testPopups[0].Get();
    GameObject* balloon = sample->testPopups[1].Get();
    // Awake hides both panels, whatever state the scene file gives them.
    EXPECT_FALSE(bear->activeSelf());
    EXPECT_FALSE(balloon->activeSelf());
    Press("Canvas/OpenBear");
    // Lets the first press run its course before another button is tapped.
    StepSeconds(1.1);
    Press("Canvas/OpenBalloon");
    StepSeconds(1.1);
    EXPECT_TRUE(bear->activeSelf());
    EXPECT_TRUE(balloon->activeSelf());

    // Both panels are open here, so the key has to choose between them.
    HeadlessInput::Back();
    StepFrames(2);
    EXPECT_FALSE(balloon->activeSelf()) << "the panel opened last goes first";
    EXPECT_TRUE(bear->activeSelf());
    StepSeconds(1.1);

    // Close button 0 belongs to panel 0, the bear. The back key has already closed the other
    // panel, so this checks the button's own path.
    Tap(sample->popupCloseBtns[0].Get());
    StepFrames(1);
    EXPECT_FALSE(bear->activeSelf()) << "its close button's release closes it";
}

// ---- service client ----

class ServerSampleTest : public ModuleSamplesTest {
protected:
    void SetUp() override {
        ModuleSamplesTest::SetUp();
        Engine::InstallNet();
    }
    // The same base is passed for both addresses, so requests to either reach one service.
    void UseService(const std::string& base) { Tovix::Module::Server::ServerManager::Configure({base, base, 2}); }
    // Steps at most 600 frames, so a reply that does not come fails the test instead of hanging
    // it. The condition is asked once more at the end, which lets a reply in the last frame count.
    bool StepUntil(const std::function<bool()>& done) {
        for (int frame = 0; frame < 600 && !done(); ++frame) StepFrames(1);
        return done();
    }
};

TEST_F(ServerSampleTest, ItLogsWhetherTheStartUpReplyCame) {
    Tovix::Module::Server::Testing::Standin service;
    ASSERT_TRUE(service.Started()) << service.StartOutput();
    // Configured before the scene opens, since the sample sends its first request on starting.
    UseService(service.Base());
    ASSERT_TRUE(Open("ModuleSample_Server"));
    EXPECT_TRUE(StepUntil([this] { return Logged("true"); })) << "the reply's success";
    EXPECT_TRUE(Tovix::Module::Server::ServerManager::Instance()->ShowLog);
    EXPECT_TRUE(LoggedContaining("<color=blue>Request :</color>")) << "with the client's own log";

    // Nothing listens on this port, so the request fails. Loading the scene again makes the sample
    // repeat its start-up request.
    UseService("http://127.0.0.1:" + std::to_string(Tovix::Module::Server::Testing::UnusedLoopbackPort()));
    ASSERT_TRUE(Engine::SceneManager::LoadSceneNow("ModuleSample_Server"));
    EXPECT_TRUE(StepUntil([this] { return Logged("init response == null"); }));
}

TEST_F(ServerSampleTest, PagingThroughTheAppsCountsItsRequestsAndStopsWhenAPageFails) {
    // The service offers three pages, which is the count expected in the log below.
    Tovix::Module::Server::Testing::Standin service({"--pages", "3"});
    ASSERT_TRUE(service.Started()) << service.StartOutput();
    UseService(service.Base());
    ASSERT_TRUE(Open("ModuleSample_Server"));
    auto* sample = GameObject::Find("Sample")->GetComponent<Tovix::Module::Server::SampleScene>();
    // The coroutine advances with the frames, so StepUntil is what carries the paging forward.
    sample->StartCoroutine(sample->CMoreAppAutoLastKeyRequestTest(5));
    EXPECT_TRUE(StepUntil([this] { return LoggedContaining("@: "); }));
    EXPECT_TRUE(Logged("@: 3")) << "three pages, the last with an empty key";

    Tovix::Module::Server::Testing::Standin broken({"--close-connections"});
    UseService(broken.Base());
    // The same sample object is used again, so the first run's requests have to be taken off the
    // count.
    sample->reqCount = 0;
    // Without this the first run's "@: 3" would still be in the log and break the last check.
    ClearLogs();
    sample->StartCoroutine(sample->CMoreAppAutoLastKeyRequestTest(5));
    EXPECT_TRUE(StepUntil([this] { return LoggedContaining("paging stops"); }));
    EXPECT_EQ(sample->reqCount, 1) << "one failed page, no endless asking";
    // The total is logged when paging gets to its end, so a run cut short must not show one.
    EXPECT_FALSE(LoggedContaining("@: "));
}

// ---- phone platform ----

TEST_F(ModuleSamplesTest, EachBridgeButtonMakesItsCallIntoThePlugin) {
    Engine::Android::InstallAndroidBridge();
    // The bridge and the plugin are in place before the scene opens, so calls made while it starts
    // have somewhere to go.
    Tovix::Module::Native::Desktop::DesktopPlugin::Install({});
    ASSERT_TRUE(Open("ModuleSample_Native"));
    EXPECT_EQ(Tovix::Module::Native::NativeManager::INTERSTITIAL_ID, "test/interstitial");
    using Tovix::Module::Native::Desktop::DesktopPlugin;
    // Pairs a button with the beginning of the call it should make. Where the text stops at the
    // opening bracket, the arguments are left unchecked.
    struct Case {
        const char* button;
        const char* call;
    } cases[] = {
        {"btnWebView", "Util.openWebView(https://service.example/policy/service)"},
        {"btnSetPush", "Util.setLocalPush("},
        {"btnInterstitial", "AdmobManager.showInterstitial("},
        {"btnPopup", "Util.showAppPage(com.example.otherapp)"},
        {"btnYoutube", "Util.showYoutube(https://video.example/channel/hospital)"},
        {"btnWebAppView", "Util.openWebAppView(https://www.example.org/)"},
    };
    for (const Case& c : cases) {
        // Remembers how many calls exist, so that one made by an earlier button cannot satisfy
        // this row.
        const size_t before = DesktopPlugin::calls().size();
        Press(std::string("Canvas/") + c.button);
        StepSeconds(1.1);
        // Looks through all the new calls, since a press may make more than one. rfind with
        // position 0 matches at the start of the text alone, which makes it a prefix test.
        bool made = false;
        for (size_t i = before; i < DesktopPlugin::calls().size(); ++i)
            made = made || DesktopPlugin::calls()[i].rfind(c.call, 0) == 0;
        EXPECT_TRUE(made) << c.button << ": " << c.call;
    }
    // Checks the beginning of the logged push data, including that the Korean text comes through
    // unchanged.
    EXPECT_TRUE(LoggedContaining(
        "Json Data >> {\"key\":\"abc1234\",\"title\":\"미라푸\",\"contents\":\"안녕하세요 반가워요.\""));
    // Six buttons were pressed, but just one of them may schedule a local push.
    ASSERT_EQ(DesktopPlugin::localPushes().size(), 1u);
}

}  // namespace
