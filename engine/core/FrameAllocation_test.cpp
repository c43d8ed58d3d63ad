/*
 * Checks that a settled world runs its frames without allocating: 2000 objects update, every tenth
 * one also runs an endless coroutine, and the counter must read zero over 120 frames.
 */
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/testing/AllocationCounter.h"
#include "engine/testing/EngineTest.h"

namespace Engine {
namespace {

class Busy : public Behaviour {
public:
    int ticks = 0;
    bool ready = false;
    void Update() override { ++ticks; }
    void LateUpdate() override { ready = !ready; }
    // Each pass goes through three kinds of wait, so resuming any of them is measured too.
    Routine CTick() {
        for (;;) {
            co_await WaitForSeconds(0.05);
            co_await WaitUntil([this] { return ready; });
            co_await WaitForEndOfFrame();
        }
    }
};

class FrameAllocationTest : public Testing::EngineTest {};

TEST_F(FrameAllocationTest, SteadyFramesAllocateNothing) {
    for (int i = 0; i < 2000; ++i) {
        auto* b = GameObject::Create("o")->AddComponent<Busy>();
        if (i % 10 == 0) b->StartCoroutine(b->CTick());
    }
    // These frames stay uncounted, leaving room for first-use allocations.
    StepFrames(10);
    Testing::AllocationCounter::Start();
    StepFrames(120);
    EXPECT_EQ(Testing::AllocationCounter::Stop(), 0u);
}

}  // namespace
}  // namespace Engine
