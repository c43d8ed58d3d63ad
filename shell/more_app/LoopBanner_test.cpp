/*
 * Drives the carousel inside a whole page. The tests open a page on a made-up reply, move the
 * content by simulated drags or by setting its position, then compare banner places, page numbers
 * and the lit dot. Gliding needs stepped frames, so checks of resting places come after a settling
 * time, while checks of the chosen target can come straight after the release. Tables of cases
 * share one test body, with the page closed at the end of each round where it is opened anew.
 */
#include "shell/more_app/LoopBanner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/headless/HeadlessInput.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "shell/more_app/DotNavigation.h"
#include "shell/more_app/MoreAppPage.h"
#include "shell/more_app/MoreAppTest.h"

namespace MoreApp {
namespace {

using Tovix::Module::Server::Banner;
using Tovix::Module::Server::MoreAppData;
using Tovix::Module::Server::MoreAppResponse;

// One page's width in content units, 744 + 38 = 782. Its multiples used here are exact in a float,
// so positions can be compared for equality.
constexpr float D = LoopBanner::BANNER_WIDTH + LoopBanner::BANNER_SPACE;

// The number in each package name ties a banner object to its place in the reply, because the
// built objects carry the package name as their own name. Apps stay empty, so the page hides its
// list.
MoreAppResponse Reply(int banners) {
    MoreAppResponse reply;
    reply.success = "true";
    MoreAppData data;
    data.use_banner = 1;
    for (int i = 0; i < banners; ++i) {
        Banner b;
        b.package_name = "com.tovix.banner" + std::to_string(i);
        b.img_text = "Banner " + std::to_string(i);
        data.banners.push_back(b);
    }
    reply.data = data;
    return reply;
}

class LoopBannerTest : public Testing::MoreAppTest {
protected:
    // The page opened on a reply with that many banners and no apps.
    LoopBanner* Open(int banners) {
        page = MakePage();
        EXPECT_NE(page, nullptr);
        if (!page) return nullptr;
        const MoreAppResponse reply = Reply(banners);
        page->Show(&reply);
        StepFrames(1);
        return page->loopBanner.Get();
    }
    Engine::RectTransform* Content() const { return page->loopBanner->targetScroll->content.Get(); }
    float ContentX() const { return Content()->anchoredPosition().x; }
    std::vector<float> Positions() const {
        std::vector<float> out;
        for (const auto& b : page->loopBanner->bannerList) out.push_back(b->anchoredPosition().x);
        return out;
    }
    // Returns the index only when exactly one dot is on. None or several give -2, which matches no
    // expected page, so a dot left lit fails the test too.
    int LitDot() const {
        int lit = -1, count = 0;
        const auto& dots = page->dotNavigation->toggleList();
        for (size_t i = 0; i < dots.size(); ++i)
            if (dots[i]->isOn()) {
                lit = static_cast<int>(i);
                ++count;
            }
        return count == 1 ? lit : -2;
    }
    // The banner object under the view's centre.
    const Engine::Component* CentreBanner() const {
        // A banner's place plus the content's offset is its distance from the view's centre. At
        // rest on page 1 the content is at -782, so the banner at 782 gives 0.
        for (const auto& b : page->loopBanner->bannerList)
            if (std::fabs(b->anchoredPosition().x + ContentX()) < D / 2) return b.Get();
        return nullptr;
    }
    // A released strip starts at most 391 from its target. At 60 updates a second each one leaves
    // about five sixths of the way, so the snap within 4 units comes after some 26 updates, well
    // inside two seconds.
    void Settle() { StepSeconds(2); }

    MoreAppPage* page = nullptr;
};

// Checks the layout straight after opening. Two banners are built as 0, 1, 0, 1 and the last goes
// to the front, which gives the expected order 1, 0, 1, 0 from -1 to 2.
TEST_F(LoopBannerTest, BannerObjectsDotsAndPlacesByCount) {
    struct Case {
        const char* name;
        int banners;
        std::vector<float> positions;  // left to right, in banner distances
        std::vector<std::string> names;
        bool scrolls;
    } cases[] = {
        {"one banner stays at zero", 1, {0}, {"com.tovix.banner0"}, false},
        {"two banners shown twice",
         2,
         {-1, 0, 1, 2},
         {"com.tovix.banner1", "com.tovix.banner0", "com.tovix.banner1", "com.tovix.banner0"},
         true},
        {"three banners, the last waits on the left",
         3,
         {-1, 0, 1},
         {"com.tovix.banner2", "com.tovix.banner0", "com.tovix.banner1"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopBanner* banner = Open(c.banners);
        ASSERT_NE(banner, nullptr);
        std::vector<float> expected;
        for (float p : c.positions) expected.push_back(p * D);
        EXPECT_EQ(Positions(), expected);
        std::vector<std::string> names;
        for (const auto& b : banner->bannerList) {
            names.push_back(b->gameObject()->name());
            EXPECT_TRUE(b->gameObject()->activeSelf());
        }
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(banner->targetScroll->horizontal, c.scrolls);
        EXPECT_FALSE(banner->bannerPrefab->gameObject()->activeSelf());
        // The template keeps sibling 0; the banners follow it left to right.
        EXPECT_EQ(Content()->GetChild(0), banner->bannerPrefab.Get());
        EXPECT_EQ(banner->bannerList.front()->GetSiblingIndex(), 1);
        // Dots follow the received banners, not the objects: two banners make four objects but two
        // dots.
        EXPECT_EQ(page->dotNavigation->toggleList().size(), static_cast<size_t>(c.banners));
        EXPECT_EQ(LitDot(), 0);
        // Shaped as the template, its picture filling it.
        auto* first = banner->bannerList.front().Get();
        EXPECT_EQ(first->rect().size(), Engine::Vector2(LoopBanner::BANNER_WIDTH, 340));
        auto* picture = dynamic_cast<Engine::RectTransform*>(first->GetChild(0));
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->rect().size(), first->rect().size());
        auto* dot = dynamic_cast<Engine::RectTransform*>(page->dotNavigation->toggleList()[0]->transform());
        EXPECT_EQ(dot->rect().size(),
                  dynamic_cast<Engine::RectTransform*>(page->dotNavigation->dotPrefab->transform())->rect().size());
        // With several banners index 0 holds the one moved to the left, so banner 0 is at index 1;
        // a lone banner stays at index 0.
        const std::string caption =
            banner->bannerList[c.banners == 1 ? 0 : 1]->gameObject()->GetComponentInChildren<Engine::Text>()->text;
        EXPECT_EQ(caption, "Banner 0");
        page->OnButtonClose();
    }
}

// The cases lie on both sides of the half distance of 391: 300 either way falls short of it and
// returns to page 0, while 800 to the right passes it and gives page -1, shown as 2 of three.
TEST_F(LoopBannerTest, ReleasedContentSnapsToTheNearestPageAndLightsItsDot) {
    struct Case {
        const char* name;
        float drag;  // screen pixels, the whole drag
        int nakedPage;
        int page;
    } cases[] = {
        {"a long drag left goes on one page", -1000, 1, 1},
        {"a short drag left falls back", -300, 0, 0},
        {"one page right wraps to the last banner", 800, -1, 2},
        {"a short drag right falls back", 300, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopBanner* banner = Open(3);
        ASSERT_NE(banner, nullptr);
        Drag(page->loopBanner->targetScroll.Get(), Engine::Vector2(c.drag, 0), 20);
        EXPECT_FALSE(banner->isDraging());
        // The target page is fixed at the release, so it can be checked before the glide has run.
        EXPECT_EQ(banner->autoMoveToPage(), c.nakedPage);
        Settle();
        EXPECT_FLOAT_EQ(ContentX(), -D * static_cast<float>(c.nakedPage));
        EXPECT_EQ(banner->nakedPage, c.nakedPage);
        EXPECT_EQ(banner->currentPage, c.page);
        EXPECT_EQ(LitDot(), c.page);
        ASSERT_NE(CentreBanner(), nullptr) << "a banner fills the view";
        EXPECT_EQ(CentreBanner()->gameObject()->name(), "com.tovix.banner" + std::to_string(c.page));
        page->OnButtonClose();
    }
}

// The pairs 390 and 392 sit just inside and just outside the half distance on both sides. The far
// cases check wrapping: seven distances left is page 7, which is 1 of three, and four right is
// page -4, which is 2.
TEST_F(LoopBannerTest, NakedPageIndexIsTheNearestPageTruncatedTowardZero) {
    LoopBanner* banner = Open(3);
    ASSERT_NE(banner, nullptr);
    struct Case {
        float x;
        int naked;
        int wrapped;
    } cases[] = {{0, 0, 0},   {-390, 0, 0}, {-392, 1, 1},  {-1000, 1, 1}, {-1200, 2, 2},  {-2346, 3, 0},
                 {390, 0, 0}, {392, -1, 2}, {1000, -1, 2}, {1600, -2, 1}, {-D * 7, 7, 1}, {D * 4, -4, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        // No frame is stepped in this loop, so Update cannot glide the content away before the
        // page is read.
        Content()->SetAnchoredPosition(Engine::Vector2(c.x, 0));
        EXPECT_EQ(banner->GetNakedPageIndex(), c.naked);
        EXPECT_EQ(banner->GetPageIndex(), c.wrapped);
        EXPECT_EQ(banner->nakedPage, c.naked);
    }
}

// The drags are long enough to reuse objects more than once round: going left, 4000 units pass the
// trigger at 391, 1173, 1955, 2737 and 3519, five moves for four objects.
TEST_F(LoopBannerTest, DraggingFarEitherWayKeepsABannerOnEachSideOfTheView) {
    struct Case {
        const char* name;
        int banners;
        float drag;
    } cases[] = {
        {"two banners, left", 2, -4000},
        {"two banners, right", 2, 4000},
        {"three banners, left", 3, -5000},
        {"three banners, right", 3, 5000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopBanner* banner = Open(c.banners);
        ASSERT_NE(banner, nullptr);
        const size_t objects = banner->bannerList.size();
        const Engine::Vector2 start = ScriptPoint(page->loopBanner->targetScroll.Get());
        Engine::Headless::HeadlessInput::Press(start);
        StepFrames(1);
        const int steps = 100;
        // A step moves the content by 40 or 50 units, far below one banner distance, so the single
        // move that Update allows per frame keeps up.
        for (int i = 1; i <= steps; ++i) {
            Engine::Headless::HeadlessInput::Move(
                Engine::Vector2(start.x + c.drag * static_cast<float>(i) / steps, start.y));
            StepFrames(1);
            // The view shows content from -x - 640 to -x + 640: a banner must sit under its centre
            // and one on either side of that one.
            const float centre = -ContentX();
            bool middle = false, left = false, right = false;
            for (float p : Positions()) {
                // The three windows cover the half distance on each side of the centre and one
                // full distance beyond it, with a unit of slack for rounding. Checking each frame
                // also catches a gap that would close again later.
                middle |= std::fabs(p - centre) <= D / 2;
                left |= p < centre - D / 2 + 1 && p >= centre - 1.5f * D - 1;
                right |= p > centre + D / 2 - 1 && p <= centre + 1.5f * D + 1;
            }
            ASSERT_TRUE(middle && left && right) << "at content x " << ContentX() << " step " << i;
            // Left to right, one banner distance apart.
            const std::vector<float> positions = Positions();
            for (size_t k = 1; k < positions.size(); ++k) ASSERT_FLOAT_EQ(positions[k] - positions[k - 1], D);
        }
        EXPECT_TRUE(banner->isDraging());
        // The first step only starts the drag.
        EXPECT_NEAR(ContentX(), c.drag, std::fabs(c.drag) / steps + 1) << "the content followed the finger";
        EXPECT_EQ(banner->bannerList.size(), objects);
        Engine::Headless::HeadlessInput::Release(Engine::Vector2(start.x + c.drag, start.y));
        StepFrames(1);
        Settle();
        EXPECT_FLOAT_EQ(std::fmod(ContentX(), D), 0.0f) << "settled on a page";
        ASSERT_NE(CentreBanner(), nullptr);
        const int contentCount = c.banners;
        // With two banners each name occurs twice in the strip, and either copy under the centre
        // is right.
        EXPECT_EQ(CentreBanner()->gameObject()->name(), "com.tovix.banner" + std::to_string(banner->currentPage));
        EXPECT_LT(banner->currentPage, contentCount);
        page->OnButtonClose();
    }
}

// With one banner horizontal scrolling is off and Update returns early, so a drag must leave both
// the content and the banner at zero.
TEST_F(LoopBannerTest, OneBannerNeitherScrollsNorMoves) {
    LoopBanner* banner = Open(1);
    ASSERT_NE(banner, nullptr);
    Drag(page->loopBanner->targetScroll.Get(), Engine::Vector2(-600, 0), 10);
    Settle();
    EXPECT_FLOAT_EQ(ContentX(), 0);
    EXPECT_EQ(Positions(), std::vector<float>{0});
    EXPECT_EQ(banner->currentPage, 0);
    EXPECT_EQ(page->dotNavigation->toggleList().size(), 1u);
}

TEST_F(LoopBannerTest, ClearDestroysTheBannersAndPutsTheContentBack) {
    LoopBanner* banner = Open(3);
    ASSERT_NE(banner, nullptr);
    // The last argument leaves the pointer down, so Clear meets a live drag, a moved content and a
    // shift already made up for, all of which it has to reset.
    Drag(page->loopBanner->targetScroll.Get(), Engine::Vector2(-1000, 0), 10, false);
    // Clear empties the list itself, so the references are copied first to see afterwards that
    // their objects are gone.
    std::vector<Engine::Ref<Engine::RectTransform>> made = banner->bannerList;
    banner->Clear();
    for (const auto& b : made) EXPECT_FALSE(b) << "destroyed";
    EXPECT_TRUE(banner->bannerList.empty());
    EXPECT_EQ(banner->autoMoveToPage(), 0);
    EXPECT_EQ(banner->prevShiftDistance(), 0);
    EXPECT_FALSE(banner->isDraging());
    EXPECT_EQ(Content()->anchoredPosition(), Engine::Vector2(0, 0));
    EXPECT_EQ(Content()->childCount(), 1) << "only the template";
    // Letting go now ends a drag on an empty strip; this and the next frames only have to pass
    // without a crash.
    Engine::Headless::HeadlessInput::Release(ScriptPoint(page->loopBanner->targetScroll.Get()));
    StepFrames(2);
}

}  // namespace
}  // namespace MoreApp
