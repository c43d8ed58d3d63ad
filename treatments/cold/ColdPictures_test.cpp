// The cold cure as a child sees it, drawn offscreen by the program while assets/road/cold.input
// plays it: at a moment of each stage, the tool in reach and what it is for are on the screen
// where the script finds them.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/ProgramRun.h"
#include "engine/platform/sdl/SdlImage.h"
#include "shell/server/ServiceTest.h"

namespace {

using App::Testing::Area;
using App::Testing::CountNear;
using Tovix::Module::Server::Testing::TempPath;

// One colour check on a picture: at least `pixels` pixels inside `area` must match `colour` within
// `tolerance`. `what` appears only in the failure message.
struct Probe {
    const char* what;
    Area area;
    Engine::Color32 colour;
    int pixels;
    // Rows that give no fifth value use 24; the green bacterium passes 30.
    int tolerance = 24;
};

// One run of the program, pictured at `seconds` and held against each probe in the list. PrintTo
// makes gtest report the row by its name instead of dumping its bytes.
struct Moment {
    const char* name;
    double seconds;
    std::vector<Probe> probes;
    friend void PrintTo(const Moment& m, std::ostream* os) { *os << m.name; }
};

// All rows play the same input script from its start, so the times hold only while the script's
// timing and the stages' waits stay as they are. Lengthening a wait early in the cure can shift
// the later rows off their moment.
const Moment kMoments[] = {
    {"TissueBesideThePatient",
     7.5,
     {{"the tissue bobbing where it was dropped", {200, 200, 280, 300}, {255, 255, 255, 255}, 1500},
      {"the patient's dress", {820, 450, 960, 600}, {236, 64, 122, 255}, 10000}}},
    {"ThermometerAndGauge",
     15.7,
     {{"the temperature gauge's panel", {10, 140, 230, 580}, {253, 254, 255, 255}, 40000},
      {"its empty column", {47, 210, 103, 560}, {207, 216, 220, 255}, 10000},
      {"the thermometer's red bulb in the hand", {480, 515, 525, 560}, {255, 23, 68, 255}, 250}}},
    {"BacteriaOnTheArm",
     48.0,
     {{"the arm's close-up", {222, 92, 1058, 568}, {255, 224, 178, 255}, 150000},
      {"the swab in the hand", {425, 480, 535, 565}, {255, 235, 59, 255}, 1500},
      {"a green bacterium", {222, 92, 1058, 568}, {80, 200, 115, 255}, 200, 30}}},
    {"SyringeOnTheArm",
     57.5,
     {{"the arm in its frame", {400, 150, 580, 340}, {255, 202, 40, 255}, 5000},
      {"the syringe on it", {480, 120, 640, 260}, {130, 174, 192, 255}, 700}}},
    {"StickersBesideTheBottle",
     73.0,
     {{"the apple sticker", {110, 120, 210, 220}, {255, 81, 23, 255}, 1500},
      {"the lemon sticker", {110, 295, 210, 390}, {252, 194, 25, 255}, 1500},
      {"the grape sticker", {110, 460, 210, 560}, {163, 99, 177, 255}, 1000},
      {"the plain syrup in the bottle", {650, 260, 810, 470}, {204, 238, 253, 255}, 14000}}},
    {"GrapeMedicineAndFever",
     86.0,
     {{"the fever on the gauge", {47, 210, 103, 560}, {229, 57, 53, 255}, 10000},
      {"the grape syrup in the hand", {430, 480, 530, 560}, {187, 124, 204, 255}, 2000},
      {"the grape by the patient's head", {940, 270, 1000, 340}, {163, 99, 177, 255}, 350}}},
};

class ColdPictures : public ::testing::TestWithParam<Moment> {};

// Each row is a separate run, so no state passes from one moment to the next. A failed run or an
// unreadable picture ends the test at once, while a failed probe lets the remaining probes report
// too.
TEST_P(ColdPictures, ShowTheToolInReachAndWhatItIsFor) {
    const Moment& m = GetParam();
    const std::string picture = TempPath("cold") + ".png";
    // The language is fixed and the settings go to a temporary database, so the run does not
    // depend on the settings of whoever starts it.
    const std::string arguments = "--screenshot " + picture + " --language english --settings " + TempPath("settings") +
                                  ".db --scene 101.Cold --seconds " + std::to_string(m.seconds) + " --input " +
                                  HOSPITAL_ASSETS_DIR + "/road/cold.input";
    const App::Testing::ProgramRun run = App::Testing::RunProgram(arguments);
    ASSERT_EQ(run.status, 0) << run.out;
    std::string error;
    const auto image = Engine::SdlImage::LoadPng(picture, &error);
    ASSERT_TRUE(image) << error;
    for (const Probe& p : m.probes) {
        const int found = CountNear(*image, p.area, p.colour, p.tolerance);
        // The count is a lower bound: the bulb passes with 250 matching pixels or with 900, so
        // slight shifts in drawing do not fail it.
        EXPECT_GE(found, p.pixels) << p.what << ": " << found << " pixels";
    }
}

// The row's name becomes the end of the test's name, so it must be unique and made of letters,
// digits or underscores, as gtest demands.
INSTANTIATE_TEST_SUITE_P(Cure, ColdPictures, ::testing::ValuesIn(kMoments),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
