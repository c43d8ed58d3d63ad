// Background loads that outlive their scene, distinct draws and shuffles, the connectivity test and
// its popup, and the box test.
#include "stage/common/Util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/platform/device/Device.h"
#include "engine/ui/Text.h"
#include "modules/core/CustomUIButton.h"
#include "modules/localize/LocalizeResourceManager.h"
#include "shell/popup/Exception.h"
#include "shell/popup/PopupManager.h"
#include "stage/common/StageTest.h"

namespace {

using Engine::Vector3;
using StageTesting::AtTimes;
using StageTesting::FRAME;

// Adds nothing of its own to the shared stage fixture; it only gives these tests their suite name.
class UtilTest : public StageTesting::StageTest {};

TEST_F(UtilTest, RandomArrayDrawsDistinctValuesOfTheRange) {
    struct Case {
        const char* name;
        int length, min, max;
        // An empty or reversed range must give 0: for [5, 1) the difference is -4, which may not
        // turn into a huge unsigned length. Five asked of [0, 3) give 3, as only 0, 1 and 2 exist.
        size_t count;
    } cases[] = {
        {"more asked than the range holds", 5, 0, 3, 3},
        {"fewer asked", 2, 10, 20, 2},
        {"empty range", 2, 4, 4, 0},
        {"reversed range", 2, 5, 1, 0},
        {"nothing asked", 0, 0, 9, 0},
    };
    for (const Case& c : cases) {
        std::vector<int32_t> drawn = Util::GetRandomArray(c.length, c.min, c.max);
        // Asserted before the loop, because a list that came back empty would pass every check
        // below.
        ASSERT_EQ(drawn.size(), c.count) << c.name;
        for (int32_t v : drawn) {
            EXPECT_GE(v, c.min) << c.name;
            EXPECT_LT(v, c.max) << c.name;
        }
        // Sorting puts equal values side by side, the only place where `adjacent_find` looks; 1,
        // 0, 1 would pass unsorted.
        std::sort(drawn.begin(), drawn.end());
        EXPECT_EQ(std::adjacent_find(drawn.begin(), drawn.end()), drawn.end()) << c.name << ": a value twice";
    }
}

// A shuffle may by chance leave the order as it was, so only the contents are compared, both sides
// sorted.
TEST_F(UtilTest, ShufflesKeepEveryEntry) {
    std::vector<std::string> names{"rou", "bell", "tom", "elon", "donna"};
    // The shuffle works in place, so it gets a copy and `names` stays as the reference.
    std::vector<std::string> list = names;
    Util::ShuffleList(list);
    std::array<int, 6> array{1, 2, 3, 4, 5, 6};
    Util::ShuffleArray(array);
    std::sort(list.begin(), list.end());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(list, names);
    std::sort(array.begin(), array.end());
    EXPECT_EQ(array, (std::array<int, 6>{1, 2, 3, 4, 5, 6}));
}

TEST_F(UtilTest, BackgroundLoadCallsBackASecondAfterNinetyPercentFromTheNewScene) {
    std::optional<double> loadedAt;
    // Only the arrival of "Lobby" sets the time; the optional stays empty if that scene never
    // comes.
    Engine::SceneManager::sceneLoaded().AddListener(
        Engine::Action<std::string>::Unowned([&loadedAt](const std::string& name) {
            if (name == "Lobby") loadedAt = Now();
        }));
    // Set before the load starts, as the times expected below count on three frames of reading.
    Engine::SceneManager::SetAsyncLoadFrames(3);
    std::vector<double> ready;
    Util::Instance()->LoadSceneAsync("Lobby", NoteTime(ready));
    // Runs on beyond the expected callback at four frames plus one second, so that a late or
    // repeated call would also land in `ready`.
    StepTo(3);
    // A frame's wait, then three frames of reading; the switch comes at the end of the third.
    ASSERT_TRUE(loadedAt.has_value());
    // Half a frame of tolerance accepts the fourth frame alone; a switch one frame early or late
    // fails.
    EXPECT_NEAR(*loadedAt, 4 * FRAME, FRAME / 2);
    EXPECT_TRUE(AtTimes(ready, {4 * FRAME + 1}));
    EXPECT_EQ(Engine::SceneManager::GetActiveScene()->name(), "Lobby");
}

TEST_F(UtilTest, LoadingAnUnknownSceneLeavesThePlayerWhereTheyAre) {
    std::vector<double> ready;
    Util::Instance()->LoadSceneAsyncWithProgress("Nowhere", NoteTime(ready));
    StepTo(2);
    EXPECT_EQ(Engine::SceneManager::GetActiveScene()->name(), "Ward");
    // `loadComplete` belongs to a switch that took place, so a load that cannot start must not run
    // it.
    EXPECT_TRUE(ready.empty());
    EXPECT_TRUE(LoggedContaining("Nowhere"));
}

TEST_F(UtilTest, InternetIsThereOverCarrierDataOrALocalNetwork) {
    using Engine::ENetworkReachability;
    struct Case {
        ENetworkReachability reachability;
        bool connected;
    } cases[] = {{ENetworkReachability::NotReachable, false},
                 {ENetworkReachability::ReachableViaCarrierDataNetwork, true},
                 {ENetworkReachability::ReachableViaLocalAreaNetwork, true}};
    for (const Case& c : cases) {
        Engine::Device::SetInternetReachability(c.reachability);
        // The number of the reachability value tells which case failed.
        EXPECT_EQ(Util::IsInternetConnect(), c.connected) << static_cast<int>(c.reachability);
    }
}

TEST_F(UtilTest, InternetErrorPopupHasNoExitAndItsButtonQuits) {
    // Fixed first, so that the popup and the expected texts are looked up in one known language.
    Engine::Device::SetSystemLanguage(Engine::ESystemLanguage::English);
    Util::InternetErrorPopup();
    auto* popup = dynamic_cast<Tovix::Module::Popup::Exception*>(Tovix::Module::Popup::PopupManager::Instance()->Top());
    // The cast gives null both when no popup is open and when the top one is of another type, so
    // this covers the two cases.
    ASSERT_NE(popup, nullptr);
    auto* texts = Tovix::Module::Localize::LocalizeResourceManager::Instance();
    // Equality alone would also hold if both sides were empty, hence this separate check.
    EXPECT_FALSE(popup->titleText->text.empty());
    EXPECT_EQ(popup->titleText->text, texts->GetDefaultStringByKey("internet_error"));
    EXPECT_EQ(popup->confirmText->text, texts->GetDefaultStringByKey("confirm"));
    EXPECT_FALSE(popup->exitButton->gameObject()->activeSelf());
    // Checked before the press, so that the quit request below can only come from the button.
    EXPECT_FALSE(Engine::Application::isQuitRequested());
    popup->confirmButton->OnComplete();
    EXPECT_TRUE(Engine::Application::isQuitRequested());
}

TEST_F(UtilTest, BoxContainsByItsBoundsWhateverTheDepth) {
    Engine::GameObject* target = Engine::GameObject::Create("Target");
    target->transform()->SetPosition(Vector3(1, 1, 5));
    auto* box = target->AddComponent<Engine::BoxCollider2D>();
    // Centred on (1, 1) with size 2 by 2, the box spans 0 to 2 on both axes: x = 2 lies on the
    // edge and still counts, x = 2.1 is out.
    box->size = Engine::Vector2(2, 2);
    struct Case {
        const char* name;
        Vector3 point;
        bool inside;
    } cases[] = {
        {"centre at another depth", {1, 1, -3}, true},
        {"on the edge", {2, 1, 0}, true},
        {"outside", {2.1f, 1, 5}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(Util::IsContains(box, c.point), c.inside) << c.name;
    box->SetEnabled(false);
    // The point is the exact centre at the box's own depth, so only the disabled state can make
    // the answer false.
    EXPECT_FALSE(Util::IsContains(box, Vector3(1, 1, 5))) << "a switched-off box holds nothing";
}

}  // namespace
