// What a child sees of the window game: the window's drawing of "WindowCleaning", offscreen, with the
// foam sprayed on and after one wipe of the towel across the glass.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Transform.h"
#include "engine/math/Color32.h"
#include "hub/side_games/WindowSteps.h"
#include "hub/testing/HubWindowTest.h"

namespace {

using Engine::Color32;
using Engine::Vector3;

constexpr const char* BOTTLE = "WindowGame/Spray/Carrier/Bottle";
constexpr const char* TOWEL = "WindowGame/Towel/Carrier/Towel";
// The three colours are told apart by their red part: 250 for foam, 144 for dirty glass and 227
// for clean.
constexpr Color32 FOAM(0xfa, 0xfa, 0xfa, 255);
constexpr Color32 DIRTY_GLASS(0x90, 0xca, 0xf9, 255);
constexpr Color32 CLEAN_GLASS(0xe3, 0xf2, 0xfd, 255);

class WindowGameWindowTest : public HubTesting::HubWindowTest {};

TEST_F(WindowGameWindowTest, SprayedFoamShowsOnTheGlassAndTheTowelWipesABandClean) {
    Open("WindowCleaning");
    ASSERT_TRUE(StepUntil([] { return Touchable(BOTTLE); }, 600));
    const std::string spot = "WindowGame/Popup/Panel/Foam/Foam07";
    // Measured first, so that foam found here later must have come from the spray.
    EXPECT_GT(ShareNear(Draw(), spot, 12, DIRTY_GLASS), 0.9) << "clear glass before the spray";

    Vector3 pointer = At(BOTTLE)->position();
    Press(pointer);
    // The finger holds the bottle away from its nozzle, so this offset is subtracted from each
    // target: with the nozzle 1 unit left of the finger, a spot at x = 2 needs the finger at x =
    // 3.
    const Vector3 nozzleFromPointer = Find<WindowSpray>()->point->position() - pointer;
    for (int k = 0; k < WindowSpray::FOAM_SPOTS; ++k) {
        // Spot names have two digits: 7 gives Foam07 and 12 gives Foam12.
        const std::string name =
            "WindowGame/Popup/Panel/Foam/Foam" + std::string(k < 10 ? "0" : "") + std::to_string(k);
        Glide(pointer, At(name)->position() - nozzleFromPointer);
    }
    Release(pointer);
    StepSeconds(0.5);
    EXPECT_GT(ShareNear(Draw(), spot, 12, FOAM), 0.9) << "the foam shows where it was sprayed";

    ASSERT_TRUE(StepUntil([] { return Touchable(TOWEL); }, 600));
    pointer = At(TOWEL)->position();
    const Vector3 band(0, At(spot)->position().y, 0);
    Press(pointer);
    // Gives the press a frame of its own before the towel starts to move.
    StepFrames(1);
    Glide(pointer, band + Vector3(-3.2f, 0, 0));
    Glide(pointer, band + Vector3(3.2f, 0, 0));
    Release(pointer);
    StepFrames(2);
    const Engine::SdlImage wiped = Draw();
    EXPECT_GT(ShareNear(wiped, At(spot)->position(), 12, CLEAN_GLASS), 0.9) << "clean where the towel passed";
    // A wipe that cleaned the whole glass at once would pass the check above but fail at this
    // point, 1.3 units lower.
    const Vector3 below(0, band.y - 1.3f, 0);
    EXPECT_LT(ShareNear(wiped, below, 12, CLEAN_GLASS), 0.1) << "not a row below";
}

}  // namespace
