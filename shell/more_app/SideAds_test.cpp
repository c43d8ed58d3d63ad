#include "shell/more_app/SideAds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "modules/core/CustomUIButton.h"
#include "shell/more_app/ImageUrlButton.h"
#include "shell/more_app/MoreAppList.h"
#include "shell/more_app/MoreAppPage.h"
#include "shell/more_app/MoreAppTest.h"
#include "shell/server/ServerManager.h"

namespace MoreApp {
namespace {

using Tovix::Module::Server::App;
using Tovix::Module::Server::ServerManager;
using Tovix::Module::Server::UseMores;
using Tovix::Module::Server::Youtube;
using Tovix::Module::Server::Testing::Standin;

class SideAdsTest : public Testing::MoreAppTest {
protected:
    void SetUp() override {
        MoreAppTest::SetUp();
        ASSERT_TRUE(standin.Started()) << standin.StartOutput();
        UseService(standin.Base(), 2);
        page = MakePage();
        side = MakeSideAds(page);
        ASSERT_NE(side, nullptr);
        // The home scene keeps the panel hidden until the start-up reply has been read.
        side->gameObject()->SetActive(false);
    }
    App MakeApp(const std::string& package, int image) const {
        App app;
        app.package_name = package;
        app.img_url = standin.Base() + "/images/app_" + std::to_string(image) + ".png";
        return app;
    }
    // The page link comes first and the button's picture second, in the order of Youtube's
    // members.
    Youtube Channel() const { return {standin.Base() + "/pages/videos.html", standin.Base() + "/images/youtube.png"}; }
    // One flag per slot, in slot order, so a single comparison covers both how many are shown and
    // which.
    std::vector<bool> SlotsShown() const {
        std::vector<bool> out;
        for (const auto& slot : side->apps) out.push_back(slot->gameObject()->activeSelf());
        return out;
    }

    Standin standin;
    MoreAppPage* page = nullptr;
    SideAds* side = nullptr;
};

// The three numbers in each case are the switches for the video, the home apps and the more-apps
// button, in that order. One panel goes through the cases in turn, so each Init must also undo
// what the case before it showed. Neither package here is the game's own, which is why two of the
// three slots fill.
TEST_F(SideAdsTest, SwitchesDecideWhatThePanelShows) {
    const std::vector<App> apps = {MakeApp("com.tovix.zoo", 1), MakeApp("com.tovix.bakery", 2)};
    const Youtube channel = Channel();
    struct Case {
        const char* name;
        UseMores use;
        bool withChannel;
        bool video, more;
        std::vector<bool> slots;
    } cases[] = {
        {"all on", {1, 1, 1}, true, true, true, {true, true, false}},
        {"video only", {1, 0, 0}, true, true, false, {false, false, false}},
        {"apps only", {0, 1, 0}, true, false, false, {true, true, false}},
        {"more-apps only", {0, 0, 1}, true, false, true, {false, false, false}},
        {"video on but no channel in the reply", {1, 1, 1}, false, false, true, {true, true, false}},
        {"values other than 1 count as off", {2, 2, 2}, true, false, false, {false, false, false}},
    };
    ASSERT_EQ(side->apps.size(), 3u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        side->Init(c.use, c.withChannel ? &channel : nullptr, apps);
        EXPECT_TRUE(side->gameObject()->activeSelf());
        EXPECT_EQ(side->youtube->gameObject()->activeSelf(), c.video);
        EXPECT_EQ(side->moreApp->gameObject()->activeSelf(), c.more);
        EXPECT_EQ(SlotsShown(), c.slots);
        // The link follows the reply and not the switch: in "apps only" the video button is
        // hidden, yet the link is still stored.
        EXPECT_EQ(side->youtubeLink(), c.withChannel ? channel.link : "");
    }
}

// com.tovix.hospital stands for the running game. It is first in the list, so the test also shows
// that skipping it leaves no gap: bakery moves up to slot 0, dentist to slot 1, and slot 2 stays
// hidden.
TEST_F(SideAdsTest, OwnPackageIsSkippedAndTheRestFillTheSlotsInOrder) {
    const std::vector<App> apps = {MakeApp("com.tovix.hospital", 1), MakeApp("com.tovix.bakery", 2),
                                   MakeApp("com.tovix.dentist", 3)};
    side->Init({0, 1, 0}, nullptr, apps);
    EXPECT_EQ(SlotsShown(), (std::vector<bool>{true, true, false}));

    Tap(side->apps[0].Get());
    Tap(side->apps[1].Get());
    EXPECT_EQ(PluginCalls("moreApp(com.tovix.bakery)"), 1);
    EXPECT_EQ(PluginCalls("moreApp(com.tovix.dentist)"), 1);
    EXPECT_EQ(PluginCalls("moreApp(com.tovix.hospital)"), 0);
    ASSERT_TRUE(StepUntil([&] { return standin.CountRequests(ServerManager::LOG_CLICK_PATH) == 2; }));
    // Compared in sorted order, so it doesn't matter which of the two requests arrived first. Each
    // entry holds the five values passed to LogClickRequest.
    EXPECT_EQ(SortedLogs(standin, ServerManager::LOG_CLICK_PATH),
              (std::vector<std::string>{"1,0,0,0,com.tovix.bakery", "1,0,0,0,com.tovix.dentist"}));

    // Each slot got its app's picture, whole, pivot at the centre.
    for (int i = 0; i < 2; ++i) {
        Engine::Image* image = side->apps[static_cast<size_t>(i)]->image.Get();
        ASSERT_TRUE(StepUntil(
            [&] { return image->sprite && image->sprite->texture() && image->sprite->texture()->width() > 0; }));
        // The sprite's pivot is in the units of its rect, so a picture of 100 by 60 should have
        // its pivot at (50, 30).
        EXPECT_EQ(image->sprite->pivot(), Engine::Vector2(0.5f, 0.5f) * image->sprite->rect().size());
    }
}

TEST_F(SideAdsTest, VideoButtonOpensTheChannelAndLogsIt) {
    const Youtube channel = Channel();
    // The empty app list leaves the video button as the only part of the panel under test.
    side->Init({1, 0, 0}, &channel, {});
    Tap(side->youtube.Get());
    EXPECT_EQ(PluginCalls("showYoutube(" + channel.link + ")"), 1);
    ASSERT_TRUE(StepUntil([&] { return standin.CountRequests(ServerManager::LOG_CLICK_PATH) == 1; }));
    EXPECT_EQ(Logs(standin, ServerManager::LOG_CLICK_PATH), std::vector<std::string>{"1,0,0,0,youtube"});
}

TEST_F(SideAdsTest, AFailedPictureKeepsThePlaceholderAndAReInitReplacesTheClick) {
    std::vector<App> apps = {MakeApp("com.tovix.zoo", 1)};
    apps[0].img_url = standin.Base() + "/images/missing.png";
    Engine::Image* image = side->apps[0]->image.Get();
    const auto placeholder = image->sprite;
    ASSERT_NE(placeholder, nullptr);
    side->Init({0, 1, 0}, nullptr, apps);
    // Gives the request for the missing picture time to fail, so that the unchanged sprite below
    // means something.
    StepSeconds(3);
    EXPECT_EQ(image->sprite, placeholder);

    // A second set-up (the home scene entered again) leaves one listener per slot.
    apps[0].package_name = "com.tovix.garden";
    side->Init({0, 1, 0}, nullptr, apps);
    Tap(side->apps[0].Get());
    // The bare prefix counts calls for any package. A total of 1 shows that the handler for
    // com.tovix.zoo from the first Init is gone, and the next line shows that the new one
    // answered.
    EXPECT_EQ(PluginCalls("moreApp("), 1);
    EXPECT_EQ(PluginCalls("moreApp(com.tovix.garden)"), 1);
}

TEST_F(SideAdsTest, MoreAppsButtonOpensThePage) {
    side->Init({0, 0, 1}, nullptr, {});
    Tap(side->moreApp.Get());
    ASSERT_TRUE(StepUntil([this] { return page->gameObject()->activeSelf(); }));
    // Opening the page asks for the list once, starting from key 0.
    EXPECT_EQ(standin.CountRequests(ServerManager::MORE_APP_PATH, "last_key", "0"), 1);
    // The request has been made by now, but the rows are given two more frames to appear before
    // they are counted.
    StepFrames(2);
    EXPECT_EQ(page->appList->appList.size(), 5u);
}

}  // namespace
}  // namespace MoreApp
