/*
 * Pins the generator to known words and checks the ranges built on it. Its state is one static
 * shared by the whole process, so the fixture resets it after each test, and tests that need a
 * certain sequence seed or set it first. Fixed seeds make the statistical counts repeat exactly
 * from run to run. StateGiving works back from a wanted draw to a state, which reaches range ends
 * that sampling would hardly ever hit.
 */
#include "engine/math/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>
#include <vector>

namespace Engine {
namespace {

// A state whose next raw draw is `output`: xoshiro128**'s output is rotl(s1 * 5, 7) * 9, and
// 5 and 9 are invertible modulo 2^32.
Random::State StateGiving(std::uint32_t output) {
    // 9 * 0x38E38E39 = 2 * 2^32 + 1 and 5 * 0xCCCCCCCD = 4 * 2^32 + 1, so both products wrap to 1.
    constexpr std::uint32_t INVERSE_OF_9 = 0x38E38E39u;
    constexpr std::uint32_t INVERSE_OF_5 = 0xCCCCCCCDu;
    const std::uint32_t r = output * INVERSE_OF_9;
    // Undoes the output steps in reverse: the factor 9, then the left rotation by 7, then the
    // factor 5.
    const std::uint32_t s1 = ((r >> 7) | (r << 25)) * INVERSE_OF_5;
    // The other words do not affect the next draw, only later ones. They must not all be 0: an
    // output of 0 needs s1 = 0, and SetState would replace an all-zero state.
    return {1u, s1, 2u, 3u};
}

class RandomTest : public ::testing::Test {
protected:
    // Without this, a test's draws would shift the start of whichever test runs next.
    void TearDown() override { Random::Reset(); }
};

TEST_F(RandomTest, AProcessStartsFromTheDefaultSeed) {
    // First in the file: nothing has drawn yet in this process (CTest also runs each case alone).
    EXPECT_EQ(Random::GetState(), (Random::State{0x03F0A9B4, 0x09F1FD9D, 0x1BBF8475, 0x55327416}));
    // Follows from the second state word: 0x09F1FD9D * 5 = 0x31B9F411, rotated left by 7 is
    // 0xDCFA0898, times 9 modulo 2^32 is 0xC4CA4D58.
    EXPECT_EQ(Random::NextUInt(), 0xC4CA4D58u);
}

TEST_F(RandomTest, GivesTheReferenceSequenceForASeed) {
    // Worked out with a separate implementation of splitmix64 and xoshiro128**.
    struct Case {
        const char* name;
        std::uint32_t seed;
        std::array<std::uint32_t, 4> state;
        std::array<std::uint32_t, 4> draws;
    } cases[] = {
        {"seed 0",
         0,
         {0x7B1DCDAF, 0xE220A839, 0xA1B965F4, 0x6E789E6A},
         {0xDEC9045D, 0x9A089D75, 0xAB77D362, 0xC3E16405}},
        {"seed 42",
         42,
         {0x2FEB6E95, 0xBDD73226, 0xB266F103, 0x28EFE333},
         {0x69E85A2A, 0xF843FAD0, 0x0105185F, 0x8A1F1EA6}},
        {"default seed",
         Random::DEFAULT_SEED,
         {0x03F0A9B4, 0x09F1FD9D, 0x1BBF8475, 0x55327416},
         {0xC4CA4D58, 0x4550178C, 0x96DBBF6D, 0xAAA01385}},
    };
    for (const Case& c : cases) {
        Random::InitState(c.seed);
        // Checking the state before drawing tells a seeding error from an error in the generator
        // step.
        EXPECT_EQ(Random::GetState(), c.state) << c.name;
        for (std::uint32_t expected : c.draws) EXPECT_EQ(Random::NextUInt(), expected) << c.name;
    }
    Random::InitState(42);
    // These are the seed 42 draws scaled by 10 / 2^32: 0x69E85A2A gives 4.14, so 4, and 0xF843FAD0
    // gives 9.70, so 9.
    for (int expected : {4, 9, 0, 5, 6}) EXPECT_EQ(Random::Range(0, 10), expected);
}

TEST_F(RandomTest, ResetReturnsToTheDefaultSequence) {
    Random::InitState(1234);
    Random::NextUInt();
    Random::Reset();
    EXPECT_EQ(Random::NextUInt(), 0xC4CA4D58u);
}

TEST_F(RandomTest, SameSeedSameDrawsAcrossEveryKind) {
    const auto drawAll = [] {
        std::vector<float> out;
        for (int i = 0; i < 50; ++i) {
            out.push_back(static_cast<float>(Random::Range(-5, 17)));
            out.push_back(Random::Range(-2.0f, 3.0f));
            out.push_back(Random::value());
            // Rejected points make the number of raw draws vary here, so any divergence also
            // shifts everything drawn afterwards.
            const Vector2 p = Random::insideUnitCircle();
            out.push_back(p.x);
            out.push_back(p.y);
        }
        return out;
    };
    Random::InitState(7);
    const std::vector<float> first = drawAll();
    Random::InitState(7);
    EXPECT_EQ(drawAll(), first);
    Random::InitState(8);
    EXPECT_NE(drawAll(), first);
}

TEST_F(RandomTest, SavedStateReplays) {
    Random::InitState(99);
    Random::NextUInt();
    const Random::State saved = Random::GetState();
    const std::uint32_t a = Random::NextUInt();
    const std::uint32_t b = Random::NextUInt();
    Random::SetState(saved);
    EXPECT_EQ(Random::NextUInt(), a);
    EXPECT_EQ(Random::NextUInt(), b);
    Random::SetState({0, 0, 0, 0});
    EXPECT_NE(Random::GetState(), (Random::State{0, 0, 0, 0})) << "an all-zero state would stick at zero";
}

TEST_F(RandomTest, IntRangeExcludesTheUpperBound) {
    Random::InitState(3);
    std::array<int, 3> seen{};
    for (int i = 0; i < 3000; ++i) {
        const int v = Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        ++seen[static_cast<size_t>(v)];
    }
    // The expected count is 1000, with a standard deviation of about 26.
    for (int count : seen) EXPECT_GT(count, 800) << "each value comes up about a third of the time";
    for (int i = 0; i < 1000; ++i) {
        const int v = Random::Range(-3, -1);
        ASSERT_TRUE(v == -3 || v == -2) << v;
    }
    for (int i = 0; i < 1000; ++i) {
        // The span is 2^32 - 1, which an int subtraction could not hold; Range computes it in 64
        // bits.
        const int v = Random::Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
    }
}

TEST_F(RandomTest, IntRangeWithNoRoomGivesTheLowerBound) {
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(7, 3), 7);
    // A span of 1 still uses up a draw, but the high half of the product is always 0. The two
    // cases above return without drawing.
    EXPECT_EQ(Random::Range(4, 5), 4);
}

TEST_F(RandomTest, ExtremeDrawsReachTheEnds) {
    struct Case {
        const char* name;
        std::uint32_t raw;
        float value;
        float range;
        int intRange;
    } cases[] = {
        {"lowest draw", 0x00000000u, 0.0f, 2.0f, 0},
        {"highest draw", 0xFFFFFFFFu, 1.0f, 3.0f, 9},
    };
    for (const Case& c : cases) {
        // Every call below advances the state, so it is set again before each one.
        Random::SetState(StateGiving(c.raw));
        EXPECT_EQ(Random::NextUInt(), c.raw) << c.name;
        Random::SetState(StateGiving(c.raw));
        EXPECT_EQ(Random::value(), c.value) << c.name << ": value() includes both ends";
        Random::SetState(StateGiving(c.raw));
        EXPECT_EQ(Random::Range(2.0f, 3.0f), c.range) << c.name << ": float range includes both ends";
        Random::SetState(StateGiving(c.raw));
        // The lowest draw is rejected here, as its low half 0 is below 2^32 mod 10 = 6. The next
        // draw from this state is 17280, and 172800 still has a high half of 0. The highest draw
        // gives 9 at once.
        EXPECT_EQ(Random::Range(0, 10), c.intRange) << c.name << ": int range stops one short";
    }
}

TEST_F(RandomTest, FloatRangeStaysInsideItsBounds) {
    Random::InitState(11);
    for (int i = 0; i < 5000; ++i) {
        // Neither bound is an exact float, so rounding in the interpolation could step outside
        // without the clamp.
        const float v = Random::Range(0.1f, 0.7f);
        ASSERT_GE(v, 0.1f);
        ASSERT_LE(v, 0.7f);
        const float w = Random::Range(5.0f, -5.0f);
        ASSERT_GE(w, -5.0f);
        ASSERT_LE(w, 5.0f);
        const float u = Random::value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
    }
    EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
}

TEST_F(RandomTest, InsideUnitCircleFillsTheDisc) {
    Random::InitState(5);
    int quadrants[4] = {};
    for (int i = 0; i < 2000; ++i) {
        const Vector2 p = Random::insideUnitCircle();
        ASSERT_LE(p.sqrMagnitude(), 1.0f);
        // Bit 0 is the sign test of x and bit 1 that of y; an even spread puts about 500 points in
        // each quadrant.
        ++quadrants[(p.x >= 0 ? 1 : 0) + (p.y >= 0 ? 2 : 0)];
    }
    for (int count : quadrants) EXPECT_GT(count, 400);
}

}  // namespace
}  // namespace Engine
