// What a child sees of a map: the window's drawing of "StickerMap01", offscreen, before and after
// a sticker is dragged onto it, probed where the sticker lands and on the carousel's slots.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/Transform.h"
#include "engine/math/Color32.h"
#include "engine/platform/sdl/SdlImage.h"
#include "engine/platform/sdl/SdlOffscreen.h"
#include "engine/render/Camera.h"
#include "hub/sticker_book/Sticker.h"
#include "hub/sticker_book/StickerBookTest.h"
#include "hub/sticker_book/StickerSlot.h"

namespace {

using namespace StickerBookTesting;
using Engine::Color32;

// The town's sky, the frog sticker's green, the backdrops of an owned and of a missing slot.
constexpr Color32 SKY(0xbf, 0xe9, 0xff, 255);
constexpr Color32 FROG_GREEN(0xb7, 0xd0, 0x19, 255);
constexpr Color32 OWNED_SLOT(0xff, 0xfd, 0xf5, 255);
constexpr Color32 MISSING_SLOT(0xb0, 0xbe, 0xc5, 255);
constexpr int FROG = 13;

bool Near(const Color32& got, const Color32& want, int tolerance) {
    return std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
           std::abs(got.b - want.b) <= tolerance;
}

class StickerBookWindowTest : public StickerBookTest {
protected:
    void SetUp() override {
        StickerBookTest::SetUp();
        std::string error;
        ASSERT_TRUE(offscreen.Open(1280, 720, &error)) << error;
    }
    void TearDown() override {
        offscreen.Close();
        StickerBookTest::TearDown();
    }
    Engine::SdlImage Draw() {
        offscreen.Paint();
        return offscreen.Read();
    }
    // Screen pixel (origin top left) of a world point.
    static std::pair<int, int> Pixel(const Vector3& world) {
        const Vector3 s = Engine::Camera::main()->WorldToScreenPoint(world);
        return {static_cast<int>(s.x), 720 - static_cast<int>(s.y)};
    }
    // Pixels near `colour` in the square of `half` pixels around `world`.
    static int CountNear(const Engine::SdlImage& image, const Vector3& world, int half, Color32 colour,
                         int tolerance = 40) {
        const auto [cx, cy] = Pixel(world);
        int count = 0;
        for (int y = cy - half; y < cy + half; ++y)
            for (int x = cx - half; x < cx + half; ++x) count += Near(image.At(x, y), colour, tolerance);
        return count;
    }
    // A slot's backdrop, between its glyph and its rim.
    static Color32 Backdrop(const Engine::SdlImage& image, int id) {
        const auto [x, y] = Pixel(SlotOf(id)->transform()->position());
        return image.At(x, y + 44);
    }

    Engine::SdlOffscreen offscreen;
};

TEST_F(StickerBookWindowTest, ADraggedStickerShowsWhereItWasDroppedAndTheCarouselShowsWhatIsOwned) {
    Own({FROG});
    OpenMap(1);
    const Vector3 spot(0.6f, 0.8f, 0);
    const Engine::SdlImage before = Draw();
    EXPECT_GT(CountNear(before, spot, 30, SKY, 8), 3000) << "open sky where the frog will go";
    EXPECT_EQ(CountNear(before, spot, 30, FROG_GREEN), 0);
    EXPECT_TRUE(Near(Backdrop(before, FROG), OWNED_SLOT, 8));
    EXPECT_TRUE(Near(Backdrop(before, 2), MISSING_SLOT, 8));

    ASSERT_TRUE(Place(FROG, spot));
    const Engine::SdlImage after = Draw();
    EXPECT_GT(CountNear(after, spot, 30, FROG_GREEN), 1200) << "the frog on the map";
    EXPECT_LT(CountNear(after, spot, 30, SKY, 8), 800);
    EXPECT_FALSE(Near(Backdrop(after, FROG), OWNED_SLOT, 8)) << "its slot shows it is on the map";
}

}  // namespace
