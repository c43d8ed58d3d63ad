// The touch outlines of the sticker pictures, traced from their alpha, and the shipped outlines
// checked against the pictures as a player sees them.
#include "hub/sticker_book/StickerOutline.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "hub/sticker_book/StickerBookTest.h"
#include "hub/sticker_book/StickerResourceData.h"

namespace {

using Engine::Color32;
using Engine::Vector2;
namespace Scripts = Tovix::Module::StickerBook::Scripts;

// A picture of `width` x `height` with these pixels (x, y from the bottom left) opaque.
std::vector<Color32> Picture(int width, int height, const std::vector<std::pair<int, int>>& opaque,
                             uint8_t alpha = 255) {
    // A wholly transparent picture to start from, so that only the listed pixels can make an
    // outline.
    std::vector<Color32> pixels(static_cast<size_t>(width * height), Color32(0, 0, 0, 0));
    // The rows are stored bottom first, as Trace expects them: in a picture 4 wide, pixel (1, 1)
    // is at index 1 * 4 + 1 = 5. A pixel listed twice is simply painted twice.
    for (auto [x, y] : opaque) pixels[static_cast<size_t>(y * width + x)] = Color32(200, 100, 50, alpha);
    return pixels;
}

// The cells run from x0 to x0 + w - 1, so Block(1, 1, 3, 3) is the nine pixels whose outline has
// its corners at 1 and 4.
std::vector<std::pair<int, int>> Block(int x0, int y0, int w, int h) {
    std::vector<std::pair<int, int>> cells;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) cells.emplace_back(x, y);
    return cells;
}

// Appends the lists one after another with a fold over the comma operator, keeping duplicates,
// which do no harm in Picture.
template <class... Parts>
std::vector<std::pair<int, int>> Join(Parts... parts) {
    std::vector<std::pair<int, int>> all;
    (all.insert(all.end(), parts.begin(), parts.end()), ...);
    return all;
}

// The signed area by the shoelace formula, positive for a counter-clockwise path, so comparing it
// checks the direction as well as the size. For the square (1,1), (4,1), (4,4), (1,4) the terms
// are -3, 12, 12 and -3, and half their sum is 9.
double Area(const std::vector<Vector2>& path) {
    double sum = 0;
    for (size_t i = 0; i < path.size(); ++i) {
        const Vector2& a = path[i];
        // The remainder joins the last point to the first, as a path does not repeat its start.
        const Vector2& b = path[(i + 1) % path.size()];
        sum += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return sum / 2;
}

TEST(StickerOutline, TracesTheOuterEdgeOfEachOpaqueBlobCounterClockwise) {
    auto ring = Block(1, 1, 3, 3);
    // Eight opaque pixels are left around an empty one. A filled hole gives area 9, an unfilled
    // one would give 8.
    std::erase(ring, std::pair{2, 2});
    // Some expected numbers follow from the outline's rules. Two pixels meeting at a corner give 8
    // corners, because the path passes the shared corner twice. The single pixel beside the
    // 64-pixel blob has a share of 1/64, about 0.016, which is under SPECK_SHARE, while the
    // 9-pixel blob has 0.14 and stays. Alpha 100 is under OPAQUE_ALPHA.
    struct Case {
        const char* name;
        int width, height;
        std::vector<std::pair<int, int>> opaque;
        uint8_t alpha;
        std::vector<double> areas;  // one per outline, in pixels
        size_t corners;             // of the first outline
    } cases[] = {
        {"a square", 5, 5, Block(1, 1, 3, 3), 255, {9}, 4},
        {"an L keeps its inner corner", 5, 5, Join(Block(1, 1, 3, 1), Block(1, 2, 1, 2)), 255, {5}, 6},
        {"pixels touching at a corner are one outline", 4, 4, {{1, 1}, {2, 2}}, 255, {2}, 8},
        {"a hole is filled", 5, 5, ring, 255, {9}, 4},
        {"a speck is dropped, a second blob kept",
         20,
         10,
         Join(Block(1, 1, 8, 8), Block(12, 1, 3, 3), Block(18, 8, 1, 1)),
         255,
         {64, 9},
         4},
        {"half-transparent pixels are not the picture", 5, 5, Block(1, 1, 3, 3), 100, {}, 0},
        {"the picture's edge is an edge too", 3, 3, Block(0, 0, 3, 3), 255, {9}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto outline = Scripts::StickerOutline::Trace(Picture(c.width, c.height, c.opaque, c.alpha), c.width,
                                                            c.height, Vector2(0, 0));
        // Stops the test on a wrong count, since the loop below uses the same index for both
        // lists. The areas must also come in the listed order.
        ASSERT_EQ(outline.size(), c.areas.size());
        for (size_t i = 0; i < outline.size(); ++i) EXPECT_DOUBLE_EQ(Area(outline[i]), c.areas[i]) << "outline " << i;
        // The half-transparent case has no outline, and so no first one to count corners on.
        if (!outline.empty()) {
            EXPECT_EQ(outline[0].size(), c.corners);
        }
    }
}

// The whole 4 x 4 picture has corners from (0, 0) to (4, 4), and taking away the pivot (2, 2)
// gives -2 to 2. The comparison is of whole lists, so it also fixes the starting corner and the
// direction.
TEST(StickerOutline, PointsAreAroundThePivot) {
    const auto outline = Scripts::StickerOutline::Trace(Picture(4, 4, Block(0, 0, 4, 4)), 4, 4, Vector2(2, 2));
    ASSERT_EQ(outline.size(), 1u);
    const std::vector<Vector2> want = {Vector2(-2, -2), Vector2(2, -2), Vector2(2, 2), Vector2(-2, 2)};
    EXPECT_EQ(outline[0], want);
}

// The picture covers 16 pixels. The left half shares 8 of 16, the box twice as wide shares 16 of
// 32, and the box beside it starts at x = 6, where the picture ends, and shares none.
TEST(StickerOutline, AgreementIsWhatThePictureAndTheOutlineHaveInCommonOverWhatEitherCovers) {
    const auto picture = Picture(8, 8, Block(2, 2, 4, 4));
    auto box = [](float x0, float y0, float x1, float y1) {
        return std::vector<std::vector<Vector2>>{{Vector2(x0, y0), Vector2(x1, y0), Vector2(x1, y1), Vector2(x0, y1)}};
    };
    struct Case {
        const char* name;
        std::vector<std::vector<Vector2>> outline;
        float agreement;
    } cases[] = {
        {"the picture's own outline", box(2, 2, 6, 6), 1.0f},
        {"its left half", box(2, 2, 4, 6), 0.5f},
        {"twice as wide", box(0, 2, 8, 6), 0.5f},
        {"beside it", box(6, 0, 8, 8), 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(Scripts::StickerOutline::Agreement(c.outline, picture, 8, 8, Vector2(0, 0)), c.agreement)
            << c.name;
}

// Adds nothing to the base class; it gives the tests of shipped data a suite name of their own.
class ShippedStickerOutlines : public StickerBookTesting::StickerBookTest {};

TEST_F(ShippedStickerOutlines, FollowThePicturesAsAPlayerSeesThem) {
    const auto catalogue = Engine::Resources::Load<Scripts::StickerResourceData>("StickerBook/StickerResourceData");
    ASSERT_TRUE(catalogue);
    int pictures = 0;
    for (const auto& info : catalogue->datas)
        for (const auto& big : info.bigs) {
            SCOPED_TRACE(big->name);
            ASSERT_TRUE(big->texture());
            ASSERT_GE(big->GetPhysicsShapeCount(), 1);
            // More than the picture's rectangle: the outline of what it shows.
            EXPECT_GT(big->GetPhysicsShapePointCount(0), 20);
            // The shapes are multiplied by the pixels per unit, because Agreement compares in
            // pixels around the pivot.
            std::vector<std::vector<Vector2>> pixels;
            for (int i = 0; i < big->GetPhysicsShapeCount(); ++i) {
                pixels.emplace_back();
                for (const Vector2& p : big->GetPhysicsShape(i)) pixels.back().push_back(p * big->pixelsPerUnit());
            }
            const Engine::Texture2D& t = *big->texture();
            // Not exactly 1, as the written outlines are smoothed and rounded to half pixels.
            EXPECT_GT(Scripts::StickerOutline::Agreement(pixels, t.pixelData(), t.width(), t.height(), big->pivot()),
                      0.9f);
            ++pictures;
        }
    // Keeps the test from passing on an empty catalogue, where the loops would check nothing. The
    // number has to follow when pictures are added or removed.
    EXPECT_EQ(pictures, 21);
}

}  // namespace
