// Control of running tweens: rewind, complete, kills, ids, dead handles, and what callbacks may
// do to their own tween.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenTest.h"
#include "engine/tween/Tweens.h"

namespace Engine {
namespace {

using Testing::TweenedValue;
using Testing::TweenTest;
using Strings = std::vector<std::string>;

// Undoing has to run from the latest tween to the earliest. At 1.5 s both x tweens have begun: the
// second puts back its start of 5, then the first puts back 1. In the opposite order x would be
// left at 5.
TEST_F(TweenTest, RewindRestoresOnlyReachedNestedTweensLatestFirstAndFiresNothing) {
    TweenedValue x, y, z;
    x.v = 1.0f;
    y.v = 2.0f;
    Sequence s = Tweens::NewSequence();
    s.Append(x.To(5, 1.0).OnStart(Note("x start")));
    s.Append(x.To(9, 1.0));  // also writes x: its start (5) must not be what stays
    s.Join(y.To(7, 1.0));
    s.Append(z.To(3, 1.0).OnStart(Note("z start")));  // never reached
    s.AppendCallback(Note("end")).OnComplete(Note("complete")).OnKill(Note("kill")).OnUpdate(Note("update"));
    StepTo(1.5);
    journal.clear();
    // A marker on a tween that was never reached: it has captured no start, so a rewind that wrote
    // to it anyway would replace the 42.
    z.v = 42.0f;
    s.Rewind();
    EXPECT_FLOAT_EQ(x.v, 1.0f);
    EXPECT_FLOAT_EQ(y.v, 2.0f);
    EXPECT_FLOAT_EQ(z.v, 42.0f);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(s.IsActive());
    EXPECT_FALSE(s.IsPlaying());
    // Another 1.5 s pass while the sequence is paused by the rewind, and x has to stay at 1.
    StepTo(3.0);
    EXPECT_FLOAT_EQ(x.v, 1.0f);
    s.Play();
    // Half a second after Play the first tween is halfway from 1 to 5 again, which is 3.
    StepTo(3.5);
    EXPECT_NEAR(x.v, 3.0f, 1e-4f);
}

// The start value is read only when the delay is over, so a rewind before that has nothing to
// restore.
TEST_F(TweenTest, RewindDuringTheDelayTouchesNothing) {
    TweenedValue x;
    x.v = 3.0f;
    Tween t = x.To(10, 1.0).SetDelay(1.0).OnStart(Note("start"));
    StepTo(0.5);
    // Changed after the tween was made, so writing back the 3 it had at creation would show.
    x.v = 4.0f;
    t.Rewind();
    EXPECT_FLOAT_EQ(x.v, 4.0f);
    t.Play();
    // Play was called at 0.5 s and the full delay of 1 s applies again, so the start moves to 1.5
    // s. Had the first half second still counted, it would have started at 1.0 s.
    StepTo(1.4);
    EXPECT_TRUE(journal.empty());  // the delay counts again from 0
    StepTo(1.5);
    // Journal entries end in the frame number; at 60 frames per second 1.5 s is frame 90.
    EXPECT_EQ(journal, (Strings{"start@90"}));
}

// The yoyo legs run 0 to 8, 8 to 0 and 0 to 8, so completing lands on 8; with an even number of
// legs it would land on 0. The skipped legs fire no step callbacks, only the final complete.
TEST_F(TweenTest, CompleteJumpsToTheEndFiresCompleteThenDies) {
    TweenedValue x;
    Tween t = x.To(8, 1.0).SetLoops(3, ELoopType::Yoyo).OnComplete(Note("complete")).OnStepComplete(Note("step"));
    StepTo(0.5);
    t.Complete();
    EXPECT_FLOAT_EQ(x.v, 8.0f);  // three legs end at the far value
    EXPECT_EQ(journal, (Strings{"complete@30"}));
    EXPECT_FALSE(t.IsActive());
    StepTo(1.0);
    EXPECT_FLOAT_EQ(x.v, 8.0f);
}

// At 0.5 s the y tween has not begun, yet completing the sequence must still bring y to 7. The
// callbacks of nested parts stay silent and only the sequence's own complete is noted.
TEST_F(TweenTest, CompleteOfASequenceWritesEveryEndWithoutNestedCallbacks) {
    TweenedValue x, y;
    Sequence s = Tweens::NewSequence();
    s.Append(x.To(5, 1.0));
    s.AppendCallback(Note("nested"));
    s.Append(y.To(7, 1.0).OnComplete(Note("nested complete")));
    s.OnComplete(Note("complete"));
    StepTo(0.5);
    s.Complete();
    EXPECT_FLOAT_EQ(x.v, 5.0f);
    EXPECT_FLOAT_EQ(y.v, 7.0f);
    EXPECT_EQ(journal, (Strings{"complete@30"}));
}

// An endless tween has no end to jump to, so Complete leaves it playing and Kill(true) stops it at
// its present height without firing complete.
TEST_F(TweenTest, CompleteOnAnEndlessTweenDoesNothingAndCompleteAndKillIsAKill) {
    Transform* t = MakeTransform();
    Tween bob = Tweens::LocalMoveY(t, 0.2f, 1.0).SetRelative().SetLoops(-1, ELoopType::Yoyo).OnComplete(Note("c"));
    StepTo(0.5);
    const float y = t->localPosition().y;
    bob.Complete();
    EXPECT_TRUE(bob.IsPlaying());
    EXPECT_FLOAT_EQ(t->localPosition().y, y);
    bob.Kill(true);
    EXPECT_FALSE(bob.IsActive());
    EXPECT_FLOAT_EQ(t->localPosition().y, y);
    EXPECT_TRUE(journal.empty());
}

TEST_F(TweenTest, KillStopsAtOnceWithoutAnyCallback) {
    TweenedValue x;
    Tween t = x.To(1, 1.0).OnComplete(Note("complete")).OnKill(Note("kill")).OnUpdate(Note("update"));
    StepTo(0.5);
    // Removes the update notes of the first half second, so anything found afterwards was fired by
    // the kill or later. Even OnKill is silent on a direct Kill, though completing a tween does
    // fire it.
    journal.clear();
    const float at = x.v;
    t.Kill();
    StepTo(2.0);
    EXPECT_FLOAT_EQ(x.v, at);
    EXPECT_TRUE(journal.empty());
}

// Only the scale tween of t is counted. The nested move writes to t as well, but it belongs to its
// sequence and still reaches 3.
TEST_F(TweenTest, KillByTargetSparesOtherTargetsAndNestedTweens) {
    Transform* t = MakeTransform("t");
    Transform* other = MakeTransform("other");
    GameObject* object = t->gameObject();
    float value = 0;
    Tween onT = Tweens::Scale(t, 2.0f, 1.0);
    Tween onOther = Tweens::Scale(other, 2.0f, 1.0);
    Tween onObject = Tweens::To(
        object, [&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0);
    Sequence s = Tweens::NewSequence().Append(Tweens::LocalMoveX(t, 3.0f, 1.0));
    EXPECT_EQ(Tweens::KillTarget(t), 1);
    EXPECT_FALSE(onT.IsActive());
    EXPECT_TRUE(onOther.IsActive());
    EXPECT_TRUE(onObject.IsActive());  // the object is a different target from its transform
    EXPECT_TRUE(s.IsActive());
    StepTo(1.0);
    EXPECT_FLOAT_EQ(t->localPosition().x, 3.0f);
    EXPECT_FLOAT_EQ(value, 1.0f);
}

TEST_F(TweenTest, KillTargetWithCompleteEndsFiniteTweensAtTheirEnds) {
    Transform* t = MakeTransform();
    Tweens::LocalMoveX(t, 3.0f, 1.0).OnComplete(Note("moved"));
    Tweens::LocalMoveY(t, 1.0f, 1.0).SetLoops(-1, ELoopType::Yoyo);
    StepTo(0.5);
    // Both tweens are counted, though they end differently: x jumps to 3 and notes its completion,
    // while the endless y tween is killed where it stands.
    EXPECT_EQ(Tweens::CompleteTarget(t), 2);
    EXPECT_FLOAT_EQ(t->localPosition().x, 3.0f);
    EXPECT_EQ(journal, (Strings{"moved@30"}));
    EXPECT_FALSE(Tweens::IsTweeningTarget(t));
}

TEST_F(TweenTest, KillAllTakesSequencesAndDelayedCallsKillAllExceptSparesTheFades) {
    TweenedValue fade, x;
    Tween keep = fade.To(1, 1.0).SetId("FadeAnim");
    Tween plain = x.To(1, 1.0);
    Tween otherId = x.To(1, 1.0).SetId("Other");
    Sequence s = Tweens::NewSequence().AppendInterval(1.0);
    Tween call = Tweens::DelayedCall(0.5, Note("call"));
    // The four are the tween without an id, the one with another id, the sequence and the delayed
    // call.
    EXPECT_EQ(Tweens::KillAllExcept("FadeAnim"), 4);
    EXPECT_TRUE(keep.IsActive());
    EXPECT_FALSE(plain.IsActive() || otherId.IsActive() || s.IsActive() || call.IsActive());
    StepTo(1.0);
    EXPECT_FLOAT_EQ(fade.v, 1.0f);
    EXPECT_TRUE(journal.empty());
    Tweens::DelayedCall(0.5, Note("call"));
    // The spared fade has finished by now, so the new delayed call is the only one left to count.
    EXPECT_EQ(Tweens::KillAll(), 1);
    StepTo(2.0);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

// One lookup: a tween is given the id `set` and then searched for by `asked`.
struct IdCase {
    const char* name;
    TweenId set;
    TweenId asked;
    bool matches;
    friend void PrintTo(const IdCase& c, std::ostream* os) { *os << c.name; }
};

class TweenIds : public TweenTest, public ::testing::WithParamInterface<IdCase> {};

// The query comes before the kill, since a successful kill removes what the query looks for. A
// failed match must also leave the tween active, which the last check covers.
TEST_P(TweenIds, KillAndIsTweeningMatchKindAndValue) {
    const IdCase& c = GetParam();
    TweenedValue x;
    Tween t = x.To(1, 1.0).SetId(c.set);
    EXPECT_EQ(Tweens::IsTweening(c.asked), c.matches);
    EXPECT_EQ(Tweens::Kill(c.asked), c.matches ? 1 : 0);
    EXPECT_EQ(t.IsActive(), !c.matches);
}

// The kind of id takes part in the comparison, so the integer 12 and the text "12" are different
// ids.
const IdCase idCases[] = {
    {"same_text", TweenId("12"), TweenId("12"), true},
    {"other_text", TweenId("12"), TweenId("13"), false},
    {"same_integer", TweenId(12), TweenId(12), true},
    {"integer_is_not_its_text", TweenId(12), TweenId("12"), false},
    {"no_id_never_matches_text", TweenId(), TweenId(""), false},
};

INSTANTIATE_TEST_SUITE_P(Tween, TweenIds, ::testing::ValuesIn(idCases),
                         [](const auto& info) { return std::string(info.param.name); });

// An id made from an object matches neither its transform nor the object's bare instance number.
TEST_F(TweenTest, ObjectIdsMatchTheObjectNotItsAddress) {
    GameObject* owner = GameObject::Create("owner");
    TweenedValue x;
    Tween t = x.To(1, 1.0).SetId(TweenId::Of(owner));
    EXPECT_FALSE(Tweens::IsTweening(TweenId::Of(owner->transform())));
    EXPECT_FALSE(Tweens::IsTweening(owner->GetInstanceID()));  // an integer, not the object
    EXPECT_TRUE(Tweens::IsTweening(TweenId::Of(owner)));
    t.Pause();
    // The second argument restricts the query to playing tweens, so the paused one is not
    // reported. Kill has no such limit and still finds it.
    EXPECT_FALSE(Tweens::IsTweening(TweenId::Of(owner), true));
    EXPECT_EQ(Tweens::Kill(TweenId::Of(owner)), 1);
}

// A handle must not reach a later tween that happens to occupy the same slot.
TEST_F(TweenTest, OperationsOnDeadHandlesNeverReachTheTweenInTheirSlot) {
    TweenedValue a, b;
    // With a duration of zero it finishes at once and its slot becomes free for the next tween.
    Tween dead = a.To(1, 0.0);
    StepFrames(2);  // finished, and its slot freed
    Tween fresh = b.To(1, 1.0).OnComplete(Note("fresh"));
    // A precondition rather than the point of the test: unless the slot is reused, the calls below
    // could not hit the fresh tween and would prove nothing.
    ASSERT_EQ(fresh.key().index, dead.key().index);  // the slot is reused
    dead.Pause();
    dead.Rewind();
    dead.Restart();
    dead.SetLoops(5).SetDelay(3).SetEase(EEase::InBack).OnComplete(Note("dead"));
    dead.Complete();
    dead.Kill();
    EXPECT_FALSE(dead.IsActive());
    EXPECT_FALSE(dead.IsPlaying());
    EXPECT_TRUE(fresh.IsPlaying());
    // The fresh tween was made after two frames and lasts 60, so it completes on frame 62. A
    // pause, rewind, longer delay or replaced callback leaking through the dead handle would
    // change that time or the note.
    StepTo(1.0 + 2.0 / 60.0);
    EXPECT_FLOAT_EQ(b.v, 1.0f);
    EXPECT_EQ(journal, (Strings{"fresh@62"}));
}

// Once appended, a tween is driven by its sequence alone, and calls through its own handle are
// ignored.
TEST_F(TweenTest, HandleOnANestedTweenDoesNotControlIt) {
    TweenedValue x;
    Tween nested = x.To(1, 1.0);
    Sequence s = Tweens::NewSequence().Append(nested);
    nested.Kill();
    nested.Pause();
    nested.Complete();
    // Had this been accepted, the nested tween would last 3 s; the sequence's duration of 1 s
    // shows it was not.
    nested.SetLoops(3);
    EXPECT_TRUE(nested.IsActive());
    EXPECT_NEAR(s.Duration(), 1.0, 1e-9);
    StepTo(1.0);
    EXPECT_FLOAT_EQ(x.v, 1.0f);
    // The nested tween lives as long as its sequence and goes when that finishes.
    EXPECT_FALSE(nested.IsActive());
}

// What a tween's own callback may do to it; the tween must go on as told, and nothing fires
// after a kill.
struct OwnCallbackCase {
    const char* name;
    bool inUpdate;  // else in the step-complete callback
    enum EDo { Kill, Complete, Rewind, Restart, KillAll } what;
    float valueAfter;  // at 1.5 s
    bool activeAfter;
    friend void PrintTo(const OwnCallbackCase& c, std::ostream* os) { *os << c.name; }
};

// The tween runs 0 to 1 and back, one second each way. Killed at 0.5 s it stays at 0.5; completed,
// it ends at 0 because the second leg returns. Restarted at the end of the first leg, at 1.0 s, it
// has climbed to 0.5 again by 1.5 s and is still active.
const OwnCallbackCase ownCases[] = {
    {"kill_in_update", true, OwnCallbackCase::Kill, 0.5f, false},
    {"complete_in_update", true, OwnCallbackCase::Complete, 0.0f, false},
    {"rewind_in_update", true, OwnCallbackCase::Rewind, 0.0f, true},
    {"kill_all_in_step", false, OwnCallbackCase::KillAll, 1.0f, false},
    {"restart_in_step", false, OwnCallbackCase::Restart, 0.5f, true},
};

class OwnCallback : public TweenTest, public ::testing::WithParamInterface<OwnCallbackCase> {};

TEST_P(OwnCallback, IsSafeAndObeyed) {
    const OwnCallbackCase& c = GetParam();
    TweenedValue x;
    // Declared ahead of the action, which captures it by reference, and assigned below before time
    // is stepped, so the callback sees the real handle.
    Tween t;
    bool done = false;
    auto act = Action<>::Unowned([&] {
        // Acts once only. In the update cases it waits for the value to reach 0.5, at frame 30,
        // with a small margin for float rounding; without the flag a restarted tween would restart
        // itself at every step.
        if (done || (c.inUpdate && x.v < 0.5f - 1e-4f)) return;
        done = true;
        switch (c.what) {
            case OwnCallbackCase::Kill:
                t.Kill();
                break;
            case OwnCallbackCase::Complete:
                t.Complete();
                break;
            case OwnCallbackCase::Rewind:
                t.Rewind();
                break;
            case OwnCallbackCase::Restart:
                t.Restart();
                break;
            case OwnCallbackCase::KillAll:
                Tweens::KillAll();
                break;
        }
        // Created after the action, so KillAll has already run and cannot take it; the call is
        // therefore expected in every case. It also adds a tween while another is in the middle of
        // its own callback.
        Tweens::DelayedCall(0, Note("made in callback"));
    });
    t = x.To(1, 1.0).SetLoops(2, ELoopType::Yoyo).OnComplete(Note("complete")).OnKill(Note("kill"));
    if (c.inUpdate) {
        t.OnUpdate(act);
    } else {
        t.OnStepComplete(act);
    }
    StepTo(1.5);
    EXPECT_NEAR(x.v, c.valueAfter, 1e-4f);
    EXPECT_EQ(t.IsActive(), c.activeAfter);
    const bool completes = c.what == OwnCallbackCase::Complete;
    // The delayed call made in the callback ran in the frame after, unless it was killed with all.
    const bool callRan = std::find_if(journal.begin(), journal.end(), [](const std::string& s) {
                             // Searching backwards from position 0 can match only at the start of
                             // the string, so this tests the prefix whatever the frame number.
                             return s.rfind("made in callback@", 0) == 0;
                         }) != journal.end();
    EXPECT_TRUE(callRan);
    // Only the complete case ends the tween through completion, at 0.5 s or frame 30, and there
    // both complete and kill must fire exactly once. The other actions must leave neither note on
    // that frame.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "complete@30"), completes ? 1 : 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "kill@30"), completes ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Tween, OwnCallback, ::testing::ValuesIn(ownCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The tween lasts 6 frames, so it is still running after 3. The first callback runs in frame 1 and
// replaces itself; the new one runs in frames 2 and 3, giving 1 and 2.
TEST_F(TweenTest, CallbackReplacedFromInsideItselfTakesEffectAfterIt) {
    TweenedValue x;
    Tween t;
    int first = 0, second = 0;
    t = x.To(1, 0.1).OnUpdate(Action<>::Unowned([&] {
        ++first;
        t.OnUpdate(Action<>::Unowned([&] { ++second; }));
    }));
    StepFrames(3);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
}

TEST_F(TweenTest, NestedCallbackThatKillsItsSequenceStopsItAtOnce) {
    TweenedValue x;
    Sequence s;
    s = Tweens::NewSequence();
    // This sits at time 0, so the kill comes while the sequence is moving on to the next part. x
    // must not start even within that same frame.
    s.AppendCallback(Action<>::Unowned([&] { s.Kill(); }));
    s.Append(x.To(1, 1.0).OnStart(Note("never")));
    StepTo(1.0);
    EXPECT_FLOAT_EQ(x.v, 0.0f);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(s.IsActive());
}

// The callback at 0.5 s rewinds the sequence that is running it. x returns to 0 and the sequence
// pauses, so the second x tween is not reached and the callback does not come round again.
TEST_F(TweenTest, NestedCallbackThatRewindsItsSequence) {
    TweenedValue x;
    Sequence s = Tweens::NewSequence();
    s.Append(x.To(1, 0.5));
    s.AppendCallback(Action<>::Unowned([&] { s.Rewind(); }));
    s.Append(x.To(2, 0.5).OnStart(Note("after")));
    StepTo(1.0);
    EXPECT_FLOAT_EQ(x.v, 0.0f);
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_TRUE(journal.empty());
}

// Makes one zero-delay call from a normal Update and notes the frames in which it was made and
// run.
class Spawner : public Behaviour {
public:
    std::vector<std::string>* journal = nullptr;
    void Update() override {
        // The journal doubles as the once-only flag: after the first entry further updates do
        // nothing. The pointer must be set before the first frame, because it is used here
        // unchecked.
        if (!journal->empty()) return;
        journal->push_back("made@" + std::to_string(Time::frameCount()));
        Tweens::DelayedCall(
            0, Action<>(this, [this] { journal->push_back("call@" + std::to_string(Time::frameCount())); }));
    }
};

TEST_F(TweenTest, ZeroDelayCallMadeInUpdateRunsNextFrame) {
    auto* spawner = GameObject::Create("spawner")->AddComponent<Spawner>();
    spawner->journal = &journal;
    StepFrames(1);
    ASSERT_EQ(journal.size(), 1u);  // made in this frame's update phase, before its tween phase
    // Skips the five characters of "made@" to get the frame number, from which the expected frame
    // of the call is worked out.
    const int made = std::stoi(journal[0].substr(5));
    StepFrames(2);
    EXPECT_EQ(journal, (Strings{"made@" + std::to_string(made), "call@" + std::to_string(made + 1)}));
}

// The last argument of the first call selects real time. With the time scale at 0 the game clock
// stands still, so the second call never becomes due.
TEST_F(TweenTest, RealTimeDelayedCallFiresAtTimeScaleZero) {
    Tweens::DelayedCall(0.5, Note("real"), true);
    Tweens::DelayedCall(0.5, Note("game"));
    Time::SetTimeScale(0.0f);
    StepTo(1.0);
    EXPECT_EQ(journal, (Strings{"real@30"}));
    // The time scale is global state, so it is put back for the tests that run after this one.
    Time::SetTimeScale(1.0f);
}

TEST_F(TweenTest, DestroyedTargetKillsItsTweenSilently) {
    Transform* t = MakeTransform();
    Tween move =
        Tweens::LocalMoveX(t, 5.0f, 1.0).OnUpdate(Note("update")).OnComplete(Note("complete")).OnKill(Note("kill"));
    TweenedValue x;
    // The nested x tween writes to a plain value with no link to the object. The sequence dies
    // only because the object was named as its target.
    Sequence s = Tweens::NewSequence().SetTarget(t->gameObject()).Append(x.To(1, 1.0));
    StepTo(0.5);
    journal.clear();
    Destroy(t->gameObject());
    StepFrames(1);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(s.IsActive());
    EXPECT_TRUE(journal.empty());
}

// Unlike a sequence whose own target is destroyed, this one has no target, so it drops only the
// part that wrote to the lost object. The joined x tween still reaches 1, and the dropped part
// never reports completion.
TEST_F(TweenTest, NestedTweenOfADestroyedObjectIsSkippedTheRestPlays) {
    Transform* gone = MakeTransform("gone");
    TweenedValue x;
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::LocalMoveX(gone, 5.0f, 1.0).OnComplete(Note("gone complete")));
    s.Join(x.To(1, 1.0));
    StepTo(0.5);
    Destroy(gone->gameObject());
    StepTo(1.0);
    EXPECT_FLOAT_EQ(x.v, 1.0f);
    EXPECT_TRUE(journal.empty());
}

// SetTarget changes which object kill-by-target looks for, so asking for the written transform now
// finds nothing. The tween must still end when that transform is destroyed.
TEST_F(TweenTest, ANamedTargetMatchesKillsAndTheWrittenObjectStillGuards) {
    Transform* written = MakeTransform("written");
    GameObject* named = GameObject::Create("named");
    Tween t = Tweens::Scale(written, 2.0f, 1.0).SetTarget(named);
    EXPECT_EQ(Tweens::KillTarget(written), 0);
    EXPECT_TRUE(Tweens::IsTweeningTarget(named));
    Destroy(written->gameObject());
    StepFrames(1);  // must not write to the destroyed transform
    EXPECT_FALSE(t.IsActive());
}

class Owner : public Behaviour {};

// The owner bound to a callback decides only whether the callback may run; the life of the tween
// depends on its target.
TEST_F(TweenTest, CallbackOfADestroyedOwnerIsDropped) {
    auto* owner = GameObject::Create("owner")->AddComponent<Owner>();
    int calls = 0;
    TweenedValue x;
    x.To(1, 0.5).OnComplete(Action<>(owner, [&calls] { ++calls; }));
    Destroy(owner->gameObject());
    StepTo(1.0);
    EXPECT_EQ(calls, 0);
    EXPECT_FLOAT_EQ(x.v, 1.0f);  // no target: the tween itself still runs
}

TEST_F(TweenTest, TweensKeepRunningWhileTheirTargetIsInactive) {
    Transform* t = MakeTransform();
    // Deactivated before the tween is made, so reading the start value is covered as well as the
    // later writes.
    t->gameObject()->SetActive(false);
    Tweens::Scale(t, 3.0f, 1.0);
    StepTo(1.0);
    EXPECT_EQ(t->localScale(), Vector3(3, 3, 3));
}

TEST_F(TweenTest, RestartReplaysFromTheStartIncludingTheDelay) {
    TweenedValue x;
    Tween t = x.To(4, 1.0).SetDelay(0.5).OnStart(Note("start"));
    StepTo(1.0);
    EXPECT_NEAR(x.v, 2.0f, 1e-4f);
    t.Restart();
    EXPECT_FLOAT_EQ(x.v, 0.0f);
    StepTo(1.5);
    EXPECT_FLOAT_EQ(x.v, 0.0f);
    StepTo(2.0);
    EXPECT_NEAR(x.v, 2.0f, 1e-4f);
    EXPECT_EQ(journal, (Strings{"start@30", "start@90"}));
}

}  // namespace
}  // namespace Engine
