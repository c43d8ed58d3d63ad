// The frame's hooks run in their declared places, whatever order they were installed in.
#include "engine/core/FrameLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/testing/EngineTest.h"

namespace Engine {
namespace {

// Holds what AddHook needs apart from the callback, so a test can install, remove and name the
// same hook from one table entry.
struct PlacedHook {
    EFramePhase phase;
    int place;
    const char* key;
};

// The draw order between a hook of the first phase and one of the last.
const PlacedHook FRAME[] = {
    {EFramePhase::Platform, HookPlace::AUDIO, "test.platform"},
    {EFramePhase::Render, HookPlace::UI_LAYOUT, "test.layout"},
    {EFramePhase::Render, HookPlace::RENDER_LIST, "test.render list"},
    {EFramePhase::Render, HookPlace::WINDOW, "test.window"},
    {EFramePhase::Render, HookPlace::SCREENSHOT, "test.screenshot"},
    {EFramePhase::Commit, HookPlace::STORAGE, "test.commit"},
};

// Each installed hook appends its key to `ran`, which turns the order of execution into a list
// that can be compared.
class FrameLoopTest : public Testing::EngineTest {
protected:
    // Hooks sit in process-wide lists and their callbacks capture this fixture, so they must go
    // before it is destroyed. Removing a key that was never installed does nothing, which allows
    // the whole table to be swept.
    void TearDown() override {
        for (const PlacedHook& h : FRAME) FrameLoop::RemoveHook(h.key);
        EngineTest::TearDown();
    }
    bool Install(const PlacedHook& h) {
        return FrameLoop::AddHook(h.phase, h.place, h.key, [this, key = std::string(h.key)] { ran.push_back(key); });
    }
    std::vector<std::string> ran;
};

// Tries every install order of the six hooks, 6! = 720. The permutation loop has to start from
// ascending order, because std::next_permutation returns false once it wraps back to that order; a
// different start would skip some permutations. The table is already in frame order, so its keys
// are the expected result each time.
TEST_F(FrameLoopTest, HooksRunInTheirPlacesWhateverTheInstallOrder) {
    std::vector<std::string> expected;
    for (const PlacedHook& h : FRAME) expected.push_back(h.key);
    std::vector<int> order = {0, 1, 2, 3, 4, 5};
    int orders = 0;
    do {
        for (int i : order) ASSERT_TRUE(Install(FRAME[i]));
        ran.clear();
        StepFrames(1);
        ASSERT_EQ(ran, expected) << "install order " << ::testing::PrintToString(order);
        // Without this the next round would try to install keys that are still present and be
        // refused.
        for (const PlacedHook& h : FRAME) FrameLoop::RemoveHook(h.key);
        ++orders;
    } while (std::next_permutation(order.begin(), order.end()));
    EXPECT_EQ(orders, 720);
    EXPECT_EQ(CountLogged(ELogType::Error), 0);
}

// `second` is the hook tried after the render list's one is in place, and `ran` is what one frame
// must then record.
struct RefusalCase {
    const char* name;
    PlacedHook second;
    bool accepted;
    const char* error;
    std::vector<std::string> ran;
    // GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its
    // raw bytes.
    friend void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }
};

class HookRefusal : public FrameLoopTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(HookRefusal, ATakenKeyOrPlaceIsRefusedAndTheFirstHookStays) {
    const RefusalCase& c = GetParam();
    ASSERT_TRUE(Install(FRAME[2]));  // "test.render list" at the render list's place
    // The callback records "second" rather than its key, since in the same-key case the key alone
    // could not tell which of the two hooks ran.
    EXPECT_EQ(FrameLoop::AddHook(c.second.phase, c.second.place, c.second.key, [this] { ran.push_back("second"); }),
              c.accepted);
    StepFrames(1);
    EXPECT_EQ(ran, c.ran);
    if (c.accepted) {
        EXPECT_EQ(CountLogged(ELogType::Error), 0);
    } else {
        ASSERT_EQ(CountLogged(ELogType::Error), 1);
        EXPECT_EQ(logs().back().text, c.error);
    }
    // This key is not in the table that TearDown sweeps, so an accepted hook would otherwise
    // outlive the fixture it captures.
    FrameLoop::RemoveHook("test.other");
}

// The cases separate the two rules: a key clashes even in another phase, while a place clashes
// only inside its own. Place 200 is therefore accepted in Input, and runs first because Input
// comes before Render. The names double as test names, which is why they contain only letters.
INSTANTIATE_TEST_SUITE_P(
    Keys, HookRefusal,
    ::testing::Values(RefusalCase{"SameKeyElsewhere",
                                  {EFramePhase::Commit, HookPlace::STORAGE, "test.render list"},
                                  false,
                                  "Frame hook 'test.render list' is already installed; the second one is refused.",
                                  {"test.render list"}},
                      RefusalCase{
                          "SamePlaceInThePhase",
                          {EFramePhase::Render, HookPlace::RENDER_LIST, "test.other"},
                          false,
                          "Frame hook 'test.other' can't take place 200 of its phase: 'test.render list' holds it.",
                          {"test.render list"}},
                      RefusalCase{"SamePlaceInAnotherPhase",
                                  {EFramePhase::Input, HookPlace::RENDER_LIST, "test.other"},
                                  true,
                                  "",
                                  {"second", "test.render list"}},
                      RefusalCase{"AFreePlaceBeforeIt",
                                  {EFramePhase::Render, HookPlace::UI_LAYOUT, "test.other"},
                                  true,
                                  "",
                                  {"second", "test.render list"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The second install succeeds only if both key and place were released, and the single entry in
// `ran` shows that the removed copy no longer runs.
TEST_F(FrameLoopTest, ARemovedHooksKeyAndPlaceCanBeTakenAgain) {
    ASSERT_TRUE(Install(FRAME[1]));
    FrameLoop::RemoveHook(FRAME[1].key);
    EXPECT_FALSE(FrameLoop::HasHook(FRAME[1].key));
    ASSERT_TRUE(Install(FRAME[1]));
    StepFrames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"test.layout"}));
}

}  // namespace
}  // namespace Engine
