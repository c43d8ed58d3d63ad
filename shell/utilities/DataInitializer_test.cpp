/*
 * Runs DataInitializer through real scene loads against the desktop plug-in, which records each
 * bridge call as text. Two scenes each create the component, so the tests can tell a first Awake
 * from a second one, and an engine reset plays the part of a restart. The ids are set in SetUp
 * because Awake reads them as soon as a scene brings the component alive.
 */
#include "shell/utilities/DataInitializer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/tween/TweenRegistry.h"
#include "modules/native/NativeManager.h"
#include "modules/native/desktop/DesktopPlugin.h"
#include "shell/server/ServerManager.h"
#include "shell/server/ServiceTest.h"
#include "shell/utilities/UtilitiesTypes.h"

namespace {

using Engine::GameObject;
using Engine::Input;
using Tovix::Module::Native::NativeManager;
using Tovix::Module::Native::Desktop::DesktopPlugin;
using Tovix::Module::Server::ServerManager;

// Matches the whole recorded text, arguments included, so a banner loaded with another unit does
// not count.
int CallsOf(const std::string& call) {
    const auto& calls = DesktopPlugin::calls();
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

class DataInitializerTest : public Tovix::Module::Server::Testing::ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        RegisterUtilitiesTypes(Engine::TypeRegistry::Instance());
        DataInitializer::SetAdIds({"maker-app", "maker-banner", "maker-interstitial"});
        Engine::SceneManager::RegisterScene("Logo",
                                            [] { GameObject::Create("Launch")->AddComponent<DataInitializer>(); });
        Engine::SceneManager::RegisterScene("Splash",
                                            [] { GameObject::Create("Launch")->AddComponent<DataInitializer>(); });
    }
};

TEST_F(DataInitializerTest, AppliesTheLaunchSettingsWhenItComesAlive) {
    // Switched on first, so that finding it off afterwards can only be the work of Awake.
    Input::SetMultiTouchEnabled(true);
    const size_t tweenSlots = Engine::TweenDetail::TweenRegistry::Instance().SlotCount();
    // The capacity asked for is 1250 + 312 = 1562 slots; starting below that is what makes the
    // later check prove growth.
    ASSERT_LT(tweenSlots, static_cast<size_t>(DataInitializer::TWEEN_CAPACITY + DataInitializer::SEQUENCE_CAPACITY));

    ASSERT_TRUE(Engine::SceneManager::LoadSceneNow("Logo"));

    EXPECT_FALSE(Input::multiTouchEnabled());
    EXPECT_GE(Engine::TweenDetail::TweenRegistry::Instance().SlotCount(), 1250u + 312u);
    // The plug-in stand-in answers with the build's version code.
    EXPECT_EQ(ServerManager::Instance()->VersionCode, 13);
    EXPECT_EQ(CallsOf("Util.getVersion()"), 1);
    EXPECT_EQ(NativeManager::APP_ID, "maker-app");
    EXPECT_EQ(NativeManager::BANNER_ID, "maker-banner");
    EXPECT_EQ(NativeManager::INTERSTITIAL_ID, "maker-interstitial");

    // The ad network comes up a frame later and must already find the maker's units.
    StepFrames(2);
    EXPECT_EQ(CallsOf("AdmobManager.addBanner(maker-banner)"), 1);
    EXPECT_EQ(CallsOf("AdmobManager.loadInterstitial(maker-interstitial)"), 1);
}

TEST_F(DataInitializerTest, ASecondStartUpSceneChangesNothing) {
    ASSERT_TRUE(Engine::SceneManager::LoadSceneNow("Logo"));
    StepFrames(1);
    // What the first scene's settings became may be changed later; the second must not undo it.
    Input::SetMultiTouchEnabled(true);
    // Any value other than the plug-in's 13 would do: a second run of the settings would put 13
    // back.
    ServerManager::Instance()->VersionCode = 7;
    DataInitializer::SetAdIds({"other-app", "other-banner", "other-interstitial"});

    Engine::SceneManager::LoadScene("Splash");
    StepFrames(2);
    ASSERT_EQ(Engine::SceneManager::GetActiveScene()->name(), "Splash");

    EXPECT_TRUE(Input::multiTouchEnabled());
    EXPECT_EQ(ServerManager::Instance()->VersionCode, 7);
    // Still the one call from the first scene, so the second Awake returned before it reached the
    // bridge.
    EXPECT_EQ(CallsOf("Util.getVersion()"), 1);
    EXPECT_EQ(NativeManager::BANNER_ID, "maker-banner");
}

TEST_F(DataInitializerTest, EveryNewProcessAppliesThemAgain) {
    ASSERT_TRUE(Engine::SceneManager::LoadSceneNow("Logo"));
    ASSERT_EQ(ServerManager::Instance()->VersionCode, 13);
    // An engine reset is what a new process looks like to the game.
    Engine::ResetEngine();
    // Awake asks the bridge for the version code, so the plug-in is installed again after the
    // reset and before the component is added.
    Tovix::Module::Native::Desktop::DesktopPluginSettings plugin;
    plugin.versionCode = 13;
    DesktopPlugin::Install(plugin);
    Input::SetMultiTouchEnabled(true);
    // No scene is needed here: adding the component runs Awake, and the checks follow without a
    // frame step.
    GameObject::Create("Launch")->AddComponent<DataInitializer>();
    EXPECT_FALSE(Input::multiTouchEnabled());
    EXPECT_EQ(ServerManager::Instance()->VersionCode, 13);
}

}  // namespace
