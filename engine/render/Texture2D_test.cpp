/*
 * These tests check a texture's memory copy against hand-computed pixels: index order, bounds, the
 * version counter, block copies, decoding and the file cache. Most of them fill a small texture,
 * act on it once and read it back through GetPixels32 or pixelData, where pixel (x, y) sits at
 * index y * width + x. Decoding tests take their bytes from EncodeTestPicture, which writes a real
 * PNG or JPEG in memory, so no picture file has to be kept beside the code. Error cases count
 * logged errors through the fixture.
 */
#include "engine/render/Texture2D.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <fstream>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/render/RenderTestScene.h"
#include "engine/render/TextureCache.h"

namespace Engine {
namespace {

// Adds nothing to RenderTest; it gives these tests a suite name and a base for the parameterised
// suite further down.
class Texture2DTest : public Testing::RenderTest {};

// A 3 x 2 picture encoded by SDL_image, with the top row red, green, blue and the bottom row
// white, black, half-transparent grey, as a picture file stores it (top row first).
std::vector<std::uint8_t> EncodeTestPicture(bool jpeg) {
    // RGBA32 names the byte order in memory, red first, so the byte-wise fill below works on
    // little and big endian machines alike.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_RGBA32);
    auto* px = static_cast<std::uint8_t*>(s->pixels);
    const std::uint8_t rows[2][3][4] = {{{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}},
                                        {{255, 255, 255, 255}, {0, 0, 0, 255}, {128, 128, 128, 128}}};
    // Rows are stepped by the surface's pitch, because SDL may pad a row beyond its 3 * 4 = 12
    // bytes.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            for (int c = 0; c < 4; ++c) px[y * s->pitch + x * 4 + c] = rows[y][x][c];
    // A memory stream cannot grow, so the buffer has to be larger than either encoded picture; it
    // is cut to the written length afterwards.
    std::vector<std::uint8_t> bytes(4096);
    SDL_RWops* rw = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 0 after the stream tells SDL_image to leave it open, since its position is still needed
    // to learn how much was written. 100 is the JPEG quality.
    const int rc = jpeg ? IMG_SaveJPG_RW(s, rw, 0, 100) : IMG_SavePNG_RW(s, rw, 0);
    const auto written = static_cast<size_t>(SDL_RWtell(rw));
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    // An empty result stands for a failed encode; the decoding tests assert on it before they go
    // on.
    if (rc != 0) return {};
    bytes.resize(written);
    return bytes;
}

TEST_F(Texture2DTest, NewTextureIsTransparentWithMipLevels) {
    Texture2D t(8, 4);
    EXPECT_EQ(t.width(), 8);
    EXPECT_EQ(t.height(), 4);
    EXPECT_EQ(t.format(), ETextureFormat::RGBA32);
    // The levels are 8x4, 4x2, 2x1 and 1x1: halving goes on until the longer side reaches 1, and
    // the shorter side stays at 1.
    EXPECT_EQ(t.mipmapCount(), 4);
    EXPECT_EQ(Texture2D(8, 4, ETextureFormat::RGBA32, false).mipmapCount(), 1);
    EXPECT_EQ(t.GetPixel(3, 2), Color::clear);
}

TEST_F(Texture2DTest, PixelArraysRunFromTheBottomRowUp) {
    auto t = Texture2D::Create(2, 2);
    t->SetPixels({Color::red, Color::green, Color::blue, Color::white});
    EXPECT_EQ(t->GetPixel(0, 0), Color::red);    // bottom left
    EXPECT_EQ(t->GetPixel(1, 0), Color::green);  // bottom right
    EXPECT_EQ(t->GetPixel(0, 1), Color::blue);   // top left
    // Plain auto drops the reference, so raw is a copy and keeps the old pixels through the
    // SetPixel below.
    const auto raw = t->pixelData();
    EXPECT_EQ(raw[3], Color32(255, 255, 255, 255));

    t->SetPixel(1, 1, Color(0, 0, 0, 0.5f));
    const auto all = t->GetPixels32();
    // Half alpha is 0.5 * 255 = 127.5, which is expected to round up to 128 rather than be cut to
    // 127.
    EXPECT_EQ(all[3], Color32(0, 0, 0, 128));
    // A block read takes its rows in the same order.
    const auto top = t->GetPixels(0, 1, 2, 1);
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0], Color::blue);
}

TEST_F(Texture2DTest, WritesShowOnlyAfterApply) {
    auto t = Texture2D::Create(4, 4);
    const uint32_t before = t->version();
    t->SetPixel(1, 1, Color::red);
    t->SetPixels32(std::vector<Color32>(16, Color32(1, 2, 3, 4)));
    // Neither the single write nor the array write may bump the version, or the backend would
    // upload half-finished edits.
    EXPECT_EQ(t->version(), before);
    t->Apply();
    EXPECT_GT(t->version(), before);
}

// One SetPixels call that must be refused: a block and the number of colours handed over with it.
// PrintTo makes a failing case show its name instead of raw bytes.
struct BadWrite {
    const char* name;
    int x, y, w, h;
    size_t colours;
    friend void PrintTo(const BadWrite& c, std::ostream* os) { *os << c.name; }
};

class Texture2DBadWrites : public Texture2DTest, public ::testing::WithParamInterface<BadWrite> {};

TEST_P(Texture2DBadWrites, AreLoggedAndChangeNothing) {
    const BadWrite& c = GetParam();
    auto t = Texture2D::Create(4, 4);
    t->SetPixels(c.x, c.y, c.w, c.h, std::vector<Color>(c.colours, Color::red));
    // Exactly one error also proves that a refused write is not reported a second time by a nested
    // check.
    EXPECT_EQ(CountLogged(ELogType::Error), 1);
    for (const Color& p : t->GetPixels()) EXPECT_EQ(p, Color::clear);
}

// The first two cases fit the 4 x 4 texture but miscount the colours: 15 where 16 are needed, 5
// where 4 are. The last two have the right count, so only the bounds check can refuse them; the
// third spans columns 3 and 4, and column 4 does not exist.
const BadWrite kBadWrites[] = {
    {"TooFewColours", 0, 0, 4, 4, 15},
    {"TooManyColours", 0, 0, 2, 2, 5},
    {"BlockPastTheRightEdge", 3, 0, 2, 1, 2},
    {"BlockBelowTheBottom", 0, -1, 1, 1, 1},
};
INSTANTIATE_TEST_SUITE_P(Render, Texture2DBadWrites, ::testing::ValuesIn(kBadWrites),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Texture2DTest, CopyPixelsMovesABlockAndShowsWithoutApply) {
    auto src = Texture2D::Create(4, 4);
    std::vector<Color32> pixels(16);
    // Red holds the pixel's own index, so a copied pixel tells where it came from: (1, 2) is 2 * 4
    // + 1 = 9.
    for (int i = 0; i < 16; ++i) pixels[static_cast<size_t>(i)] = Color32(static_cast<std::uint8_t>(i), 0, 0, 255);
    src->SetPixels32(pixels);
    auto dst = Texture2D::Create(2, 2);
    const uint32_t before = dst->version();
    ASSERT_TRUE(Texture2D::CopyPixels(*src, 1, 2, 2, 2, *dst, 0, 0));
    EXPECT_GT(dst->version(), before);
    const auto out = dst->GetPixels32();
    EXPECT_EQ(out[0].r, 9);   // source (1, 2)
    EXPECT_EQ(out[1].r, 10);  // source (2, 2)
    EXPECT_EQ(out[2].r, 13);  // source (1, 3)
    EXPECT_EQ(out[3].r, 14);
    // Columns 3 and 4 are asked for, one past the source's edge, so the copy must fail although
    // the destination has room.
    EXPECT_FALSE(Texture2D::CopyPixels(*src, 3, 3, 2, 2, *dst, 0, 0));
}

TEST_F(Texture2DTest, CopyWithinOneTextureReadsTheBlockFirst) {
    auto t = Texture2D::Create(3, 1);
    t->SetPixels32({Color32(1, 0, 0, 255), Color32(2, 0, 0, 255), Color32(3, 0, 0, 255)});
    // Source columns 0-1 and destination columns 1-2 overlap. Copying pixel by pixel from the left
    // would overwrite column 1 before reading it and give 1, 1, 1; the right answer is 1, 1, 2.
    ASSERT_TRUE(Texture2D::CopyPixels(*t, 0, 0, 2, 1, *t, 1, 0));
    const auto out = t->GetPixels32();
    EXPECT_EQ(out[1].r, 1);
    EXPECT_EQ(out[2].r, 2);
}

TEST_F(Texture2DTest, CopiesReachPicturesThatAreNoLongerReadable) {
    auto t = Texture2D::Create(3, 1);
    t->SetPixels32({Color32(1, 0, 0, 255), Color32(2, 0, 0, 255), Color32(3, 0, 0, 255)});
    // The second argument gives up script access to the pixels. Copies must still work afterwards,
    // both within such a texture and into another one.
    t->Apply(false, true);
    auto other = Texture2D::Create(3, 1);
    other->Apply(false, true);
    ASSERT_TRUE(Texture2D::CopyPixels(*t, 0, 0, 2, 1, *t, 1, 0));
    ASSERT_TRUE(Texture2D::CopyPixels(*t, 0, 0, 3, 1, *other, 0, 0));
    EXPECT_EQ(CountLogged(ELogType::Error), 0);
    // The second copy took the whole of the first texture after its own overlap copy, so both hold
    // 1, 1, 2.
    for (const Texture2D* tex : {t.get(), other.get()}) {
        const auto& out = tex->pixelData();
        EXPECT_EQ(out[0].r, 1);
        EXPECT_EQ(out[1].r, 1);
        EXPECT_EQ(out[2].r, 2);
    }
}

TEST_F(Texture2DTest, PngDecodesExactlyWithTheTopRowLast) {
    const auto png = EncodeTestPicture(false);
    ASSERT_FALSE(png.empty());
    auto t = Texture2D::Decode(png);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width(), 3);
    EXPECT_EQ(t->height(), 2);
    const auto px = t->GetPixels32();
    EXPECT_EQ(px[0], Color32(255, 255, 255, 255));  // bottom row first
    // Equal colour and alpha show that decoding does not premultiply: that would turn the colour
    // into 128 * 128 / 255, about 64.
    EXPECT_EQ(px[2], Color32(128, 128, 128, 128));
    EXPECT_EQ(px[3], Color32(255, 0, 0, 255));  // the picture's top row
    EXPECT_EQ(px[5], Color32(0, 0, 255, 255));
}

TEST_F(Texture2DTest, JpegDecodesCloseToTheOriginal) {
    const auto jpg = EncodeTestPicture(true);
    ASSERT_FALSE(jpg.empty());
    // Starts at 1 x 1 so that LoadImage has to change the size as well as the pixels.
    auto t = Texture2D::Create(1, 1);
    ASSERT_TRUE(t->LoadImage(jpg));
    EXPECT_EQ(t->width(), 3);
    EXPECT_EQ(t->height(), 2);
    // A tiny JPEG bleeds colours between neighbours; the brightest corner stays the brightest.
    const Color bottomLeft = t->GetPixel(0, 0);
    const Color topRight = t->GetPixel(2, 1);
    EXPECT_GT(bottomLeft.r + bottomLeft.g + bottomLeft.b, 2.0f);
    EXPECT_GT(topRight.b, topRight.r);
    // JPEG stores no alpha, so decoded pixels must come out opaque.
    EXPECT_FLOAT_EQ(bottomLeft.a, 1.0f);
}

TEST_F(Texture2DTest, UndecodableBytesGiveNothing) {
    const std::vector<std::uint8_t> junk = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'};
    EXPECT_EQ(Texture2D::Decode(junk), nullptr);
    // Counted before LoadImage gets the same junk, so this one error belongs to Decode.
    EXPECT_EQ(CountLogged(ELogType::Error), 1);
    auto t = Texture2D::Create(2, 2);
    EXPECT_FALSE(t->LoadImage(junk));
    EXPECT_EQ(t->width(), 2);
}

TEST_F(Texture2DTest, CacheDecodesAFileOnceAndForgetsOnReset) {
    const std::string path = ::testing::TempDir() + "/cached_picture.png";
    const auto png = EncodeTestPicture(false);
    // The stream is a temporary: it is flushed and closed at the end of this statement, before
    // Load opens the file.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    auto first = TextureCache::Load(path);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->name, "cached_picture");
    // Compares pointers, so the second Load must return the same object, not an equal picture.
    EXPECT_EQ(TextureCache::Load(path), first);
    ResetEngine();
    EXPECT_FALSE(TextureCache::Contains(path));
    EXPECT_EQ(TextureCache::Load(::testing::TempDir() + "/missing.png"), nullptr);
    std::remove(path.c_str());
}

}  // namespace
}  // namespace Engine
