/*
 * Plays sequences frame by frame and checks both the animated values and the order of callbacks.
 * The fixture steps time at 60 frames per second, and Note writes its text with the current frame
 * into the journal, so 4 s reads as @240. The tests build a timeline, step to a moment and
 * compare; the steps take absolute times and must rise. They cover placement, the point at which a
 * sequence becomes fixed, loops, easing, nesting and timelines without length.
 */
#include "engine/tween/Sequence.h"

#include <gtest/gtest.h>

#include <ostream>

#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenTest.h"
#include "engine/tween/Tweens.h"

namespace Engine {
namespace {

using Testing::TweenedValue;
using Testing::TweenTest;
using Strings = std::vector<std::string>;

// The touch guide of the stage tools: a start callback, a 0.8 s pulse (four 0.2 s legs to 1.1x
// and back) with its sound, an end callback, a 4 s wait before all of it, endless.
struct GuideCase {
    const char* name;
    bool waitAsDelay;  // SetDelay, or an interval put in front
    friend void PrintTo(const GuideCase& c, std::ostream* os) { *os << c.name; }
};

const GuideCase guideCases[] = {{"delay", true}, {"prepended_interval", false}};

// The fixture is already a test class, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second test base.
class GuideTimeline : public TweenTest, public ::testing::WithParamInterface<GuideCase> {};

// Both ways of waiting must give the same 4.8 s loop: 4 s of wait and 0.8 s of pulse, so pulses
// begin at 4.0, 8.8 and 13.6 s.
TEST_P(GuideTimeline, PulsesAt4_0_8_8_13_6) {
    Transform* tool = MakeTransform("tool");
    Sequence guide = Tweens::NewSequence();
    guide.AppendCallback(Note("start"));
    guide.Insert(
        0, Tweens::Scale(tool, 1.1f * tool->localScale().x, 0.2).SetEase(EEase::Linear).SetLoops(4, ELoopType::Yoyo));
    // Shares time 0 with "start" but is added later; the journal expects the two in the order they
    // were added.
    guide.InsertCallback(0, Note("sound"));
    guide.AppendCallback(Note("end"));
    if (GetParam().waitAsDelay) {
        guide.SetDelay(4);
    } else {
        // Has to come after the other elements, which it pushes 4 s later. An Insert at 0 made
        // afterwards would land at the start of the wait.
        guide.PrependInterval(4);
    }
    guide.SetLoops(-1);

    struct Sample {
        double at;
        float scale;
    };
    const Sample samples[] = {{3.9, 1.0f}, {4.0, 1.0f}, {4.1, 1.05f}, {4.2, 1.1f}, {4.4, 1.0f},  {4.6, 1.1f},
                              {4.8, 1.0f}, {8.7, 1.0f}, {8.8, 1.0f},  {9.0, 1.1f}, {13.6, 1.0f}, {13.8, 1.1f}};
    for (const Sample& s : samples) {
        StepTo(s.at);
        // At 4.1 s the first 0.2 s leg is half done, so the scale is halfway from 1 to 1.1.
        EXPECT_NEAR(tool->localScale().x, s.scale, 1e-4f) << "at " << s.at << " s";
    }
    // Frames are seconds x 60: 8.8 s is 528. The third "end" is due at 14.4 s, after the last
    // sample, so it is absent.
    EXPECT_EQ(journal, (Strings{"start@240", "sound@240", "end@288", "start@528", "sound@528", "end@576", "start@816",
                                "sound@816"}));
}

INSTANTIATE_TEST_SUITE_P(Sequence, GuideTimeline, ::testing::ValuesIn(guideCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Where each operation puts its element, read from the frame in which the element starts.
TEST_F(TweenTest, OperationsPlaceElementsOnTheTimeline) {
    TweenedValue a, b, c, d, e;
    Sequence s = Tweens::NewSequence();
    s.Append(a.To(1, 1.0).OnStart(Note("a")));       // 0..1
    s.Join(b.To(1, 0.5).OnStart(Note("b")));         // with a: 0..0.5
    s.AppendInterval(1.0);                           // 1..2
    s.Join(c.To(1, 0.5).OnStart(Note("c")));         // at the interval's start: 1..1.5
    s.Insert(2.5, d.To(1, 0.5).OnStart(Note("d")));  // 2.5..3
    s.JoinCallback(Note("joined"));                  // with d: 2.5
    s.Prepend(e.To(1, 0.5).OnStart(Note("e")));      // 0..0.5, everything else 0.5 later
    s.AppendCallback(Note("last"));                  // 3.5
    // Comes after the Prepend, so 0.25 is measured on the shifted timeline and fires at frame 15,
    // inside e.
    s.InsertCallback(0.25, Note("inserted"));
    EXPECT_NEAR(s.Duration(), 3.5, 1e-9);
    StepTo(4.0);
    // An element at time 0 is noted at frame 1, the first advance.
    EXPECT_EQ(journal, (Strings{"e@1", "inserted@15", "a@30", "b@30", "c@90", "d@180", "joined@180", "last@210"}));
}

TEST_F(TweenTest, SequenceStartsWhenMadeAndIsFixedFromItsFirstAdvance) {
    TweenedValue a, b;
    Sequence s = Tweens::NewSequence().Append(a.To(1, 1.0));
    s.Append(b.To(1, 1.0));  // same frame: still open
    // This first advance fixes the sequence, so the next three changes are each refused with an
    // error.
    StepFrames(1);
    s.Append(Tweens::DelayedCall(1, Note("late")));
    s.AppendCallback(Note("late callback"));
    s.SetDelay(2);
    EXPECT_EQ(CountLogged(ELogType::Error), 3);
    EXPECT_TRUE(Logged("Tween: a sequence cannot be changed once it has started playing"));
    // Just a and b count; neither the late elements nor the delay have lengthened it.
    EXPECT_NEAR(s.Duration(), 2.0, 1e-9);
    StepTo(2.0);
    EXPECT_FLOAT_EQ(b.v, 1.0f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, OnlyANewFreeTweenCanBeAdded) {
    TweenedValue a;
    Tween running = a.To(1, 1.0);
    StepFrames(1);
    Sequence s = Tweens::NewSequence();
    s.Append(running);  // already advanced
    Tween nested = a.To(2, 1.0);
    s.Append(nested);
    Tweens::NewSequence().Append(nested);  // already in a sequence
    EXPECT_EQ(CountLogged(ELogType::Error), 2);
    // Only the nested tween was accepted; with the running one the length would be 2.
    EXPECT_NEAR(s.Duration(), 1.0, 1e-9);
}

TEST_F(TweenTest, CallbackAtZeroFiresOnEveryLoopIncludingTheFirst) {
    Sequence s = Tweens::NewSequence();
    s.AppendCallback(Note("zero"));
    s.AppendInterval(0.5);
    s.InsertCallback(0.25, Note("quarter"));
    s.SetLoops(3).OnStepComplete(Note("loop")).OnComplete(Note("complete"));
    StepTo(2.0);
    // The end of one loop and the zero callback of the next fall on the same frame, the loop's own
    // callback first. After the third loop no further "zero" follows.
    EXPECT_EQ(journal, (Strings{"zero@1", "quarter@15", "loop@30", "zero@30", "quarter@45", "loop@60", "zero@60",
                                "quarter@75", "loop@90", "complete@90"}));
}

TEST_F(TweenTest, NestedTweensCaptureWhenReachedAndRestartLoopsReplayFromThoseStarts) {
    TweenedValue x;
    Sequence s = Tweens::NewSequence();
    s.Append(x.To(5, 1.0));
    s.Append(x.To(10, 1.0));  // its start (5) is read when the playhead reaches it
    s.SetLoops(2);
    // Set after building but before the first advance, so the first tween captures 1 and runs from
    // 1 to 5.
    x.v = 1.0f;
    StepTo(1.5);
    EXPECT_NEAR(x.v, 7.5f, 1e-4f);
    x.v = 100.0f;  // someone else writes in between: the second loop still starts from 1
    // Half a second into the second loop: halfway from the captured 1 to 5 is 3, whatever was
    // written in between.
    StepTo(2.5);
    EXPECT_NEAR(x.v, 3.0f, 1e-4f);
    StepTo(3.5);
    EXPECT_NEAR(x.v, 7.5f, 1e-4f);
    StepTo(4.0);
    EXPECT_FLOAT_EQ(x.v, 10.0f);
}

TEST_F(TweenTest, RestartLoopPutsTheStartBackBeforeALeadingWait) {
    // The hand of a drag guide: back at its spot when the loop restarts, not when its move begins.
    TweenedValue hand;
    Sequence s = Tweens::NewSequence();
    s.AppendInterval(0.5);
    s.Append(hand.To(4, 0.5));
    s.SetLoops(-1);
    StepTo(0.95);
    EXPECT_NEAR(hand.v, 3.6f, 1e-4f);
    // A quarter second into the second loop, still inside the wait, yet the hand is already back
    // at 0.
    StepTo(1.25);
    EXPECT_FLOAT_EQ(hand.v, 0.0f);
}

TEST_F(TweenTest, YoyoSequencePlaysTheTimelineBack) {
    TweenedValue x;
    Sequence s = Tweens::NewSequence();
    s.Append(x.To(2, 1.0));
    s.Append(x.To(4, 1.0));
    s.SetLoops(2, ELoopType::Yoyo);
    // The second leg has run 0.5 s backwards, so the timeline stands at 1.5 s: halfway from 2 to
    // 4.
    StepTo(2.5);
    EXPECT_NEAR(x.v, 3.0f, 1e-4f);
    StepTo(3.5);
    EXPECT_NEAR(x.v, 1.0f, 1e-4f);
    StepTo(4.0);
    EXPECT_FLOAT_EQ(x.v, 0.0f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, SequenceEaseRemapsTheWholeTimelineNestedEasesStay) {
    TweenedValue a, b;
    Sequence s = Tweens::NewSequence();
    s.Append(a.To(1, 1.0));  // linear
    s.Append(b.To(1, 1.0).SetEase(EEase::OutQuad));
    s.SetEase(EEase::InQuad);  // timeline: 2 x (t/2)^2
    // Half the progress squares to 0.25, and 0.25 of the 2 s timeline is 0.5 s. b begins at 1 s
    // and is still untouched.
    StepTo(1.0);               // timeline at 0.5
    EXPECT_NEAR(a.v, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(b.v, 0.0f);
    StepTo(1.5);  // timeline at 1.125
    EXPECT_FLOAT_EQ(a.v, 1.0f);
    EXPECT_NEAR(b.v, 0.234375f, 1e-4f);  // OutQuad(0.125)
}

TEST_F(TweenTest, SequenceDefaultEaseIsLinear) {
    TweenedValue a;
    Tweens::NewSequence().Append(a.To(1, 1.0)).AppendInterval(1.0);
    // With OutQuad on the sequence, progress 0.25 would become 0.4375 of 2 s and a would stand at
    // 0.875 instead of 0.5.
    StepTo(0.5);
    EXPECT_NEAR(a.v, 0.5f, 1e-4f);
}

TEST_F(TweenTest, NestedTweensFireTheirOwnStartAndCompleteEachPass) {
    TweenedValue a;
    Sequence s = Tweens::NewSequence();
    s.AppendInterval(0.25);
    s.Append(a.To(1, 0.25).OnStart(Note("start")).OnComplete(Note("complete")));
    s.SetLoops(2).OnComplete(Note("sequence"));
    StepTo(1.5);
    // On frame 60 the nested tween completes before the sequence that holds it.
    EXPECT_EQ(journal, (Strings{"start@15", "complete@30", "start@45", "complete@60", "sequence@60"}));
}

TEST_F(TweenTest, FrameThatJumpsAnElementStillStartsAndEndsIt) {
    TweenedValue a, b;
    Sequence s = Tweens::NewSequence();
    s.Append(a.To(1, 0.005).OnStart(Note("a start")).OnComplete(Note("a end")));
    s.Append(b.To(1, 1.0));
    StepFrames(1);
    EXPECT_FLOAT_EQ(a.v, 1.0f);
    EXPECT_EQ(journal, (Strings{"a start@1", "a end@1"}));
    // The first tween uses 0.005 s of the 1/60 s frame, and the rest goes to b in the same frame.
    EXPECT_NEAR(b.v, 1.0f / 60.0f - 0.005f, 1e-4f);
}

TEST_F(TweenTest, ZeroLengthLoopAdvancesOneLoopPerFrame) {
    Sequence s = Tweens::NewSequence();
    s.AppendCallback(Note("tick"));
    s.SetLoops(-1);
    StepFrames(3);
    // With no length, elapsed time cannot tell how many loops fit in a frame, so the expected pace
    // is one loop per frame.
    EXPECT_EQ(journal, (Strings{"tick@1", "tick@2", "tick@3"}));
    // Ends the endless sequence, so that its ticks do not mix with the entries that follow.
    s.Kill();
    Sequence finite = Tweens::NewSequence().AppendCallback(Note("once"));
    finite.SetLoops(2).OnComplete(Note("done"));
    StepFrames(3);
    EXPECT_EQ(journal, (Strings{"tick@1", "tick@2", "tick@3", "once@4", "once@5", "done@5"}));
}

TEST_F(TweenTest, SequenceNestedInASequence) {
    TweenedValue x;
    Sequence inner = Tweens::NewSequence();
    inner.Append(x.To(1, 0.5)).Append(x.To(0, 0.5));
    // Set before the inner sequence is added, because its timing is fixed from then on. Two loops
    // of 1 s after a wait of 0.5 s give the outer length of 2.5 s.
    inner.SetLoops(2);
    Sequence outer = Tweens::NewSequence();
    outer.AppendInterval(0.5).Append(inner).AppendCallback(Note("after"));
    EXPECT_NEAR(outer.Duration(), 2.5, 1e-9);
    StepTo(1.0);
    EXPECT_NEAR(x.v, 1.0f, 1e-4f);
    // The inner sequence is 1.25 s in, so its second loop has run 0.25 s and x is halfway up to 1
    // again.
    StepTo(1.75);
    EXPECT_NEAR(x.v, 0.5f, 1e-4f);
    StepTo(2.5);
    EXPECT_FLOAT_EQ(x.v, 0.0f);
    EXPECT_EQ(journal, (Strings{"after@150"}));
}

}  // namespace
}  // namespace Engine
