/*
 * Runs the whole program with --screenshot and judges it from outside, by its exit status, its
 * printed text and the PNG it leaves. Hospital adds the arguments the runs share and Picture gives
 * a path with no old file on it. The tests then load the picture back to check pixels and size, or
 * check that none was written.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

#include "app/ProgramRun.h"
#include "engine/platform/sdl/DrawCheckScene.h"
#include "engine/platform/sdl/SdlImage.h"

namespace {

using Engine::Color;
using Engine::DrawCheckScene;

using App::Testing::Near;
using App::Testing::ProgramRun;

// A settings path and a language are added to each run, so the result does not depend on the
// user's own store or locale.
ProgramRun Hospital(const std::string& arguments) {
    return App::Testing::RunProgram(arguments + " --settings " + HOSPITAL_TEST_SETTINGS +
                                    "/screenshot.db --language english");
}

// The process id keeps test processes that run at the same time out of each other's files. An old
// file of this name is removed, so a picture found later was written by the run under test.
std::string Picture(const char* name) {
    const auto dir = std::filesystem::temp_directory_path() / ("hospital-screenshots-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const auto path = dir / name;
    std::filesystem::remove(path);
    return path.string();
}

struct ProbeCase {
    const char* name;
    Engine::Vector2 at;
    Color expected;
    friend void PrintTo(const ProbeCase& c, std::ostream* os) { *os << c.name; }
};

TEST(Screenshot, TheProgramDrawsTheSceneAfterItsVirtualSecondsIntoAPng) {
    const std::string path = Picture("check.png");
    const ProgramRun run = Hospital("--screenshot " + path + " --scene DrawCheck --seconds 1");
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("scene loaded: DrawCheck"), std::string::npos) << run.out;
    // One virtual second is 60 steps: 59 are taken at once and the last with the paint hook in
    // place, and the summary counts them all.
    EXPECT_NE(run.out.find("screenshot after 1.00 virtual seconds (60 frames): " + path), std::string::npos) << run.out;

    std::string error;
    const auto image = Engine::SdlImage::LoadPng(path, &error);
    ASSERT_TRUE(image) << error;
    // The probes below are fixed pixel positions, so the size has to be right before any of them
    // is read.
    ASSERT_EQ(image->width, 1280);
    ASSERT_EQ(image->height, 720);
    // Some probes come in pairs to pin an edge: {160, 125} must be red while {130, 160} must still
    // be background. A mask that cuts nothing would pass at its centre and fail at its corner.
    const ProbeCase cases[] = {
        {"the clear colour", {20, 20}, DrawCheckScene::BACKGROUND},
        {"the red placeholder box", {160, 125}, DrawCheckScene::RED},
        {"beside the red box", {130, 160}, DrawCheckScene::BACKGROUND},
        {"the masked picture inside its mask", DrawCheckScene::MASKED_CENTRE, DrawCheckScene::GREEN},
        {"the masked picture cut by its mask", DrawCheckScene::MASKED_CORNER, DrawCheckScene::BACKGROUND},
        {"the turned square", DrawCheckScene::TURNED_CENTRE, DrawCheckScene::BLUE},
        {"the button", DrawCheckScene::BUTTON_EDGE, DrawCheckScene::YELLOW},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(Near(image->At(static_cast<int>(c.at.x), static_cast<int>(c.at.y)), Engine::Color32(c.expected)))
            << c.name;
}

TEST(Screenshot, ThePictureHasTheScreensSize) {
    const std::string path = Picture("small.png");
    // Without --seconds the run takes zero seconds, and max(1, 0) still gives one frame to paint.
    const ProgramRun run = Hospital("--screenshot " + path + " --scene DrawCheck --size 640x480");
    ASSERT_EQ(run.status, 0) << run.out;
    const auto image = Engine::SdlImage::LoadPng(path);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 640);
    EXPECT_EQ(image->height, 480);
    EXPECT_TRUE(Near(image->At(5, 240), Engine::Color32(DrawCheckScene::BACKGROUND)));
}

// The PNG is saved as the last step of a screenshot run, well after the first scene is loaded, so
// a failed load ends the run with nothing at the path.
TEST(Screenshot, AnUnknownSceneWritesNoPicture) {
    const std::string path = Picture("none.png");
    const ProgramRun run = Hospital("--screenshot " + path + " --scene Nowhere");
    EXPECT_NE(run.status, 0) << run.out;
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
