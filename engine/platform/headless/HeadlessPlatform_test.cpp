/*
 * Checks how seconds turn into a count of frames, and that a span with no usable count logs an
 * error and runs no frame.
 */
#include "engine/platform/headless/HeadlessPlatform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

#include "engine/testing/EngineTest.h"

namespace Engine::Headless {
namespace {

struct StepCase {
    const char* name;
    double seconds;
    int64_t frames;  // -1: refused with a logged error
    friend void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }
};

class HeadlessClockTest : public Testing::EngineTest {};

TEST_F(HeadlessClockTest, SecondsBecomeWholeFramesAndACountNoFrameNumberHoldsIsRefused) {
    // The counts hold at 60 steps per second: 0.5 s is 30 frames, 0.001 s is 0.06 rounded up to 1,
    // and 1e12 s is 6e13, more than an int holds.
    const StepCase cases[] = {
        {"half a second", 0.5, 30},
        {"a part of a frame", 0.001, 1},
        {"nothing", 0, 0},
        {"not a number", std::nan(""), -1},
        {"infinite", std::numeric_limits<double>::infinity(), -1},
        {"more frames than a count holds", 1e12, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearLogs();
        // The clock may run on from case to case, so the difference is compared, not the count
        // itself.
        const int64_t before = HeadlessPlatform::steps();
        HeadlessPlatform::StepSeconds(c.seconds);
        EXPECT_EQ(HeadlessPlatform::steps() - before, c.frames < 0 ? 0 : c.frames);
        EXPECT_EQ(CountLogged(ELogType::Error), c.frames < 0 ? 1 : 0);
    }
}

}  // namespace
}  // namespace Engine::Headless
