// The carousel: which sticker each slot shows, how slots move from end to end as the strip
// scrolls, the slots' states, and the strip following the finger.
#include "hub/sticker_book/StickerContents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/PlayerPrefs.h"
#include "hub/sticker_book/StickerBookTest.h"
#include "hub/sticker_book/StickerDataManager.h"
#include "hub/sticker_book/StickerPanel.h"
#include "hub/sticker_book/StickerSlot.h"

namespace {

using namespace StickerBookTesting;
using Engine::Vector3;
using State = Scripts::StickerBookEnum::StickerState;

// The expected lists below all follow one rule. The middle slot shows some sticker c, and the slot
// at index k shows c + k - middle, wrapped into 0 to 14 because the catalogue holds fifteen.
class CarouselTest : public StickerBookTest {
protected:
    static std::vector<int> ShownIds() {
        std::vector<int> ids;
        for (Scripts::StickerSlot* slot : Contents()->GetSlotList()) ids.push_back(slot->Id());
        return ids;
    }

    // The shipped strip with seven slots, centred as fifteen are.
    void OpenWithSevenSlots() {
        // Seven slots have their middle at index 3, so the root goes three pitches left and slot 3
        // lands on the strip's own x: -3p + 3p = 0. Changing the count without the offset would
        // leave sticker 0 off the centre.
        OpenMapWith(1, [] {
            Scripts::StickerContents* strip = Contents();
            strip->cellCount = 7;
            strip->stickerGenRoot->SetLocalPosition(Vector3(-3 * strip->Pitch(), 0, 0));
        });
    }
};

TEST_F(CarouselTest, TheMiddleSlotShowsTheFirstStickerWithTheCatalogueAroundIt) {
    OpenMap(1);
    // Fifteen slots have their middle at index 7. Index 0 therefore shows 0 - 7, which wraps to 8,
    // and index 14 shows 7.
    EXPECT_EQ(ShownIds(), (std::vector<int>{8, 9, 10, 11, 12, 13, 14, 0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_FLOAT_EQ(SlotOf(0)->transform()->position().x, 0) << "the strip is back at its start after the slide";

    OpenWithSevenSlots();
    // With the middle at index 3, index 0 shows 0 - 3, which wraps to 12.
    EXPECT_EQ(ShownIds(), (std::vector<int>{12, 13, 14, 0, 1, 2, 3}));
}

TEST_F(CarouselTest, ScrollingAPitchMovesTheSlotAtOneEndToTheOtherShowingTheNextSticker) {
    OpenWithSevenSlots();
    const float p = Contents()->Pitch();
    // The steps run on one strip, each starting from the arrangement the last one left, so
    // reordering them changes what is tested. In the last, the list 0 to 6 has sticker 3 in the
    // middle, at -2.5p + 3p, half a pitch right of the centre.
    struct Step {
        const char* name;
        float stripX;
        std::vector<int> ids;
    } steps[] = {
        {"half a pitch left: the leftmost slot goes to the right end", -0.5f * p, {13, 14, 0, 1, 2, 3, 4}},
        {"back: the rightmost goes to the left end", 0.2f * p, {12, 13, 14, 0, 1, 2, 3}},
        {"a pitch and a half right", 1.5f * p, {11, 12, 13, 14, 0, 1, 2}},
        {"three pitches left of the start", -2.5f * p, {0, 1, 2, 3, 4, 5, 6}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // The strip is moved by hand and the same x is then passed on. The slots are rearranged by
        // UpdateByPos, while the world positions checked below come from the transform, so the two
        // values have to agree.
        Contents()->transform()->SetPosition(Vector3(s.stripX, Contents()->transform()->position().y, 0));
        Contents()->UpdateByPos(s.stripX);
        EXPECT_EQ(ShownIds(), s.ids);
        // The order on screen is the sibling order, one pitch apart, and each slot is named by its sticker.
        const auto slots = Contents()->GetSlotList();
        for (size_t k = 0; k < slots.size(); ++k) {
            EXPECT_EQ(slots[k]->transform()->GetSiblingIndex(), static_cast<int>(k));
            EXPECT_EQ(slots[k]->gameObject()->name(), std::to_string(slots[k]->Id()));
            if (k > 0) {
                // The spacing has to hold across the seam too, where sticker 14 is followed by 0.
                EXPECT_NEAR(slots[k]->transform()->localPosition().x - slots[k - 1]->transform()->localPosition().x, p,
                            1e-4f);
            }
        }
        // The slot showing sticker 0 stays where the strip puts it.
        EXPECT_NEAR(SlotOf(0)->transform()->position().x, s.stripX, 1e-4f);
    }
}

TEST_F(CarouselTest, RecentringPutsTheStickerInTheMiddleAtTheScreensCentre) {
    OpenMap(1);
    // The strip begins 0.4 off the centre, so the checks also show that an earlier scroll does not
    // leak into the recentred position.
    Contents()->transform()->SetPosition(Vector3(0.4f, Contents()->transform()->position().y, 0));
    Scripts::StickerSlot* middle = Contents()->SetCenterSticker(5);
    ASSERT_TRUE(middle);
    EXPECT_EQ(middle->Id(), 5);
    EXPECT_NEAR(middle->transform()->position().x, 0, 1e-4f);
    // With 5 at index 7, index 0 shows 5 - 7, which wraps to 13, and index 14 shows 12.
    EXPECT_EQ(ShownIds(), (std::vector<int>{13, 14, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_NEAR(SlotOf(6)->transform()->position().x, Contents()->Pitch(), 1e-4f);
}

TEST_F(CarouselTest, EachSlotShowsItsStickerAsOwnedPlacedOnThisMapOrMissing) {
    Own({2, 5});
    // Sticker 5 lies on the town's map, sticker 2 on the seaside's; sticker 9 is placed but not owned.
    auto place = [](int map, int id) {
        // The x key alone is enough, as the store takes its presence as the mark of a placement.
        // The value does not matter to the slot's state.
        Engine::PlayerPrefs::SetFloat(Scripts::StickerDataManager::AttachKey(
                                          Scripts::StickerDataManager::STICKER_ATTACH_INFO_POSITION_X_FORAMT, map, id),
                                      1.0f);
    };
    place(0, 5);
    place(1, 2);
    place(0, 9);
    struct Case {
        int map;
        State two, five, nine;
    } cases[] = {{1, State::Basic, State::Used, State::Empty}, {2, State::Used, State::Basic, State::Empty}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.map);
        OpenMap(c.map);
        // Sticker 9 is Empty even on the map where it is placed, so ownership is decided before
        // placement. Sticker 0 is neither owned nor placed.
        const std::pair<int, State> want[] = {{2, c.two}, {5, c.five}, {9, c.nine}, {0, State::Empty}};
        for (auto [id, state] : want) {
            Scripts::StickerSlot* slot = SlotOf(id);
            ASSERT_TRUE(slot) << id;
            EXPECT_EQ(slot->state, state) << id;
            const auto& info = slot->ResourceInfo();
            const auto& shown = slot->gameObject()->GetComponent<Engine::SpriteRenderer>()->sprite;
            EXPECT_EQ(shown, state == State::Basic ? info.basic : state == State::Used ? info.used : info.empty) << id;
        }
    }
}

TEST_F(CarouselTest, TheStripFollowsTheFingerAndSlidesOnAfterAFlickUntilItStops) {
    OpenMap(1);
    const float y = Contents()->transform()->position().y;
    Press(Vector3(1, y, 0));
    EXPECT_NEAR(Contents()->transform()->position().x, 0, 1e-4f);
    // Ten moves of 0.2 take the finger from 1 to -1, so a strip that started at 0 must end at -2.
    for (int i = 1; i <= 10; ++i) MoveTo(Vector3(1 - 0.2f * i, y, 0));
    EXPECT_NEAR(Contents()->transform()->position().x, -2, 1e-4f) << "the strip keeps the finger's grip";
    // The finger leaves the glass still moving.
    Release(Vector3(-1.2f, y, 0));
    EXPECT_TRUE(Panel()->canSlide());
    const float released = Contents()->transform()->position().x;
    // One second must be enough for the slide to end; the second one further down shows that the
    // strip then really stays put.
    StepSeconds(1);
    EXPECT_FALSE(Panel()->canSlide()) << "the slide has come to rest";
    const float rest = Contents()->transform()->position().x;
    EXPECT_LT(rest, released) << "it slid on to the left";
    StepSeconds(1);
    EXPECT_FLOAT_EQ(Contents()->transform()->position().x, rest);
    // The slots came round with it: sticker 0 where the strip is, and the screen still full of slots.
    EXPECT_NEAR(SlotOf(0)->transform()->position().x, rest, 1e-4f);
    float left = 100, right = -100;
    for (Scripts::StickerSlot* slot : Contents()->GetSlotList()) {
        left = std::min(left, slot->transform()->position().x);
        right = std::max(right, slot->transform()->position().x);
    }
    EXPECT_LT(left, -6.4f);
    EXPECT_GT(right, 6.4f);
}

}  // namespace
