#include "shell/more_app/MoreAppPage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/net/Net.h"
#include "engine/platform/headless/HeadlessInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "modules/core/CustomUIButton.h"
#include "shell/more_app/DotNavigation.h"
#include "shell/more_app/LoopBanner.h"
#include "shell/more_app/MoreAppList.h"
#include "shell/more_app/MoreAppTest.h"
#include "shell/server/ServerManager.h"

namespace MoreApp {
namespace {

using Tovix::Module::Server::ServerManager;
using Tovix::Module::Server::Testing::Standin;

// The game's own package in a release build, which the stand-in can be told to list.
const std::vector<std::string> OWN_PACKAGE = {"--own-package", "--package", "com.tovix.hospital"};

// The fixture keeps one page at a time as a plain pointer to a component under the canvas. Tests
// that run several cases close and destroy the page themselves before OpenOn replaces the pointer.
class MoreAppPageTest : public Testing::MoreAppTest {
protected:
    // The page opened against the stand-in, once its first page came.
    MoreAppPage* OpenOn(const Standin& standin) {
        // EXPECT is used here because ASSERT can only return from a void function. Failure is
        // therefore passed on as a null result, which callers check with ASSERT_NE.
        EXPECT_TRUE(standin.Started()) << standin.StartOutput();
        // The service has to be set before Open, since Open sends the first request.
        UseService(standin.Base(), 2);
        page = MakePage();
        EXPECT_NE(page, nullptr);
        if (!page) return nullptr;
        page->Open();
        // The flag must be up straight after Open, or the wait below would end at once and prove
        // nothing about the reply.
        EXPECT_TRUE(page->waitInitResponse());
        EXPECT_TRUE(StepUntil([this] { return !page->waitInitResponse(); }));
        StepFrames(2);
        return page;
    }
    std::vector<std::string> RowNames() const {
        std::vector<std::string> out;
        for (const auto& row : page->appList->appList) out.push_back(row->gameObject()->name());
        return out;
    }
    Engine::RectTransform* RootContent() const { return page->rootScroll->content.Get(); }
    // Scrolls the page by code to its last screen, then a short drag back up makes the scroll view
    // move the content itself, as the player would.
    void ScrollNearTheEnd() {
        // Position 0 is the bottom of the content and 1 is the top.
        page->rootScroll->SetVerticalNormalizedPosition(0);
        StepFrames(1);
        // A drag of 40 pixels downwards, 10 in each of 4 frames, stays far inside
        // REQUEST_ADD_MOREAPP_DISTANCE (1400), so the page still counts as near its end.
        Drag(page->rootScroll.Get(), Engine::Vector2(0, -40), 4);
        StepFrames(1);
    }
    bool FooterShown() const { return page->footer->activeSelf(); }

    MoreAppPage* page = nullptr;
};

TEST_F(MoreAppPageTest, FirstPageShowsBannersDotsAndRowsInViewOrderAndLogsTheShow) {
    Standin standin;
    ASSERT_NE(OpenOn(standin), nullptr);
    EXPECT_TRUE(page->gameObject()->activeSelf());
    EXPECT_EQ(standin.CountRequests(ServerManager::MORE_APP_PATH), 1);
    // The count is REQUEST_APP_COUNT as text, and a last_key of "0" is what the page sends for a
    // first page. Later pages send the key of the reply before them.
    EXPECT_EQ(LastField(standin, ServerManager::MORE_APP_PATH, "count"), "20");
    EXPECT_EQ(LastField(standin, ServerManager::MORE_APP_PATH, "last_key"), "0");

    EXPECT_EQ(RowNames(), (std::vector<std::string>{"com.tovix.zoo", "com.tovix.bakery", "com.tovix.dentist",
                                                    "com.tovix.firestation", "com.tovix.garden"}));
    Engine::GameObject* firstRow = page->appList->appList.front()->gameObject();
    EXPECT_TRUE(firstRow->activeSelf());
    EXPECT_EQ(firstRow->GetComponentInChildren<Engine::Text>()->text, "Tiny Zoo");
    // Rows are siblings of their template. The template itself stays inactive, so only its copies
    // are seen.
    EXPECT_EQ(firstRow->transform()->parent(), page->appList->appPrefab->parent());
    EXPECT_FALSE(page->appList->appPrefab->gameObject()->activeSelf());
    // Rows are laid out one under the other.
    auto* second = dynamic_cast<Engine::RectTransform*>(page->appList->appList[1].Get());
    auto* first = dynamic_cast<Engine::RectTransform*>(page->appList->appList[0].Get());
    // UI y grows upwards, so a lower row has the smaller anchored y.
    EXPECT_LT(second->anchoredPosition().y, first->anchoredPosition().y);

    ASSERT_TRUE(page->loopBanner->gameObject()->activeSelf());
    EXPECT_EQ(page->loopBanner->bannerList.size(), 3u);
    EXPECT_EQ(page->dotNavigation->toggleList().size(), 3u);
    EXPECT_TRUE(page->dotNavigation->toggleList()[0]->isOn());
    // The footer stays hidden on opening even though this reply has no further page; it takes a
    // scroll near the end to show it.
    EXPECT_FALSE(FooterShown());

    // The pictures came from the stand-in into the rows and banners.
    ASSERT_TRUE(StepUntil([&] {
        // The picture is on the row's first child. The test looks for a texture with a real width,
        // as a sprite alone would not show that the download had arrived.
        Engine::Image* image = page->appList->appList.back()
                                   ->gameObject()
                                   ->transform()
                                   ->GetChild(0)
                                   ->gameObject()
                                   ->GetComponent<Engine::Image>();
        return image->sprite && image->sprite->texture() && image->sprite->texture()->width() > 0;
    }));
    // The logs are sent without waiting for an answer: they are counted once they reach the stand-in.
    ASSERT_TRUE(StepUntil([&] { return standin.CountRequests(ServerManager::LOG_SHOW_PATH) >= 2; }));
    // Extra frames give a surplus third log time to arrive, which would then make the comparison
    // below fail.
    StepFrames(5);
    // The numbers are home, list, banner and popup, followed by an empty package. One log is for
    // the list alone and the other has the banner mark set as well.
    EXPECT_EQ(SortedLogs(standin, ServerManager::LOG_SHOW_PATH), (std::vector<std::string>{"0,1,0,0,", "0,1,1,0,"}));
}

TEST_F(MoreAppPageTest, OwnPackageIsLeftOutOfRowsAndBannersButKeepsItsDot) {
    Standin standin(OWN_PACKAGE);
    ASSERT_NE(OpenOn(standin), nullptr);
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"com.tovix.bakery", "com.tovix.dentist", "com.tovix.firestation",
                                                    "com.tovix.garden"}));
    // Two banners left: each shown twice.
    ASSERT_EQ(page->loopBanner->bannerList.size(), 4u);
    for (const auto& banner : page->loopBanner->bannerList)
        EXPECT_NE(banner->gameObject()->name(), "com.tovix.hospital");
    // Three dots remain for two distinct banners, so the dot count follows neither the distinct
    // banners nor the four banner objects.
    EXPECT_EQ(page->dotNavigation->toggleList().size(), 3u);
}

TEST_F(MoreAppPageTest, RepliesWithoutBannersOrWithoutAnythingStillShowThePage) {
    // A reply whose data lacks its apps hides the list, whereas a reply without data, or an error,
    // leaves the list shown but empty. The carousel value covers the banners and the dots, which
    // are shown or hidden together.
    struct Case {
        const char* name;
        std::vector<std::string> switches;
        bool carousel;
        size_t rows;
        bool list;  // the (maybe empty) list is shown
        std::vector<std::string> showLogs;
    } cases[] = {
        {"banners switched off", {"--banners", "0"}, false, 5, true, {"0,1,0,0,"}},
        {"no apps in the reply", {"--omit", "more_app:data.apps"}, true, 0, false, {"0,1,0,0,", "0,1,1,0,"}},
        {"no data at all", {"--omit", "more_app:data"}, false, 0, true, {"0,1,0,0,"}},
        {"service error", {"--status", "500"}, false, 0, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Standin standin(c.switches);
        ASSERT_NE(OpenOn(standin), nullptr);
        EXPECT_TRUE(page->gameObject()->activeSelf());
        EXPECT_EQ(page->loopBanner->gameObject()->activeSelf(), c.carousel);
        EXPECT_EQ(page->dotNavigation->gameObject()->activeSelf(), c.carousel);
        EXPECT_EQ(page->appList->appList.size(), c.rows);
        EXPECT_EQ(page->appList->gameObject()->activeSelf(), c.list);
        if (!c.carousel) {
            EXPECT_TRUE(page->loopBanner->bannerList.empty());
        }
        // The show logs hit the same faulty service; they are sent all the same.
        const size_t sent = c.switches[0] == "--status" ? 1 : c.showLogs.size();
        EXPECT_TRUE(StepUntil([&] {
            return standin.CountRequests(ServerManager::LOG_SHOW_PATH) >= static_cast<int>(sent);
        }));
        StepFrames(10);
        if (c.switches[0] == "--status") {
            EXPECT_EQ(standin.CountRequests(ServerManager::LOG_SHOW_PATH), 1);
        } else {
            EXPECT_EQ(SortedLogs(standin, ServerManager::LOG_SHOW_PATH), c.showLogs);
        }
        page->OnButtonClose();
        Engine::Destroy(page->gameObject());
    }
}

// Three pages of 20 apps are walked through, 20, 40 and then 60 rows, and each request must carry
// the last_key of the reply before it.
TEST_F(MoreAppPageTest, ScrollingNearTheEndLoadsTheNextPageAfterTheLastKey) {
    Standin standin({"--pages", "3"});
    ASSERT_NE(OpenOn(standin), nullptr);
    ASSERT_EQ(page->appList->appList.size(), 20u);
    // The key is copied because the manager's current response is a different one once the next
    // page has come.
    const std::string firstKey = ServerManager::Instance()->moreAppResponse()->data->last_key;
    ASSERT_FALSE(firstKey.empty());
    const float firstHeight = RootContent()->rect().height;

    // Near the top nothing is asked for (dragged on the first row, below the carousel).
    DragFrom(Engine::Vector2(640, 700), Engine::Vector2(0, 200), 5);
    StepFrames(2);
    // Scrolling by 200 pixels still leaves more than 1400 to the end of twenty rows, so the count
    // stays at the opening request.
    EXPECT_EQ(standin.CountRequests(ServerManager::MORE_APP_PATH), 1);

    ScrollNearTheEnd();
    ASSERT_TRUE(StepUntil([this] { return !page->waitMoreResponse(); }));
    EXPECT_EQ(standin.CountRequests(ServerManager::MORE_APP_PATH), 2);
    EXPECT_EQ(LastField(standin, ServerManager::MORE_APP_PATH, "last_key"), firstKey);
    EXPECT_EQ(LastField(standin, ServerManager::MORE_APP_PATH, "count"), "20");
    ASSERT_EQ(page->appList->appList.size(), 40u);
    EXPECT_EQ(RowNames()[20], "com.tovix.zoo.5") << "the 21st app of the repeated list";
    // 19 * 160 = 3040 is a lower bound for the height of twenty added rows. No further frame is
    // stepped after the flag falls, so the new rows must already count in the content's height.
    EXPECT_GT(RootContent()->rect().height, firstHeight + 19 * 160) << "laid out at once";

    const std::string secondKey = ServerManager::Instance()->moreAppResponse()->data->last_key;
    ScrollNearTheEnd();
    ASSERT_TRUE(StepUntil([this] { return !page->waitMoreResponse(); }));
    EXPECT_EQ(LastField(standin, ServerManager::MORE_APP_PATH, "last_key"), secondKey);
    ASSERT_EQ(page->appList->appList.size(), 60u);
    // An empty last_key marks the last page. The footer is not shown by that reply itself but by
    // the next scroll near the end.
    EXPECT_TRUE(ServerManager::Instance()->moreAppResponse()->data->last_key.empty());
    EXPECT_FALSE(FooterShown());

    // The last page came: the footer shows and nothing more is asked.
    ScrollNearTheEnd();
    EXPECT_TRUE(FooterShown());
    EXPECT_FALSE(page->waitMoreResponse());
    // Scrolling there again must stay without effect: three requests for three pages is the final
    // count.
    ScrollNearTheEnd();
    StepFrames(5);
    EXPECT_EQ(standin.CountRequests(ServerManager::MORE_APP_PATH), 3);
}

// The wheel must lead to the same paging as a drag, so the page may not depend on drag events to
// notice that the end is near.
TEST_F(MoreAppPageTest, TheWheelScrollsThePageAndNearTheEndLoadsTheNextPage) {
    Standin standin({"--pages", "3"});
    ASSERT_NE(OpenOn(standin), nullptr);
    Engine::Headless::HeadlessInput::SetMousePresent(true);
    Engine::Headless::HeadlessInput::MouseMove(Engine::Vector2(640, 650));  // over the first rows
    StepFrames(1);
    // A negative value scrolls down, which moves the content up: three notches give an anchored y
    // of 3 * WHEEL_NOTCH_DISTANCE.
    Engine::Headless::HeadlessInput::Wheel(-3);
    StepFrames(1);
    EXPECT_NEAR(RootContent()->anchoredPosition().y, 3 * Engine::ScrollRect::WHEEL_NOTCH_DISTANCE, 1e-3);
    EXPECT_EQ(standin.CountRequests(ServerManager::MORE_APP_PATH), 1) << "near the top nothing is asked for";

    // All sixty notches are given before another frame is stepped, enough to bring the content
    // near its end.
    for (int i = 0; i < 60; ++i) Engine::Headless::HeadlessInput::Wheel(-1);
    ASSERT_TRUE(StepUntil([&] { return standin.CountRequests(ServerManager::MORE_APP_PATH) == 2; }));
    EXPECT_EQ(LastField(standin, ServerManager::MORE_APP_PATH, "count"), "20");
}

TEST_F(MoreAppPageTest, AnEmptyLastKeyShowsTheFooterAndSendsNothing) {
    Standin standin;
    ASSERT_NE(OpenOn(standin), nullptr);
    ASSERT_TRUE(ServerManager::Instance()->moreAppResponse()->data->last_key.empty());
    ScrollNearTheEnd();
    EXPECT_TRUE(FooterShown());
    EXPECT_FALSE(page->waitMoreResponse());
    StepFrames(10);
    EXPECT_EQ(standin.CountRequests(ServerManager::MORE_APP_PATH), 1);
}

// A further page that fails leaves waitMoreResponse set, and while it is set no new page is asked
// for. Paging therefore stays stopped even after the service is back.
TEST_F(MoreAppPageTest, AFailedFurtherPageStopsPagingWhileThePageLives) {
    Standin standin({"--pages", "3"});
    ASSERT_NE(OpenOn(standin), nullptr);
    // The service goes away between pages.
    UseService("http://127.0.0.1:" + std::to_string(Tovix::Module::Server::Testing::UnusedLoopbackPort()), 2);
    ScrollNearTheEnd();
    EXPECT_TRUE(page->waitMoreResponse());
    StepSeconds(3);
    EXPECT_TRUE(page->waitMoreResponse()) << "the mark stays";
    EXPECT_EQ(page->appList->appList.size(), 20u);
    UseService(standin.Base(), 2);
    ScrollNearTheEnd();
    StepSeconds(1);
    EXPECT_EQ(standin.CountRequests(ServerManager::MORE_APP_PATH), 1);
    EXPECT_FALSE(FooterShown());
}

TEST_F(MoreAppPageTest, ClosingDestroysEverythingBuiltAndTheNextOpeningStartsEmpty) {
    Standin standin({"--pages", "3"});
    ASSERT_NE(OpenOn(standin), nullptr);
    ScrollNearTheEnd();
    ASSERT_TRUE(StepUntil([this] { return !page->waitMoreResponse(); }));
    ASSERT_EQ(page->appList->appList.size(), 40u);
    // The carousel is at the top of the page, so it has to be scrolled back into view before it
    // can be dragged.
    page->rootScroll->SetVerticalNormalizedPosition(1);
    StepFrames(1);
    // Dragging left moves on to the next banner. The page number must differ from 0 here, or the
    // checks on it after closing and reopening would show nothing.
    Drag(page->loopBanner->targetScroll.Get(), Engine::Vector2(-1000, 0), 10);
    StepSeconds(1);
    ASSERT_EQ(page->loopBanner->currentPage, 1);

    // Refs are kept instead of plain pointers because a Ref tests false once its object is
    // destroyed. They are gathered before closing, which empties the three lists.
    std::vector<Engine::Ref<Engine::Transform>> built;
    for (const auto& row : page->appList->appList) built.emplace_back(row.Get());
    for (const auto& banner : page->loopBanner->bannerList) built.emplace_back(banner.Get());
    for (const auto& dot : page->dotNavigation->toggleList()) built.emplace_back(dot->transform());

    Tap(page->closeButton.Get());
    StepFrames(2);
    EXPECT_FALSE(page->gameObject()->activeSelf());
    for (const auto& part : built) EXPECT_FALSE(part) << "destroyed";
    EXPECT_TRUE(page->appList->appList.empty());
    EXPECT_TRUE(page->loopBanner->bannerList.empty());
    EXPECT_TRUE(page->dotNavigation->toggleList().empty());
    EXPECT_EQ(page->loopBanner->targetScroll->content->anchoredPosition(), Engine::Vector2(0, 0));
    EXPECT_FLOAT_EQ(page->rootScroll->verticalNormalizedPosition(), 1.0f) << "back at the top";
    // Closing moves the content back to the start but leaves the number at 1, so the two disagree
    // until the next opening sets it to 0.
    EXPECT_EQ(page->loopBanner->currentPage, 1) << "kept across openings";

    page->Open();
    ASSERT_TRUE(StepUntil([this] { return !page->waitInitResponse(); }));
    StepFrames(2);
    EXPECT_EQ(page->appList->appList.size(), 20u);
    EXPECT_EQ(page->loopBanner->bannerList.size(), 3u);
    EXPECT_EQ(page->dotNavigation->toggleList().size(), 3u);
    EXPECT_EQ(page->loopBanner->currentPage, 0) << "the content is at page 0 again";
    EXPECT_TRUE(page->dotNavigation->toggleList()[0]->isOn());
    // A new opening starts from the first page again and does not go on from the key reached
    // before closing.
    EXPECT_EQ(LastField(standin, ServerManager::MORE_APP_PATH, "last_key"), "0");
}

TEST_F(MoreAppPageTest, TappingARowOrABannerOpensItsStorePageAndLogsTheClick) {
    Standin standin;
    ASSERT_NE(OpenOn(standin), nullptr);
    // The rows are below the carousel: scrolled to by code, as a player would have.
    page->rootScroll->SetVerticalNormalizedPosition(0);
    StepFrames(1);
    Tap(page->appList->appList.back().Get());
    EXPECT_EQ(PluginCalls("moreApp(com.tovix.garden)"), 1);
    page->rootScroll->SetVerticalNormalizedPosition(1);
    StepFrames(1);

    // With three banners the middle one is on screen at page 0, and it shows the first app.
    Engine::Component* centre = page->loopBanner->bannerList[1].Get();
    ASSERT_EQ(centre->gameObject()->name(), "com.tovix.zoo");
    Tap(centre);
    EXPECT_EQ(PluginCalls("moreApp(com.tovix.zoo)"), 1);

    // A drag that starts on a banner moves the carousel and is no tap.
    Drag(centre, Engine::Vector2(-200, 0), 10);
    StepFrames(5);
    // The shorter text matches every store opening so far. Two means the row's and the banner's
    // taps, with nothing added by the drag.
    EXPECT_EQ(PluginCalls("moreApp("), 2);

    ASSERT_TRUE(StepUntil([&] { return standin.CountRequests(ServerManager::LOG_CLICK_PATH) == 2; }));
    // A banner click sets only the banner mark and a row click only the list mark, unlike the show
    // logs, where the banner line carries the list mark too. Sorting puts the banner's line first
    // although it was tapped second.
    EXPECT_EQ(SortedLogs(standin, ServerManager::LOG_CLICK_PATH),
              (std::vector<std::string>{"0,0,1,0,com.tovix.zoo", "0,1,0,0,com.tovix.garden"}));
}

TEST_F(MoreAppPageTest, LogoOpensTheMakersSiteInTheWebAppView) {
    struct Case {
        const char* name;
        std::vector<std::string> switches;
        int opened;
    } cases[] = {
        {"site in the reply", {}, 1},
        {"no site", {"--omit", "more_app:data.web_site"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Standin standin(c.switches);
        ASSERT_NE(OpenOn(standin), nullptr);
        // Recorded calls from the first case are still there in the second, so only the difference
        // shows what this tap did.
        const int before = PluginCalls("openWebAppView(");
        Tap(page->tovixLogo.Get());
        EXPECT_EQ(PluginCalls("openWebAppView(" + standin.Base() + "/pages/maker.html)"), c.opened);
        EXPECT_EQ(PluginCalls("openWebAppView(") - before, c.opened);
        page->OnButtonClose();
        Engine::Destroy(page->gameObject());
    }
}

// The first reply is held back so that the second Open falls into the wait. Were it not ignored,
// there would be two requests and possibly the five rows twice.
TEST_F(MoreAppPageTest, ASecondOpenWhileTheFirstPageIsPendingDoesNothing) {
    Standin standin({"--delay-ms", "300"});
    ASSERT_TRUE(standin.Started()) << standin.StartOutput();
    UseService(standin.Base(), 2);
    page = MakePage();
    page->Open();
    page->Open();
    EXPECT_FALSE(page->gameObject()->activeSelf()) << "shown when the reply comes";
    ASSERT_TRUE(StepUntil([this] { return !page->waitInitResponse(); }));
    StepFrames(5);
    EXPECT_TRUE(page->gameObject()->activeSelf());
    EXPECT_EQ(standin.CountRequests(ServerManager::MORE_APP_PATH), 1);
    EXPECT_EQ(page->appList->appList.size(), 5u);
}

// The page's count of closings is what tells a late reply that its opening is over. The reply
// still clears the wait flag, but its rows are dropped.
TEST_F(MoreAppPageTest, AFurtherPageThatComesAfterClosingIsNotAddedToTheNextOpening) {
    Standin standin({"--pages", "3", "--delay-ms", "300"});
    ASSERT_NE(OpenOn(standin), nullptr);
    Engine::Net::SetReplyWait(0.05);  // a slow network: the further page comes frames later
    ScrollNearTheEnd();
    // The further request must be under way before the page closes, otherwise no late reply would
    // be tested.
    ASSERT_TRUE(page->waitMoreResponse());
    page->OnButtonClose();
    ASSERT_TRUE(StepUntil([this] { return !page->waitMoreResponse(); }));
    StepFrames(2);
    EXPECT_TRUE(page->appList->appList.empty());
    EXPECT_EQ(page->appList->appPrefab->parent()->childCount(), 1) << "only the template";

    page->Open();
    ASSERT_TRUE(StepUntil([this] { return !page->waitInitResponse(); }));
    StepFrames(2);
    EXPECT_EQ(page->appList->appList.size(), 20u);
    // One template and 20 rows make 21 children. Rows left by the late reply would raise this
    // number even if the list did not hold them.
    EXPECT_EQ(page->appList->appPrefab->parent()->childCount(), 21);
}

// The same page object is used for both replies, so the parts the first one hid must be switched
// on again by the second and not by a fresh prefab.
TEST_F(MoreAppPageTest, PartsHiddenByOneReplyComeBackWithTheNext) {
    Standin bare({"--banners", "0", "--omit", "more_app:data.apps"});
    ASSERT_NE(OpenOn(bare), nullptr);
    ASSERT_FALSE(page->loopBanner->gameObject()->activeSelf());
    ASSERT_FALSE(page->appList->gameObject()->activeSelf());
    page->OnButtonClose();

    Standin full;
    ASSERT_TRUE(full.Started()) << full.StartOutput();
    UseService(full.Base(), 2);
    page->Open();
    ASSERT_TRUE(StepUntil([this] { return !page->waitInitResponse(); }));
    StepFrames(2);
    EXPECT_TRUE(page->loopBanner->gameObject()->activeSelf());
    EXPECT_TRUE(page->dotNavigation->gameObject()->activeSelf());
    EXPECT_TRUE(page->appList->gameObject()->activeSelf());
    EXPECT_EQ(page->loopBanner->bannerList.size(), 3u);
    EXPECT_EQ(page->appList->appList.size(), 5u);
}

}  // namespace
}  // namespace MoreApp
