// Clamping to the play area, angles and curves, chance, shuffles, texture copies, stored integers.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/math/Random.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/storage/PlayerPrefs.h"
#include "modules/resolution/ResolutionManager.h"
#include "stage/common/Common.h"
#include "stage/common/StageTest.h"
#include "stage/framework/GameData.h"

namespace {

using Engine::Color;
using Engine::Vector2;
using Engine::Vector3;

class CommonGeometryTest : public StageTesting::StageTest {};

TEST_F(CommonGeometryTest, PaddingKeepsDraggedThingsInsideThePlayAreaAboveTheBannerStrip) {
    // A 16:9 play area of 8.9 x 5 half units.
    Tovix::Module::Resolution::ResolutionManager::Instance()->SetGameRealSize(Vector2(8.9f, 5));
    struct Case {
        const char* name;
        Vector3 position;
        bool useAdPadding;
        Vector3 expected;
    } cases[] = {
        {"far outside, banner strip kept free", {99, -99, 0}, true, {6.9f, -2.2f, 0}},
        {"far outside, no strip", {99, -99, 0}, false, {6.9f, -2.8f, 0}},
        {"up and left", {-99, 99, 3}, true, {-6.9f, 4, 3}},
        {"inside stays", {1, 1, -1}, true, {1, 1, -1}},
    };
    for (const Case& c : cases) {
        // The margins are left 2, right 2, top 1 and bottom 2.2. The lower y limit is -5 + 2.2 =
        // -2.8, and the strip's 0.6 raises it to -2.2.
        const Vector3 got = Common::GetPaddingPosition(2, 2, 1, 2.2f, c.position, c.useAdPadding);
        // The distance covers z as well, so the cases with z 3 and -1 also show that depth is left
        // alone.
        EXPECT_NEAR(Vector3::Distance(got, c.expected), 0, 1e-5) << c.name;
    }
}

TEST_F(CommonGeometryTest, AnglesTurnWorldUpTowardTheTarget) {
    struct Case {
        const char* name;
        // The targets lie at different distances, since length must not affect the angle.
        Vector3 to;
        float degrees;
    } cases[] = {
        {"up", {0, 2, 0}, 0},      {"left", {-1, 0, 0}, 90},        {"down", {0, -3, 0}, 180},
        {"right", {1, 0, 0}, 270}, {"up and left", {-1, 1, 0}, 45},
    };
    for (const Case& c : cases) EXPECT_NEAR(Common::GetAngle(Vector3::zero, c.to), c.degrees, 1e-4) << c.name;

    EXPECT_EQ(Common::GetCurve({0, 0, 0}, {4, 8, 0}, {8, 0, 0}, 0.5f), Vector3(4, 4, 0));
    // -45 degrees points right and down: 1.2 x 0.7071 is 0.8485, added to the centre's x of 1 and
    // taken from its y of 2.
    const Vector2 around = Common::GetAnglePos(1.2f, -45, 1, 2);
    EXPECT_NEAR(around.x, 1 + 0.8485f, 1e-3);
    EXPECT_NEAR(around.y, 2 - 0.8485f, 1e-3);
}

TEST_F(CommonGeometryTest, ProbabilityIsInHundredthsOfAPercent) {
    struct Case {
        const char* name;
        float percent;
        // Tells from the number drawn whether the chance must come true, so each call is checked
        // exactly instead of by counting hits.
        bool (*expected)(int draw);
    } cases[] = {
        {"certain", 100, [](int) { return true; }},
        {"never", 0, [](int) { return false; }},
        {"one in ten thousand", 0.01f, [](int draw) { return draw == 0; }},
        {"a quarter", 25, [](int draw) { return draw < 2500; }},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 30000; ++i) {
            // Looks ahead at the next draw: the state is saved, the number taken and the state put
            // back, so GetProbability draws the same number. This holds as long as it starts with
            // one draw from the same range. Its own draw then moves the generator on for the next
            // round.
            const Engine::Random::State before = Engine::Random::GetState();
            const int draw = Engine::Random::Range(0, 10000);
            Engine::Random::SetState(before);
            ASSERT_EQ(Common::GetProbability(c.percent), c.expected(draw)) << c.name << ", draw " << draw;
        }
    }
}

TEST_F(CommonGeometryTest, ShufflesKeepEveryValue) {
    // Distinct and already in order, so a sorted shuffle must equal this list exactly; a lost or
    // doubled value would show.
    std::vector<int32_t> values{0, 1, 2, 3, 4, 5, 6, 7};
    bool moved = false;
    // One shuffle may by chance give back the starting order, so it is enough that one of five
    // rounds changes it.
    for (int round = 0; round < 5; ++round) {
        std::vector<int32_t> shuffled = values;
        Common::SuffleIntArr(shuffled);
        moved = moved || shuffled != values;
        std::sort(shuffled.begin(), shuffled.end());
        EXPECT_EQ(shuffled, values);
    }
    EXPECT_TRUE(moved);
    std::vector<int32_t> empty;
    Common::SuffleIntArr(empty);
    EXPECT_TRUE(empty.empty());
}

TEST_F(CommonGeometryTest, ResizeAveragesTheSourceBoxUnderEachPixel) {
    auto source = Engine::Texture2D::Create(4, 4);
    // Red grows by 0.25 per column and green by 0.25 per row, so each channel of a result tells
    // which columns or rows were averaged.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) source->SetPixel(x, y, Color(x * 0.25f, y * 0.25f, 0, 1));
    auto half = Common::ResizeTexture(*source, Vector2(2, 2));
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(half->width(), 2);
    // The result has its base level and no smaller ones.
    EXPECT_EQ(half->mipmapCount(), 1);
    struct Case {
        const char* name;
        int x, y;
        // Result column 1 averages source columns 1 and 2, (0.25 + 0.5) / 2 = 0.375, while column
        // 0 takes source column 0 alone. Rows work the same way, which gives 0.375 in both
        // channels at (1, 1).
        Color expected;
    } cases[] = {
        {"corner is its source pixel", 0, 0, {0, 0, 0, 1}},
        {"two source pixels in a row", 1, 0, {0.375f, 0, 0, 1}},
        {"a block of four", 1, 1, {0.375f, 0.375f, 0, 1}},
    };
    for (const Case& c : cases) {
        const Color got = half->GetPixel(c.x, c.y);
        EXPECT_NEAR(got.r, c.expected.r, 0.01f) << c.name;
        EXPECT_NEAR(got.g, c.expected.g, 0.01f) << c.name;
        EXPECT_NEAR(got.a, c.expected.a, 0.01f) << c.name;
    }
    // A width of 0 gives no texture, and the refusal is logged as one error.
    EXPECT_EQ(Common::ResizeTexture(*source, Vector2(0, 2)), nullptr);
    EXPECT_EQ(CountLogged(Engine::ELogType::Error), 1);
}

TEST_F(CommonGeometryTest, ClonesClearOnlyWhatTheRemovingCopyKeeps) {
    auto source = Engine::Texture2D::Create(2, 1);
    source->SetPixel(0, 0, Color(1, 0, 0, 0));  // painted but fully transparent
    source->SetPixel(1, 0, Color(0, 1, 0, 0.5f));
    const auto clone = Common::GetClone(*source, true);
    const auto kept = Common::GetCloneRemove(*source, true);
    // GetClone drops the hidden red along with the alpha, while GetCloneRemove below keeps it.
    EXPECT_EQ(clone->GetPixel(0, 0), Color(0, 0, 0, 0));
    EXPECT_EQ(kept->GetPixel(0, 0).r, 1);
    // The half-transparent pixel keeps its colour: clearing applies at alpha 0, not to everything
    // see-through.
    EXPECT_NEAR(clone->GetPixel(1, 0).g, 1, 0.01f);
    EXPECT_NEAR(clone->GetPixel(1, 0).a, 0.5f, 0.01f);

    auto destination = Engine::Texture2D::Create(2, 2);
    // x 1.7 is cut to 1 and width 1.2 to 1, so the source pixel (1, 0) lands at (0, 0). Its green
    // of 1 tells it from its neighbour, whose green is 0.
    Common::CopyTexture(*kept, Engine::Rect(1.7f, 0, 1.2f, 1), *destination);
    EXPECT_NEAR(destination->GetPixel(0, 0).g, 1, 0.01f) << "the rectangle is cut to whole pixels";
    const auto sprite = Common::ToSprite(clone, 50);
    // The pivot is the middle of the sprite, in fractions of its size.
    EXPECT_EQ(sprite->normalizedPivot(), Vector2(0.5f, 0.5f));
    EXPECT_EQ(sprite->pixelsPerUnit(), 50);
}

TEST_F(CommonGeometryTest, StoredIntegersAreSavedAtOnce) {
    // The process id in the name keeps test runs at the same time from sharing one store.
    const std::string store =
        (std::filesystem::temp_directory_path() / ("stage_prefs_" + std::to_string(::getpid()) + ".db")).string();
    // A store left by an earlier run with the same id would spoil the check for a key never
    // stored.
    std::filesystem::remove(store);
    Engine::PlayerPrefs::Open(store);
    EXPECT_EQ(Common::GetPrefsData(GameData::RESULT_EXP_KEY), 0);
    Common::SetPrefsData(GameData::RESULT_EXP_KEY, 5);
    EXPECT_FALSE(Engine::PlayerPrefs::hasPendingWrites()) << "not left for the end of the frame";
    // A crash right after the write keeps it.
    Engine::PlayerPrefs::Discard();
    Engine::PlayerPrefs::Open(store);
    // Read by the literal text on purpose: if the value of RESULT_EXP_KEY changed, integers stored
    // under the old key would no longer be found, and this check would fail.
    EXPECT_EQ(Common::GetPrefsData("resultExp"), 5);
    // Closed before its file is removed, so no open store is left on a deleted file.
    Engine::PlayerPrefs::Close();
    std::filesystem::remove(store);
}

}  // namespace
