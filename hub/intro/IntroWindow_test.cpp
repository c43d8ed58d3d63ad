// What a child sees of the medical box: the window's drawing of "04.Intro", offscreen, before and
// after an item is packed, probed on the place it belongs to.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Transform.h"
#include "engine/math/Color32.h"
#include "engine/physics2d/Collider2D.h"
#include "hub/intro/HospitalIntro.h"
#include "hub/testing/HubWindowTest.h"

namespace {

using Engine::Color32;

constexpr const char* STAGE02 = "HospitalIntro/Stage02";
// The mark of an empty place in the box.
constexpr Color32 PLACE_MARK(0xff, 0xcd, 0xd2, 255);

class IntroWindowTest : public HubTesting::HubWindowTest {};

TEST_F(IntroWindowTest, APackedItemShowsOnItsPlaceInTheBox) {
    Open("04.Intro", [] { Find<HospitalIntro>()->currentStage = 1; });
    HospitalIntro* intro = Find<HospitalIntro>();
    auto* first = intro->stage02Items[0]->GetChild(0)->gameObject()->GetComponent<Engine::Collider2D>();
    for (int i = 0; i < 600 && !first->enabled(); ++i) StepFrames(1);
    ASSERT_TRUE(first->enabled()) << "the box opened";
    StepSeconds(0.5);

    // The pill, the broadest of the items, wherever the shuffle put it.
    int slot = 0;
    while (slot < 4 && intro->stage02Items[slot]->GetChild(0)->gameObject()->name() != "1") ++slot;
    const std::string place = std::string(STAGE02) + "/Bag/Places/1";
    const double empty = ShareNear(Draw(), place, 20, PLACE_MARK);

    DragObject(std::string(STAGE02) + "/Slots/Slot" + std::to_string(slot + 1) + "/1", At(place)->position(), 0.3);
    ASSERT_FALSE(intro->stage02Items[slot]->gameObject()->activeSelf()) << "the place took it";
    StepSeconds(0.5);
    const double packed = ShareNear(Draw(), place, 20, PLACE_MARK);
    EXPECT_GT(empty, 0.15) << "the empty place shows its mark around the faint outline";
    // Some of the mark stays in sight around the item's edges: a third of it with one GL driver,
    // a quarter with another; an item not drawn leaves all of it.
    EXPECT_LT(packed, empty / 2) << "the packed item covers it";
}

}  // namespace
