// The stomachache cure as a child sees it, stage by stage: offscreen pictures drawn by the program
// while its play script plays the cure, probed where the thing to touch or to watch must be, for
// a colour of its glyph and of nothing else there.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "app/ProgramRun.h"
#include "engine/math/Color32.h"
#include "shell/server/ServiceTest.h"

namespace {

using App::Testing::Area;
using Tovix::Module::Server::Testing::TempPath;

// One look at the cure: a moment, a box in the picture, a colour and the least number of pixels in
// the box that must have it.
struct StageCase {
    const char* name;
    double seconds;  // on the play script's road
    const char* what;
    Area area;
    Engine::Color32 colour;
    // A lower bound leaves room for a glyph to move a little within its box. For the patient's
    // sick face, 2500 of the roughly 10,000 pixels in a box of 100 by 100 are asked for, a
    // quarter.
    int pixels;  // at least this many of that colour
    friend void PrintTo(const StageCase& c, std::ostream* os) { *os << c.name; }
};

// The rows follow the play script in time. The five close-up rows share one moment and one box and
// differ only in colour, so each bacterium has to be there by itself. Where a colour comes back,
// as the capsule's red does in the hand and in the stomach, the time and the box tell the stages
// apart.
const StageCase kStages[] = {
    {"GroaningPatient",
     6.0,
     "the sick face of the patient who holds her belly",
     {600, 140, 700, 240},
     {140, 114, 31, 255},
     2500},
    {"StethoscopeInTheHand",
     9.0,
     "the stethoscope's blue tube at the hand's grip",
     {300, 360, 440, 500},
     {3, 169, 244, 255},
     800},
    {"ChestPieceToTake",
     10.1,
     "the chest piece laid ready on the left",
     {120, 290, 200, 370},
     {144, 164, 174, 255},
     2000},
    {"GlowingSpotOnTheBelly",
     24.9,
     "a glowing spot to tap on the belly",
     {440, 300, 620, 400},
     {250, 205, 82, 255},
     2500},
    {"CloseUpYellowBacterium",
     38.9,
     "the yellow bacterium on the skin's close-up",
     {500, 250, 1150, 400},
     {255, 213, 79, 255},
     2000},
    {"CloseUpRedBacterium",
     38.9,
     "the red bacterium on the skin's close-up",
     {500, 250, 1150, 400},
     {239, 83, 80, 255},
     2000},
    {"CloseUpPurpleBacterium",
     38.9,
     "the purple bacterium on the skin's close-up",
     {500, 250, 1150, 400},
     {171, 71, 188, 255},
     2000},
    {"CloseUpPinkBacterium",
     38.9,
     "the pink bacterium on the skin's close-up",
     {500, 250, 1150, 400},
     {236, 64, 122, 255},
     2000},
    {"CloseUpBlueBacterium",
     38.9,
     "the blue bacterium on the skin's close-up",
     {500, 250, 1150, 400},
     {66, 165, 245, 255},
     2000},
    {"SyringeInTheHand",
     44.6,
     "the syringe's barrel at the hand's grip",
     {300, 360, 440, 500},
     {185, 228, 234, 255},
     2000},
    {"BandInTheHand", 51.0, "the arm band at the hand's grip", {300, 360, 440, 500}, {219, 159, 112, 255}, 3000},
    {"CapsuleInTheHand",
     56.5,
     "the capsule's red half at the hand's grip",
     {320, 380, 420, 480},
     {244, 67, 54, 255},
     1200},
    {"CupInTheHand", 61.0, "the water in the cup at the hand's grip", {320, 380, 420, 480}, {240, 231, 186, 255}, 1200},
    {"CapsuleInTheStomach",
     65.6,
     "the capsule waiting on the left of the stomach",
     {100, 320, 200, 420},
     {244, 67, 54, 255},
     2000},
    {"BacteriaInTheStomach", 65.6, "purple bacteria inside the stomach", {0, 0, 1280, 720}, {171, 71, 188, 255}, 1500},
    {"HeatPackInTheHand", 74.9, "the heat pack at the hand's grip", {280, 380, 460, 490}, {255, 138, 101, 255}, 8000},
    {"WarmthGauge", 80.1, "the flame of the warmth gauge, 60 % up", {1100, 150, 1180, 530}, {255, 113, 0, 255}, 900},
    {"CuredPatient",
     88.0,
     "the cured patient's smiling face at the ending",
     {340, 370, 460, 480},
     {199, 123, 17, 255},
     2400},
};

class StomachachePictures : public ::testing::TestWithParam<StageCase> {};

// Each row starts the program anew and plays the script from its beginning up to the row's second,
// so no stage depends on the test of another.
TEST_P(StomachachePictures, ShowWhatTheChildTouchesOrWatches) {
    const StageCase& c = GetParam();
    // The run opens the stomachache scene directly, with its settings in a temporary file.
    // std::to_string writes six decimals, so 6.0 is passed as 6.000000.
    const std::string arguments = "--language english --settings " + TempPath("settings") +
                                  ".db --scene 102.Stomachache --seconds " + std::to_string(c.seconds) + " --input " +
                                  HOSPITAL_ASSETS_DIR + "/road/stomachache.input";
    const auto shot = App::Testing::CountInScreenshot(TempPath("stage") + ".png", arguments, c.area, c.colour);
    // The checks go from cause to effect: a failed run shows the program's output, and a negative
    // count shows the error. Without the second check, a picture that could not be counted would
    // be reported as one with too few pixels.
    ASSERT_EQ(shot.run.status, 0) << shot.run.out;
    ASSERT_GE(shot.found, 0) << shot.error;
    EXPECT_GE(shot.found, c.pixels) << c.what << ": " << shot.found << " pixels";
}

// The row's name becomes the test's name, so each has to be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Cure, StomachachePictures, ::testing::ValuesIn(kStages),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
