#include <gtest/gtest.h>

#include "engine/testing/AllocationCounter.h"
#include "engine/tween/TweenTest.h"
#include "engine/tween/TweenWorkload.h"
#include "engine/tween/Tweens.h"

namespace Engine {
namespace {

using Testing::TweenTest;

TEST_F(TweenTest, RunningTweensAndSequencesAllocateNothingPerFrame) {
    Testing::TweenWorkload workload;
    workload.Build();
    StepFrames(2);
    Testing::AllocationCounter::Start();
    StepFrames(300);  // loops restart and turn, nested tweens are reached and rewound, callbacks fire
    EXPECT_EQ(Testing::AllocationCounter::Stop(), 0u);
    EXPECT_GT(workload.steps, 0);
    EXPECT_GT(workload.callbacks, 0);
    EXPECT_EQ(Tweens::ActiveCount(), Testing::TweenWorkload::TWEENS + Testing::TweenWorkload::SEQUENCES);
}

}  // namespace
}  // namespace Engine
