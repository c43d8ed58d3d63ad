// The tools' screens as a developer sees them: offscreen pictures drawn by the program, probed
// for the colours of their controls and of what they show.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/ProgramRun.h"
#include "engine/math/Color32.h"
#include "engine/platform/sdl/SdlImage.h"

namespace {

using App::Testing::Area;
using App::Testing::CountNear;

// Mini presets, the sparkle, then Replay: presses where the controls stand.
constexpr const char* PREVIEW_PRESSES =
    "0.30 press 135 40\n0.35 release 135 40\n"
    "0.60 press 135 130\n0.65 release 135 130\n"
    "1.00 press 391 40\n1.05 release 391 40\n"
    "1.40 press 391 290\n1.45 release 391 290\n"
    "1.80 press 599 40\n1.85 release 599 40\n";

// Asks for a minimum count of pixels near a colour, not an exact picture, so small drawing changes
// still pass. The area's numbers work as left, top, right and bottom, counted from the top left:
// the replay button's {534, 14, 664, 66} is 130 by 52, or 6760 pixels, and 3000 of them must be
// near its green.
struct Probe {
    const char* what;
    Area area;
    Engine::Color32 colour;
    int pixels;  // at least
};

struct PictureCase {
    const char* name;
    const char* scene;
    // Has to outlast the input script: the preview's last release comes at 1.85, so 3.0 leaves
    // 1.15 seconds for the replayed effect to be on screen.
    double seconds;
    // Null when the scene is pictured without presses.
    const char* input;
    std::vector<Probe> probes;
    friend void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.name; }
};

// Presses and probes depend on the same layout: the script's 135 40 is the centre of the kind
// list's {20, 14, 250, 66}, and 599 40 that of the replay button. A control that moves needs both
// changed.
const PictureCase kPictures[] = {
    {"SceneSelector",
     "TestScene",
     1.0,
     nullptr,
     {{"the title bar", {0, 0, 1280, 60}, {55, 71, 79, 255}, 50000},
      {"the first button's label", {20, 76, 176, 168}, {38, 50, 56, 255}, 300},
      {"the doctor's face on it", {175, 80, 215, 118}, {255, 202, 40, 255}, 100},
      {"the last row's labels, below the fold", {20, 676, 1260, 720}, {38, 50, 56, 255}, 300}}},
    {"ParticlePreview",
     "ParticlePreview",
     3.0,
     PREVIEW_PRESSES,
     {{"the kind list", {20, 14, 250, 66}, {255, 253, 231, 255}, 8000},
      {"the kind chosen", {20, 14, 250, 66}, {38, 50, 56, 255}, 200},
      {"the replay button", {534, 14, 664, 66}, {102, 187, 106, 255}, 3000},
      {"the loop switch", {680, 14, 830, 66}, {66, 165, 245, 255}, 4000},
      {"the guide button", {1080, 14, 1260, 66}, {255, 202, 40, 255}, 6000},
      {"the preset's red title in the notes", {960, 110, 1060, 140}, {255, 0, 0, 255}, 150},
      {"the sparkles, playing", {440, 160, 900, 560}, {253, 216, 53, 255}, 300}}},
};

class DevtoolsPictures : public ::testing::TestWithParam<PictureCase> {};

TEST_P(DevtoolsPictures, ShowTheirControls) {
    const PictureCase& c = GetParam();
    // The case name and process id keep runs that overlap from sharing files.
    const std::string base = (std::filesystem::temp_directory_path() /
                              ("devtools_picture_" + std::string(c.name) + "_" + std::to_string(::getpid())))
                                 .string();
    std::string arguments = "--language english --settings " + base + ".db --device-store " + base + "-packs --scene " +
                            c.scene + " --seconds " + std::to_string(c.seconds);
    if (c.input) {
        // The temporary stream closes at the end of this statement, so the script is complete on
        // disk before the program starts.
        std::ofstream(base + ".input") << c.input;
        arguments += " --input " + base + ".input";
    }
    const App::Testing::ProgramRun run = App::Testing::RunProgram("--screenshot " + base + ".png " + arguments);
    ASSERT_EQ(run.status, 0) << run.out;
    std::string error;
    const auto image = Engine::SdlImage::LoadPng(base + ".png", &error);
    ASSERT_TRUE(image) << error;
    for (const Probe& probe : c.probes) {
        const int found = CountNear(*image, probe.area, probe.colour);
        // A failed probe doesn't end the test, so one run reports all the probes that miss.
        EXPECT_GE(found, probe.pixels) << probe.what << ": " << found << " pixels";
    }
    // Removing a file that doesn't exist is not an error, so a case without an input script needs
    // no branch here.
    for (const char* ext : {".db", ".png", ".input"}) std::filesystem::remove(base + ext);
    std::filesystem::remove_all(base + "-packs");
}

// These names become part of the test names, so they must be unique and hold just letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Screens, DevtoolsPictures, ::testing::ValuesIn(kPictures),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
