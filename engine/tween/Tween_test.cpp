/*
 * Checks tweens by running them on the fixed 60 fps clock and comparing values and callbacks with
 * results worked out by hand. A test typically makes a tween on a local Value, steps frames to a
 * moment and reads the float the setter wrote. StepTo takes a clock reading, not a further wait,
 * so StepTo(0.5) followed by StepTo(1.0) runs 30 frames twice. Two parameterized suites cover the
 * loop modes and callbacks that throw.
 */
#include "engine/tween/Tween.h"

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenTest.h"
#include "engine/tween/Tweens.h"

namespace Engine {
namespace {

using Testing::TweenTest;

// A plain value tweened through a getter and a setter.
struct Value {
    float v = 0.0f;
    // Leaves the ease unset so that the default can be tested; tests that want simple arithmetic
    // ask for Linear. The closures hold this object's address and no target guards them, so a
    // Value must stay in place while its tween plays.
    Tween To(float end, double duration) {
        return Tweens::To([this] { return v; }, [this](float x) { v = x; }, end, duration);
    }
};

TEST_F(TweenTest, NamingNoEasePlaysOutQuad) {
    Value value;
    value.To(10.0f, 1.0);
    StepTo(0.5);
    // OutQuad at half time is 1 - (1 - 0.5)^2 = 0.75, where a linear tween would show 5.
    EXPECT_NEAR(value.v, 7.5f, 1e-4f);
    StepTo(1.0);
    EXPECT_FLOAT_EQ(value.v, 10.0f);
}

TEST_F(TweenTest, StartValueIsReadAtTheFirstAdvanceAndTheEndWhenMade) {
    Value value;
    float end = 10.0f;
    Tween t = value.To(end, 1.0).SetEase(EEase::Linear);
    end = 99.0f;     // the caller's variable no longer matters
    value.v = 4.0f;  // changed after making, before the first frame
    StepTo(0.5);
    // Half way from 4 to 10. A start read when the tween was made would give 5, and an end read
    // late would give 51.5.
    EXPECT_NEAR(value.v, 7.0f, 1e-4f);
    EXPECT_TRUE(t.IsActive());
}

TEST_F(TweenTest, ZeroDurationCompletesInTheNextFrameNotInTheCall) {
    Value value;
    value.To(5.0f, 0.0).OnComplete(Note("done"));
    // No frame has run yet, so neither the value nor the callback may have changed.
    EXPECT_EQ(value.v, 0.0f);
    EXPECT_TRUE(journal.empty());
    StepFrames(1);
    EXPECT_EQ(value.v, 5.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"done@1"}));
}

TEST_F(TweenTest, DelayWaitsOnceAndTheStartCallbackEndsIt) {
    Value value;
    value.To(6.0f, 1.0).SetEase(EEase::Linear).SetDelay(0.5).SetLoops(2).OnStart(Note("start"));
    // Frame 27, three frames before the delay runs out.
    StepTo(0.45);
    EXPECT_EQ(value.v, 0.0f);
    EXPECT_TRUE(journal.empty());
    StepTo(0.5);
    EXPECT_EQ(journal, (std::vector<std::string>{"start@30"}));
    StepTo(1.0);
    // Half a second of the first loop has played: 6 x 0.5 = 3.
    EXPECT_NEAR(value.v, 3.0f, 1e-4f);
    // The second loop follows the first without waiting again.
    StepTo(2.0);
    // 2.0 s less the 0.5 s delay is 1.5 s of play, half way through the second loop.
    EXPECT_NEAR(value.v, 3.0f, 1e-4f);
    StepTo(2.5);
    EXPECT_FLOAT_EQ(value.v, 6.0f);
    // The start callback belongs to the whole tween, so the second loop did not add another entry.
    EXPECT_EQ(journal.size(), 1u);
}

struct LoopCase {
    // Also becomes the generated test's name, so it must be unique and use only letters, digits
    // and underscores.
    const char* name;
    int loops;
    ELoopType type;
    double sampleAt;
    float expected;
    int stepCompletes;  // by the sample time
    bool completed;     // by the sample time
    friend void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.name; }
};

// A linear tween from 0 to 1 in 1 s.
const LoopCase loopCases[] = {
    {"zero_loops_count_as_one", 0, ELoopType::Restart, 1.0, 1.0f, 1, true},
    {"restart_second_loop_starts_over", 3, ELoopType::Restart, 1.25, 0.25f, 1, false},
    {"restart_ends_at_end", 3, ELoopType::Restart, 3.0, 1.0f, 3, true},
    {"yoyo_2_legs_back_at_start", 2, ELoopType::Yoyo, 2.0, 0.0f, 2, true},
    {"yoyo_2_legs_half_way_back", 2, ELoopType::Yoyo, 1.25, 0.75f, 1, false},
    {"yoyo_3_legs_end_far", 3, ELoopType::Yoyo, 3.0, 1.0f, 3, true},
    {"yoyo_3_legs_third_leg_out_again", 3, ELoopType::Yoyo, 2.5, 0.5f, 2, false},
    {"yoyo_4_legs_there_and_back_twice", 4, ELoopType::Yoyo, 4.0, 0.0f, 4, true},
    {"yoyo_4_legs_after_first_return", 4, ELoopType::Yoyo, 2.0, 0.0f, 2, false},
    {"incremental_adds_each_loop", 3, ELoopType::Incremental, 2.5, 2.5f, 2, false},
    {"incremental_ends_three_changes_on", 3, ELoopType::Incremental, 3.0, 3.0f, 3, true},
    {"endless_yoyo_keeps_going", -1, ELoopType::Yoyo, 7.5, 0.5f, 7, false},
};

// Runs the same linear tween once for each row of loopCases.
class TweenLoops : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoops, ValueAndCallbacksAtSample) {
    const LoopCase& c = GetParam();
    Value value;
    int steps = 0;
    int completes = 0;
    Tween t = value.To(1.0f, 1.0)
                  .SetEase(EEase::Linear)
                  .SetLoops(c.loops, c.type)
                  .OnStepComplete(Action<>::Unowned([&] { ++steps; }))
                  .OnComplete(Action<>::Unowned([&] { ++completes; }));
    StepTo(c.sampleAt);
    // Each yoyo leg counts as one loop. At 7.5 s an endless yoyo has finished seven legs and is
    // half way back on the eighth, hence 0.5; an incremental tween at 2.5 s has added two whole
    // changes and half of a third, hence 2.5.
    EXPECT_NEAR(value.v, c.expected, 1e-4f);
    EXPECT_EQ(steps, c.stepCompletes);
    EXPECT_EQ(completes, c.completed ? 1 : 0);
    EXPECT_EQ(t.IsActive(), !c.completed);
    // Two more seconds let some of the unfinished cases reach their end as well, so the check is
    // for at most one completion rather than none.
    StepFrames(120);
    EXPECT_LE(completes, 1);
}

INSTANTIATE_TEST_SUITE_P(Tween, TweenLoops, ::testing::ValuesIn(loopCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, RelativeLoopsAndRestartReturnToTheFirstStart) {
    Value value;
    value.v = 1.0f;
    Tween t = value.To(2.0f, 1.0).SetEase(EEase::Linear).SetRelative().SetLoops(3);
    StepTo(1.5);
    EXPECT_NEAR(value.v, 2.0f, 1e-4f);  // 1 + 2 x 0.5: the second loop began at 1 again, not at 3
    value.v = 50.0f;                    // moved by someone else: no new start is read
    // Restart writes the start value inside the call, so 1 is visible before another frame runs.
    t.Restart();
    EXPECT_FLOAT_EQ(value.v, 1.0f);
    // Restarted at 1.5 s, the tween is now half a second in: 1 + 2 x 0.5 = 2.
    StepTo(2.0);
    EXPECT_NEAR(value.v, 2.0f, 1e-4f);
}

TEST_F(TweenTest, FromShowsTheGivenValueAtOnceAndEndsAtTheCurrentOne) {
    Value value;
    value.v = 3.0f;
    value.To(10.0f, 1.0).SetEase(EEase::Linear).From();
    // From writes at once, so the given value shows with no frame in between where the old 3 is
    // seen.
    EXPECT_FLOAT_EQ(value.v, 10.0f);
    StepTo(0.5);
    // Half way from 10 back to 3.
    EXPECT_NEAR(value.v, 6.5f, 1e-4f);
    StepTo(1.0);
    EXPECT_FLOAT_EQ(value.v, 3.0f);
}

TEST_F(TweenTest, RelativeFromStartsOffsetFromTheCurrentValue) {
    Value value;
    value.v = 3.0f;
    value.To(2.0f, 1.0).SetEase(EEase::Linear).From(true);
    // The relative form starts at 3 + 2 = 5 and still ends at the value found, 3.
    EXPECT_FLOAT_EQ(value.v, 5.0f);
    StepTo(1.0);
    EXPECT_FLOAT_EQ(value.v, 3.0f);
}

TEST_F(TweenTest, SpeedBasedDurationIsDistanceOverSpeed) {
    Value value;
    value.v = 2.0f;
    Tween t = value.To(8.0f, 3.0).SetEase(EEase::Linear).SetSpeedBased();  // 6 units at 3 per second
    StepTo(1.0);
    EXPECT_NEAR(value.v, 5.0f, 1e-4f);
    // The duration passed in is the speed here. The distance depends on the start value, which is
    // read at the first advance, so the real length is checked after frames have run.
    EXPECT_NEAR(t.Duration(), 2.0, 1e-9);
    StepTo(2.0);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FLOAT_EQ(value.v, 8.0f);
}

TEST_F(TweenTest, CurveEaseUsesProgressTimesLastKeyTimeUnclamped) {
    // Keys run to time 2 and rise to 1.3 on the way: the tween overshoots its end on purpose.
    AnimationCurve curve{Keyframe(0, 0, 0, 0), Keyframe(1, 1.3f, 0, 0), Keyframe(2, 1, 0, 0)};
    Value value;
    // The curve is sampled at progress x 2, the time of its last key, so progress 0.25 reads it at
    // 0.5 and progress 0.5 reads the 1.3 peak.
    value.To(10.0f, 1.0).SetEase(curve);
    StepTo(0.25);
    EXPECT_NEAR(value.v, 6.5f, 1e-3f);  // curve at 0.5: half way up the first flat-ended segment
    StepTo(0.5);
    EXPECT_NEAR(value.v, 13.0f, 1e-3f);
    StepTo(1.0);
    EXPECT_NEAR(value.v, 10.0f, 1e-4f);
}

TEST_F(TweenTest, CallbacksRunInOrderAndUpdateSeesTheWrittenValue) {
    Value value;
    std::vector<std::string> order;
    std::vector<float> seen;
    auto note = [&](const char* what) { return Action<>::Unowned([&order, what] { order.push_back(what); }); };
    // Two frames long, so the first shows 0.5 and the second reaches the end.
    value.To(1.0f, 2.0 / 60.0)
        .SetEase(EEase::Linear)
        .OnStart(note("start"))
        .OnUpdate(Action<>::Unowned([&] {
            order.push_back("update");
            seen.push_back(value.v);
        }))
        .OnStepComplete(note("step"))
        .OnComplete(note("complete"))
        .OnKill(note("kill"));
    // The third frame proves that nothing fires once the tween has been killed.
    StepFrames(3);
    EXPECT_EQ(order, (std::vector<std::string>{"start", "update", "update", "step", "complete", "kill"}));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NEAR(seen[0], 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(seen[1], 1.0f);
}

TEST_F(TweenTest, TheLaterMadeOfTwoTweensOnOneValueWins) {
    Value value;
    value.To(10.0f, 1.0);
    value.To(-10.0f, 1.0);
    // The same pair in the opposite order, so that the result cannot come from the sign or size of
    // the end values.
    Value other;
    other.To(-10.0f, 1.0);
    other.To(10.0f, 1.0);
    StepTo(0.5);
    // A bound rather than -7.5, because the second tween reads its start after the first has
    // already written in that frame, so it does not begin at exactly 0.
    EXPECT_LT(value.v, -7.0f);
    EXPECT_GT(other.v, 7.0f);
    StepTo(1.0);
    EXPECT_FLOAT_EQ(value.v, -10.0f);
    EXPECT_FLOAT_EQ(other.v, 10.0f);
}

TEST_F(TweenTest, GameTimeStopsAtTimeScaleZeroRealTimeDoesNot) {
    Value game;
    Value real;
    game.To(1.0f, 1.0).SetEase(EEase::Linear);
    real.To(1.0f, 1.0).SetEase(EEase::Linear).SetRealTime();
    StepTo(0.5);
    Time::SetTimeScale(0.0f);
    // StepTo counts frames, so the clock of frames goes on while game time stands still.
    StepTo(1.0);
    EXPECT_NEAR(game.v, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(real.v, 1.0f);
    Time::SetTimeScale(1.0f);
}

TEST_F(TweenTest, ValueTweensOfVectorsAndColours) {
    Vector2 v2;
    Color color = Color::white;
    Tweens::To([&] { return v2; }, [&](Vector2 v) { v2 = v; }, Vector2(2, 4), 1.0).SetEase(EEase::Linear);
    Tweens::To([&] { return color; }, [&](Color c) { color = c; }, Color::clear, 1.0).SetEase(EEase::Linear);
    StepTo(0.5);
    EXPECT_NEAR(v2.x, 1.0f, 1e-4f);
    EXPECT_NEAR(v2.y, 2.0f, 1e-4f);
    EXPECT_NEAR(color.a, 0.5f, 1e-4f);
    // Clear is black with no alpha, so red falls together with alpha.
    EXPECT_NEAR(color.r, 0.5f, 1e-4f);
}

struct ThrowingCallbackCase {
    const char* name;
    // Hooks `callback` on to a one-second linear tween of `value` (or beside it).
    void (*attach)(Value& value, Action<> callback);
    // The words expected in the log between the owner's type and its name.
    const char* handler;
    friend void PrintTo(const ThrowingCallbackCase& c, std::ostream* os) { *os << c.name; }
};

const ThrowingCallbackCase THROWING_CALLBACKS[] = {
    {"OnStart", [](Value& v, Action<> cb) { v.To(1.0f, 1.0).SetEase(EEase::Linear).OnStart(std::move(cb)); },
     "tween callback"},
    {"OnUpdate", [](Value& v, Action<> cb) { v.To(1.0f, 1.0).SetEase(EEase::Linear).OnUpdate(std::move(cb)); },
     "tween callback"},
    {"OnComplete", [](Value& v, Action<> cb) { v.To(1.0f, 1.0).SetEase(EEase::Linear).OnComplete(std::move(cb)); },
     "tween callback"},
    {"AppendCallback",
     [](Value& v, Action<> cb) {
         // The callback sits at time 0 and takes no time, so the tween after it still starts with
         // the sequence and reaches 0.5 at half a second.
         Tweens::NewSequence().AppendCallback(std::move(cb)).Append(v.To(1.0f, 1.0).SetEase(EEase::Linear));
     },
     "sequence callback"},
    {"DelayedCall",
     [](Value& v, Action<> cb) {
         v.To(1.0f, 1.0).SetEase(EEase::Linear);
         Tweens::DelayedCall(0.5, std::move(cb));
     },
     "tween callback"},
};

// Runs the same checks for each place a callback can be attached in THROWING_CALLBACKS.
class ThrowingTweenCallback : public TweenTest, public ::testing::WithParamInterface<ThrowingCallbackCase> {};

TEST_P(ThrowingTweenCallback, IsLoggedAndEveryTweenPlaysOn) {
    const ThrowingCallbackCase& c = GetParam();
    Transform* nurse = MakeTransform("Nurse");
    int calls = 0;
    Value value, beside;
    c.attach(value, Action<>(nurse, [&calls] {
                 // Throws on the first call only, so a callback that runs every frame, such as
                 // OnUpdate, still logs exactly one error.
                 if (++calls == 1) throw std::runtime_error("dropped the tray");
             }));
    // Made after the throwing tween and so advanced later in the same phase; an exception that
    // escaped would stop it from moving.
    beside.To(1.0f, 1.0).SetEase(EEase::Linear);
    StepTo(0.5);
    EXPECT_NEAR(value.v, 0.5f, 1e-4f);
    // Goes a little past the end so that the OnComplete case has fired too.
    StepTo(1.1);
    EXPECT_FLOAT_EQ(value.v, 1.0f);
    EXPECT_FLOAT_EQ(beside.v, 1.0f);
    EXPECT_GE(calls, 1);
    // An assertion that stops the test here, so the next line does not read the last log entry
    // when no error was logged.
    ASSERT_EQ(CountLogged(ELogType::Error), 1);
    EXPECT_EQ(logs().back().text, std::string("Transform.") + c.handler + " on 'Nurse' threw: dropped the tray");
}

INSTANTIATE_TEST_SUITE_P(Callbacks, ThrowingTweenCallback, ::testing::ValuesIn(THROWING_CALLBACKS),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Engine
