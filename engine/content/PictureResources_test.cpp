/*
 * Runs the picture loaders and fallbacks against fixture files, through Resources and through an
 * asset bundle. Tables of paths cover which source wins, what each kind of fault logs and how
 * debug runs label the looks; the later tests look closely at single pictures. The resource cache,
 * the placeholder table, the captured logs and the debug flag are shared between loads, so tests
 * that depend on one of them set or clear it before loading.
 */
#include "engine/content/PictureResources.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/Resources.h"
#include "engine/content/ContentTest.h"
#include "engine/content/PlaceholderTable.h"
#include "engine/platform/device/Device.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace Engine::ContentTesting {
namespace {

class PictureResourcesTest : public ContentTest {};

// Rows with `found` false leave the remaining members empty, as nothing is compared once the load
// has given null.
struct SpriteCase {
    const char* name;
    const char* path;
    bool found;
    bool picture;  // a texture behind it, else a placeholder look
    Vector2 size;  // world units
    Vector2 pivot;
    Vector4 border;
    const char* label;  // placeholder looks only
    friend void PrintTo(const SpriteCase& c, std::ostream* os) { *os << c.name; }
};

TEST_F(PictureResourcesTest, SpritesFromPicturesDescriptionsAndTheTable) {
    // Sizes are pixels divided by pixels per unit. The doctor picture is 4 by 2 pixels and comes
    // out as 2 by 1 units, so its own description sets 2 pixels per unit; the table's 1000 would
    // have made it 0.004 wide. The star look is 120 by 60 pixels at 100 per unit, hence 1.2 by
    // 0.6.
    const SpriteCase cases[] = {
        // The description beside the picture wins over the table's entry (1000 pixels per unit).
        {"picture with its description", "Pictures/doctor", true, true, {2, 1}, {0.5f, 0}, {1, 0, 1, 0}, ""},
        {"picture described by the table", "Pictures/plain", true, true, {2, 1}, {0.5f, 0.5f}, {}, ""},
        {"look beside where the picture would be", "Pictures/star", true, false, {1.2f, 0.6f}, {0, 0}, {}, "star"},
        // Its name is written on it in debug runs only (below).
        {"unlabelled look", "Pictures/unlabelled", true, false, {1, 1}, {0.5f, 0.5f}, {}, ""},
        // A glyph look is its painted pixels, at the size it declares.
        {"glyph look", "Pictures/syringe", true, true, {1.2f, 0.6f}, {0, 0}, {}, ""},
        {"glyph missing from the fonts shows its box",
         "Pictures/missing_glyph",
         true,
         false,
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {},
         ""},
        {"look from the table", "Pictures/table_only", true, false, {0.64f, 0.32f}, {0.5f, 0.5f}, {}, ""},
        {"settings but no look and no picture", "Pictures/settings_only", false, false, {}, {}, {}, ""},
        {"neither picture nor description", "Pictures/nowhere", false, false, {}, {}, {}, ""},
        {"unknown shape", "Pictures/broken_shape", false, false, {}, {}, {}, ""},
        {"glyph settings without a glyph", "Pictures/broken_glyph", false, false, {}, {}, {}, ""},
        {"empty size", "Pictures/broken_size", false, false, {}, {}, {}, ""},
        {"misspelt key in the table", "Pictures/broken_entry", false, false, {}, {}, {}, ""},
        {"bytes that are no picture", "Pictures/broken_picture", false, false, {}, {}, {}, ""},
        {"picture with a misspelt setting", "Pictures/broken_settings", false, false, {}, {}, {}, ""},
        {"climbing out of the assets folder", "../assets/Pictures/doctor", false, false, {}, {}, {}, ""},
    };
    for (const SpriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<Sprite> sprite = Resources::Load<Sprite>(c.path);
        ASSERT_EQ(sprite != nullptr, c.found);
        // The assertion above has already matched null against the row, so a null here is an
        // expected one.
        if (!sprite) continue;
        // A sprite has either a texture or a placeholder look, never both, so the two checks are
        // opposites. A painted glyph counts as a texture.
        EXPECT_EQ(sprite->texture() != nullptr, c.picture);
        EXPECT_EQ(sprite->placeholder() != nullptr, !c.picture);
        EXPECT_EQ(sprite->size(), c.size) << sprite->size().x << " x " << sprite->size().y;
        EXPECT_EQ(sprite->normalizedPivot(), c.pivot);
        EXPECT_EQ(sprite->border(), c.border);
        if (sprite->placeholder()) {
            EXPECT_EQ(sprite->placeholder()->label, c.label);
        }
    }
}

// `logged` is a part of the expected message, not the whole of it.
struct FaultCase {
    const char* name;
    const char* path;
    const char* logged;
    friend void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }
};

TEST_F(PictureResourcesTest, FaultyDescriptionsSayWhatIsWrong) {
    const FaultCase cases[] = {
        {"unknown shape", "Pictures/broken_shape",
         "Pictures/broken_shape.sprite.json: shape: expected \"rect\" or \"ellipse\", got the text \"hexagon\""},
        {"empty size", "Pictures/broken_size", "Pictures/broken_size.sprite.json: size: must be above 0"},
        {"glyph settings without a glyph", "Pictures/broken_glyph",
         "Pictures/broken_glyph.sprite.json: rotation, mirror, tint and glyphScale belong to a look with a glyph"},
        {"misspelt key in the table", "Pictures/broken_entry",
         "placeholders.json: Pictures/broken_entry: colour: unknown key"},
        {"bytes that are no picture", "Pictures/broken_picture", "Texture 'Pictures/broken_picture.png'"},
        {"picture with a misspelt setting", "Pictures/broken_settings",
         "Pictures/broken_settings.sprite.json: pixelPerUnit: unknown key"},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this a message left by an earlier row could satisfy the check for this one.
        ClearLogs();
        PlaceholderTable::Reset();  // the table logs its faults when it is read
        // A fault in the description or the picture gives null, not a sprite with default
        // settings.
        EXPECT_FALSE(Resources::Load<Sprite>(c.path));
        EXPECT_TRUE(LoggedContaining(c.logged));
    }
}

// The glyph is optional to the look: without it the shape and colour of the same description are
// still shown, and the load succeeds.
TEST_F(PictureResourcesTest, AGlyphMissingFromTheFontsIsShownAsItsBoxWithAWarning) {
    auto sprite = Resources::Load<Sprite>("Pictures/missing_glyph");
    ASSERT_TRUE(sprite && sprite->placeholder());
    EXPECT_EQ(sprite->placeholder()->shape, EPlaceholderShape::Ellipse);
    EXPECT_EQ(sprite->placeholder()->color, Color::FromBytes(0x33, 0x99, 0xff));
    EXPECT_TRUE(LoggedContaining("missing_glyph: the glyph"));
    // Exactly one warning, so a single load must not repeat it.
    EXPECT_EQ(CountLogged(ELogType::Warning), 1);
}

// A null `label` marks a glyph row, which is checked by its texture; the other rows are checked by
// their placeholder's label, where an empty string means nothing is written on the box.
struct NameCase {
    const char* name;
    bool debugBuild;
    const char* path;
    const char* label;  // of a box look
    bool captioned;     // a glyph look's pixels carry its name
    friend void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }
};

TEST_F(PictureResourcesTest, LooksShowTheirPicturesNameInDebugRunsOnly) {
    const NameCase cases[] = {
        {"box, a player's run", false, "Pictures/unlabelled", "", false},
        {"box, a debug run", true, "Pictures/unlabelled", "unlabelled", false},
        {"box with its own label, a player's run", false, "Pictures/star", "star", false},
        {"glyph, a player's run", false, "Pictures/syringe", nullptr, false},
        {"glyph, a debug run", true, "Pictures/syringe", nullptr, true},
    };
    // The flag is set through a static call and outlasts the test, so it is given a known value
    // here and put back at the end.
    Device::SetDebugBuild(false);
    // The reference for the glyph rows, painted without a caption. Holding the sprite keeps it
    // available after the cache is cleared in the loop.
    const auto plainGlyph = Resources::Load<Sprite>("Pictures/syringe");
    ASSERT_TRUE(plainGlyph && plainGlyph->texture());
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A cached sprite would still show the label of the run it was made in, so the cache is
        // emptied before each load.
        Resources::ClearCache();
        Device::SetDebugBuild(c.debugBuild);
        auto sprite = Resources::Load<Sprite>(c.path);
        ASSERT_TRUE(sprite);
        if (c.label) {
            ASSERT_TRUE(sprite->placeholder());
            EXPECT_EQ(sprite->placeholder()->label, c.label);
        } else {
            ASSERT_TRUE(sprite->texture());
            // Compares which texture it is, not its pixels. A player's run must get the same
            // painted texture again even though the resource cache was cleared, and a debug run
            // must get another one that carries the name.
            EXPECT_EQ(sprite->texture() != plainGlyph->texture(), c.captioned);
        }
    }
    Device::SetDebugBuild(false);
}

// The look has to pass through to the sprite unchanged: its colour keeps the alpha of 0x80, and
// its size stays in pixels, 120 by 60, while the sprite's own size is in units.
TEST_F(PictureResourcesTest, PlaceholderLookKeepsShapeColourAndPhysicsOutline) {
    auto star = Resources::Load<Sprite>("Pictures/star");
    ASSERT_TRUE(star && star->placeholder());
    EXPECT_EQ(star->placeholder()->shape, EPlaceholderShape::Ellipse);
    EXPECT_EQ(star->placeholder()->color, Color::FromBytes(0xff, 0x88, 0x00, 0x80));
    EXPECT_EQ(star->placeholder()->size, Vector2(120, 60));
    EXPECT_EQ(star->name, "star");

    // The outline in the description is in pixels around the pivot; the sprite's is in units.
    auto doctor = Resources::Load<Sprite>("Pictures/doctor");
    ASSERT_TRUE(doctor);
    ASSERT_EQ(doctor->GetPhysicsShapeCount(), 1);
    // At the doctor's 2 pixels per unit, the corner (-1, 0) stands for (-2, 0) in the description.
    const std::vector<Vector2> triangle = {{-1, 0}, {1, 0}, {0, 1}};
    EXPECT_EQ(doctor->GetPhysicsShape(0), triangle);
    EXPECT_EQ(doctor->name, "doctor");
}

TEST_F(PictureResourcesTest, TexturesFromPicturesAndPaintedLooks) {
    auto doctor = Resources::Load<Texture2D>("Pictures/doctor");
    ASSERT_TRUE(doctor);
    EXPECT_EQ(doctor->width(), 4);
    EXPECT_EQ(doctor->height(), 2);
    // Rows count from the bottom, so (3, 1) below is the top right corner of the 4 by 2 picture.
    EXPECT_EQ(doctor->GetPixel(0, 0), Color::blue);  // the bottom row
    EXPECT_EQ(doctor->GetPixel(3, 1), Color::red);

    // Has no picture, so the texture is painted from the table's look at its pixel size; the same
    // look as a sprite is 0.64 by 0.32 units.
    auto table = Resources::Load<Texture2D>("Pictures/table_only");
    ASSERT_TRUE(table);
    EXPECT_EQ(table->width(), 64);
    EXPECT_EQ(table->height(), 32);
    EXPECT_EQ(table->GetPixel(0, 0), Color::FromBytes(0x33, 0x66, 0x99));

    auto star = Resources::Load<Texture2D>("Pictures/star");
    ASSERT_TRUE(star);
    // The middle of the 120 by 60 ellipse, which holds the look's colour with its alpha unblended.
    EXPECT_EQ(star->GetPixel(60, 30), Color::FromBytes(0xff, 0x88, 0x00, 0x80));
    EXPECT_EQ(star->GetPixel(0, 0), Color::clear);  // outside the ellipse

    // A glyph look's texture is a copy a Part may write to; the sprites keep the painted one.
    auto syringe = Resources::Load<Texture2D>("Pictures/syringe");
    ASSERT_TRUE(syringe);
    EXPECT_EQ(syringe->width(), 120);
    EXPECT_EQ(syringe->height(), 60);
    // The middle must be covered by the glyph and the corner must be fully transparent. The middle
    // has a threshold instead of an exact alpha, so the test does not hang on how the glyph's
    // edges are drawn.
    EXPECT_GT(syringe->GetPixel(60, 30).a, 0.5f);
    EXPECT_EQ(syringe->GetPixel(0, 0).a, 0.0f);
    EXPECT_NE(syringe, Resources::Load<Sprite>("Pictures/syringe")->texture());

    // Settings without a look give nothing to paint, so the texture is null just as it is for a
    // path without any description.
    EXPECT_FALSE(Resources::Load<Texture2D>("Pictures/settings_only"));
    EXPECT_FALSE(Resources::Load<Texture2D>("Pictures/nowhere"));
}

// A bundle loads through its own LoadAsset, by bare name instead of by path.
TEST_F(PictureResourcesTest, BundlePicturesAndTheirLooks) {
    auto bundle = AssetBundle::LoadFromFolder(FIXTURE_ASSETS + "/Bundles/english");
    ASSERT_TRUE(bundle);
    auto logo = bundle->LoadAsset<Sprite>("logo");
    ASSERT_TRUE(logo);
    EXPECT_TRUE(logo->texture());
    // With the default 100 pixels per unit, 0.08 by 0.04 units is a picture of 8 by 4 pixels; the
    // centred pivot is the default too.
    EXPECT_EQ(logo->size(), Vector2(0.08f, 0.04f));
    EXPECT_EQ(logo->normalizedPivot(), Vector2(0.5f, 0.5f));

    auto title = bundle->LoadAsset<Sprite>("title_en");
    ASSERT_TRUE(title && title->placeholder());
    EXPECT_EQ(title->placeholder()->label, "TITLE");
    // A name the bundle has neither a picture nor a look for gives null, even though the similar
    // title_en exists.
    EXPECT_FALSE(bundle->LoadAsset<Sprite>("title_ko"));
}

}  // namespace
}  // namespace Engine::ContentTesting
