#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

#include "engine/platform/sdl/DrawCheckScene.h"
#include "engine/platform/sdl/SdlImage.h"

namespace {

using Engine::Color;
using Engine::DrawCheckScene;

struct ChildRun {
    int status = -1;
    std::string out;
};

// The program as a player's shell would start it, without any display.
ChildRun Hospital(const std::string& arguments) {
    const std::string command = std::string("env -u DISPLAY -u WAYLAND_DISPLAY ") + HOSPITAL_PROGRAM + " " + arguments +
                                " --settings " + HOSPITAL_TEST_SETTINGS + "/screenshot.db --language english 2>&1";
    ChildRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[512];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) run.out.append(buffer, n);
    run.status = pclose(pipe);
    return run;
}

std::string Picture(const char* name) {
    const auto dir = std::filesystem::temp_directory_path() / ("hospital-screenshots-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const auto path = dir / name;
    std::filesystem::remove(path);
    return path.string();
}

bool Near(const Engine::Color32& got, const Color& want, int tolerance = 6) {
    const Engine::Color32 w(want);
    return std::abs(got.r - w.r) <= tolerance && std::abs(got.g - w.g) <= tolerance &&
           std::abs(got.b - w.b) <= tolerance;
}

struct ProbeCase {
    const char* name;
    Engine::Vector2 at;
    Color expected;
    friend void PrintTo(const ProbeCase& c, std::ostream* os) { *os << c.name; }
};

TEST(Screenshot, TheProgramDrawsTheSceneAfterItsVirtualSecondsIntoAPng) {
    const std::string path = Picture("check.png");
    const ChildRun run = Hospital("--screenshot " + path + " --scene DrawCheck --seconds 1");
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("scene loaded: DrawCheck"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("screenshot after 1.00 virtual seconds (60 frames): " + path), std::string::npos) << run.out;

    std::string error;
    const auto image = Engine::SdlImage::LoadPng(path, &error);
    ASSERT_TRUE(image) << error;
    ASSERT_EQ(image->width, 1280);
    ASSERT_EQ(image->height, 720);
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
        EXPECT_TRUE(Near(image->At(static_cast<int>(c.at.x), static_cast<int>(c.at.y)), c.expected)) << c.name;
}

TEST(Screenshot, ThePictureHasTheScreensSize) {
    const std::string path = Picture("small.png");
    const ChildRun run = Hospital("--screenshot " + path + " --scene DrawCheck --size 640x480");
    ASSERT_EQ(run.status, 0) << run.out;
    const auto image = Engine::SdlImage::LoadPng(path);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 640);
    EXPECT_EQ(image->height, 480);
    EXPECT_TRUE(Near(image->At(5, 240), DrawCheckScene::BACKGROUND));
}

TEST(Screenshot, AnUnknownSceneWritesNoPicture) {
    const std::string path = Picture("none.png");
    const ChildRun run = Hospital("--screenshot " + path + " --scene Nowhere");
    EXPECT_NE(run.status, 0) << run.out;
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
