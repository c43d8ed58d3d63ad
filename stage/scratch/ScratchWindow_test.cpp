// What a painted surface shows on screen: the window's drawing of the pane after a scripted
// stroke, probed where the brush passed and where it did not, first as a painted layer and then
// as the mask the clean pane shows through.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/math/Color.h"
#include "engine/platform/sdl/SdlImage.h"
#include "engine/platform/sdl/SdlOffscreen.h"
#include "stage/scratch/Scratch.h"
#include "stage/scratch/ScratchTest.h"

namespace {

using Engine::Color32;

using StageTesting::DIRT;
constexpr Color32 CLEAN(0xae, 0xe6, 0xff, 255);
constexpr Color32 BACKDROP(0x20, 0x20, 0x20, 255);

bool Near(const Color32& got, const Color32& want) {
    return std::abs(got.r - want.r) <= 4 && std::abs(got.g - want.g) <= 4 && std::abs(got.b - want.b) <= 4;
}

class ScratchWindowTest : public StageTesting::ScratchTest {
protected:
    void SetUp() override {
        ScratchTest::SetUp();
        std::string error;
        ASSERT_TRUE(offscreen.Open(1280, 720, &error)) << error;
        glass = Start<Scratch>("Glass");
    }
    void TearDown() override {
        offscreen.Close();
        ScratchTest::TearDown();
    }
    // The screen pixel over picture pixel (x, y): the camera shows 72 screen pixels a unit, the
    // pane's 100 pixels.
    Color32 OnScreen(const Engine::SdlImage& image, float x, float y) const {
        const Engine::Vector3 w = Pixel(x, y);
        return image.At(static_cast<int>(640 + w.x * 72), static_cast<int>(360 - w.y * 72));
    }
    Engine::SdlImage Draw() {
        offscreen.Paint();
        return offscreen.Read();
    }

    Engine::SdlOffscreen offscreen;
    Scratch* glass = nullptr;
};

TEST_F(ScratchWindowTest, TheWindowShowsThePixelsTheStrokePainted) {
    EXPECT_TRUE(Near(OnScreen(Draw(), 10, 50), BACKDROP)) << "nothing painted yet";

    Stroke({10.5f, 50.5f}, {89.5f, 50.5f});
    Object("Towel")->SetActive(false);
    StepFrames(1);
    const Engine::SdlImage painted = Draw();
    struct Probe {
        const char* name;
        float x, y;
        bool brushed;
    } probes[] = {
        // Away from the middle, where the clean pane's look has its label.
        {"in the band", 10, 50, true},
        {"near the band's lower edge", 88, 43, true},
        {"near the band's upper edge", 15, 57, true},
        {"below the band", 30, 30, false},
        {"above the band", 70, 75, false},
    };
    for (const Probe& p : probes) {
        const Color32 shown =
            glass->sketchTexture2()->pixelData()[static_cast<size_t>(p.y) * 100 + static_cast<size_t>(p.x)];
        EXPECT_EQ(shown.a != 0, p.brushed) << p.name << ": the layer's pixel";
        EXPECT_TRUE(Near(OnScreen(painted, p.x, p.y), p.brushed ? DIRT : BACKDROP)) << p.name << ": on screen";
    }

    // As a mask, the painted pixels are where the clean pane shows.
    glass->SetMask();
    StepFrames(1);
    const Engine::SdlImage masked = Draw();
    for (const Probe& p : probes)
        EXPECT_TRUE(Near(OnScreen(masked, p.x, p.y), p.brushed ? CLEAN : BACKDROP)) << p.name << ": through the mask";
}

}  // namespace
