// Tracks and notifications, on skeletons in a scene stepped on the 60 fps virtual clock. In the
// doctor fixture "idle" loops for 1 s with "blink" at 0.5 s, "joy" lasts 0.5 s with "jump" at
// 0.25 s, "talk" lasts 0.8 s with "say" at 0 and 0.4 s. An animation set before frame 1 has
// track time k/60 at frame k.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/skeleton/SkeletonTesting.h"

namespace Engine {
namespace {

using Lines = std::vector<std::string>;

// Holds one skeleton per test. The lines compared below read as frame, kind of notification and
// animation, with the event's name after a colon, so they check order and timing together.
class TracksTest : public Testing::SkeletonTest {
protected:
    void SetUp() override {
        SkeletonTest::SetUp();
        sk = MakeSkeleton();
    }
    // Takes a pointer to a member, so one helper reads rotation, x or y. The bone must exist, as
    // the result of the lookup is dereferenced directly.
    float BoneValue(const char* bone, float Bone::*field) { return sk->skeleton().FindBone(bone)->*field; }
    // Gives an empty slot a readable name instead of dereferencing a null attachment.
    std::string MouthShows() {
        const AttachmentData* a = sk->skeleton().FindSlot("mouth")->attachment;
        return a != nullptr ? a->name : "(none)";
    }
    Color MouthColor() { return sk->skeleton().FindSlot("mouth")->color; }

    SkeletonAnimation* sk = nullptr;
};

// 130 frames are 2.17 s: two whole loops, with blink at 0.5 s and 1.5 s (frames 30 and 90) and
// loop ends at frames 60 and 120. The next blink would come at frame 150.
TEST_F(TracksTest, LoopingEntryStartsOnceAndCompletesEveryLoopWithItsEvents) {
    sk->SetAnimation(0, "idle", true);
    StepFrames(130);
    EXPECT_EQ(log->lines, (Lines{"1 start idle", "30 event idle:blink", "60 complete idle", "90 event idle:blink",
                                 "120 complete idle"}));
}

// The event at 0 s is heard in frame 1, because a fresh entry's first step also covers its
// starting instant. Track time then runs on past the 0.8 s length to 120 / 60 = 2.0, while the
// pose stays on the last frame and no second completion follows.
TEST_F(TracksTest, NonLoopingEntryCompletesOnceAndHoldsItsLastFrame) {
    sk->SetAnimation(0, "talk", false);
    StepFrames(120);
    EXPECT_EQ(log->lines, (Lines{"1 start talk", "1 event talk:say", "24 event talk:say", "48 complete talk"}));
    EXPECT_EQ(sk->CurrentAnimationName(0), "talk");
    EXPECT_NEAR(sk->GetCurrent(0)->trackTime, 2.0, 1e-9);
    EXPECT_EQ(MouthColor(), Color::red);  // the last key
    EXPECT_FLOAT_EQ(BoneValue("head", &Bone::rotation), 5.0f);
}

// The ends add up: joy's 30 frames, talk's 48 to frame 78, then idle's blink 30 frames later at
// 108 and its loop end at 138.
TEST_F(TracksTest, ChainEntriesStartExactlyWhenThePreviousEnds) {
    // "joy-talk-idle", the last looping, as the game queues a hyphenated chain.
    sk->SetAnimation(0, "joy", false);
    // Joy is not looping and has not advanced, so a delay of 0 resolves to its length, 0.5 s.
    sk->AddAnimation(0, "talk", false, 0);
    sk->AddAnimation(0, "idle", true, 0);
    StepFrames(30);
    // talk takes over at joy's end, so it shows its own first frame in that same frame.
    EXPECT_EQ(sk->CurrentAnimationName(0), "talk");
    // The hand-over uses up the whole step, so talk is advanced by 0 s. It still raises its event
    // at time 0, which is why "30 event talk:say" is expected below.
    EXPECT_NEAR(sk->GetCurrent(0)->trackTime, 0.0, 1e-9);
    EXPECT_EQ(MouthShows(), "mouth_open");
    StepFrames(1);
    EXPECT_NEAR(sk->GetCurrent(0)->trackTime, 1.0 / 60, 1e-9);
    StepFrames(109);
    EXPECT_EQ(log->lines, (Lines{"1 start joy", "15 event joy:jump", "30 complete joy", "30 end joy", "30 start talk",
                                 "30 event talk:say", "54 event talk:say", "78 complete talk", "78 end talk",
                                 "78 start idle", "108 event idle:blink", "138 complete idle"}));
}

// One delay passed to AddAnimation and the frame at which it must take effect.
struct QueueDelayIsCountedFromThePreviousEntryCase {
    const char* name;
    float delay;
    int startFrame;  // when talk takes over from joy (0.5 s = frame 30)
    bool joyCompletes;
    friend void PrintTo(const QueueDelayIsCountedFromThePreviousEntryCase& c, std::ostream* os) { *os << c.name; }
};

// A delay of -0.1 means 0.5 - 0.1 = 0.4 s, frame 24, before joy can complete; 0.2 means frame 12.
// With 0.7 joy completes at frame 30 and holds its last frame until 42. In no case is joy
// interrupted, since a queued entry takes over without cutting it off.
TEST_F(TracksTest, QueueDelayIsCountedFromThePreviousEntry) {
    const QueueDelayIsCountedFromThePreviousEntryCase cases[] = {
        {"at_the_end", 0.0f, 30, true},
        {"earlier_by_0.1", -0.1f, 24, false},
        {"0.2_after_its_start", 0.2f, 12, false},
        {"after_its_end", 0.7f, 42, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log->lines.clear();
        sk->SetAnimation(0, "joy", false);
        sk->AddAnimation(0, "talk", false, c.delay);
        // Stopping one frame short and then stepping once more pins the change to exactly
        // startFrame.
        StepFrames(c.startFrame - 1);
        EXPECT_EQ(sk->CurrentAnimationName(0), "joy");
        StepFrames(1);
        EXPECT_EQ(sk->CurrentAnimationName(0), "talk");
        EXPECT_EQ(log->Count("complete joy"), c.joyCompletes ? 1 : 0);
        EXPECT_EQ(log->Count("end joy"), 1);
        EXPECT_EQ(log->Count("interrupt joy"), 0);
        sk->ClearTrack(0);
        // Lets talk's End be heard now, before the next case empties the log and starts again on a
        // clear track.
        StepFrames(1);
    }
}

// The entry is current and its start is heard in frame 1, but its time stays at 0 until the 0.5 s
// delay has run out at frame 30. Everything else shifts by those 30 frames: blink at 60, the loop
// end at 90, the next blink at 120.
TEST_F(TracksTest, AddingToAnEmptyTrackSetsItAndPostponesItsTime) {
    sk->AddAnimation(0, "idle", true, 0.5f);
    StepFrames(1);
    EXPECT_EQ(sk->CurrentAnimationName(0), "idle");
    StepFrames(28);
    EXPECT_DOUBLE_EQ(sk->GetCurrent(0)->trackTime, 0.0);
    StepFrames(92);
    EXPECT_EQ(log->lines, (Lines{"1 start idle", "60 event idle:blink", "90 complete idle", "120 event idle:blink"}));
}

// Talk is set after frame 10, so its keys at 0.4 s and 0.8 s fall on frames 34 and 58. Joy would
// have completed at frame 30 and handed over to idle; neither may appear.
TEST_F(TracksTest, ReplacedEntryFiresNothingMoreAndItsQueueNeverStarts) {
    TrackEntryPtr joy = sk->SetAnimation(0, "joy", false);
    // Notes a line of its own, so a completion reaching only the entry's listener would also break
    // the comparison.
    joy->onComplete.AddListener({log, [this](TrackEntry*) { log->Note("own", "complete joy"); }});
    sk->AddAnimation(0, "idle", true, 0);
    StepFrames(10);
    sk->SetAnimation(0, "talk", false);
    StepFrames(60);
    EXPECT_EQ(log->lines, (Lines{"1 start joy", "11 interrupt joy", "11 end joy", "11 start talk", "11 event talk:say",
                                 "34 event talk:say", "58 complete talk"}));
}

// Both notifications are queued before any listener runs. The event's listener replaces idle,
// which silences it, so the Complete already waiting is skipped. The Interrupt, End and Start it
// caused are queued behind that and heard in the same drain.
TEST_F(TracksTest, ListenerReplacingAnEntryDropsItsCompletionOfTheSameStep) {
    // One step crosses both the event (0.5 s) and the end of the loop (1 s).
    TrackEntryPtr idle = sk->SetAnimation(0, "idle", true);
    // Turns one frame of 1/60 s into 1 s of animation time.
    idle->timeScale = 60;
    bool replaced = false;
    sk->state().onEvent.AddListener({log, [this, &replaced](TrackEntry*, const SkeletonEvent&) {
                                         // Replaces only on the first event, so a later event
                                         // cannot restart joy.
                                         if (!replaced) sk->SetAnimation(0, "joy", false);
                                         replaced = true;
                                     }});
    StepFrames(1);
    EXPECT_EQ(log->lines,
              (Lines{"1 start idle", "1 event idle:blink", "1 interrupt idle", "1 end idle", "1 start joy"}));
    // What the listener set is posed from the next skeleton phase.
    EXPECT_DOUBLE_EQ(sk->GetCurrent(0)->trackTime, 0.0);
    StepFrames(1);
    EXPECT_NEAR(sk->GetCurrent(0)->trackTime, 1.0 / 60, 1e-9);
}

// The entry's listener throws at frame 30, before the state's listeners get their turn at the same
// event. 61 frames hold just one blink, hence exactly one logged error.
TEST_F(TracksTest, AThrowingListenerIsLoggedAndTheNotificationsGoOn) {
    TrackEntryPtr idle = sk->SetAnimation(0, "idle", true);
    idle->onEvent.AddListener({log, [](TrackEntry*, const SkeletonEvent& e) {
                                   throw std::runtime_error("missed " + std::string(e.name()));
                               }});
    StepFrames(61);
    // The state's own listeners, after the entry's, still hear everything.
    EXPECT_EQ(log->lines, (Lines{"1 start idle", "30 event idle:blink", "60 complete idle"}));
    ASSERT_EQ(CountLogged(ELogType::Error), 1);
    EXPECT_EQ(logs().back().text, "NotificationLog.event listener on '" + log->name() + "' threw: missed blink");
}

// Listeners run after the pose is applied. Talk, set while frame 30's notifications are delivered,
// is therefore current at once but not visible until the next frame, when it has already advanced
// by 1/60 s.
TEST_F(TracksTest, ListenerSetAnimationShowsFromTheNextFrame) {
    TrackEntryPtr joy = sk->SetAnimation(0, "joy", false);
    joy->onComplete.AddListener({log, [this](TrackEntry*) { sk->SetAnimation(0, "talk", false); }});
    StepFrames(30);
    EXPECT_EQ(sk->CurrentAnimationName(0), "talk");
    EXPECT_EQ(MouthShows(), "mouth_closed");  // still joy's last frame (the setup mouth)
    StepFrames(1);
    EXPECT_EQ(MouthShows(), "mouth_open");
    EXPECT_NEAR(sk->GetCurrent(0)->trackTime, 1.0 / 60, 1e-9);
}

// Replacing talk puts the properties it keyed on the list that the next Apply resets, so head,
// mouth colour and mouth attachment return to setup. The eye's x is not among them and keeps the
// value written by code.
TEST_F(TracksTest, EmptyAnimationPosesTheSetupPoseOfWhatWasAnimated) {
    sk->SetAnimation(0, "talk", false);
    StepFrames(30);
    ASSERT_FLOAT_EQ(BoneValue("head", &Bone::rotation), 5.0f);
    // Half a second is 0.625 of talk's 0.8 s; going evenly from white to red that leaves 1 - 0.625
    // = 0.375 of green and blue.
    ASSERT_EQ(MouthColor(), Color(1, 0.375f, 0.375f, 1));
    sk->skeleton().FindBone("eye")->x = 0.3f;  // the eyes are driven by code, not by data
    sk->SetEmptyAnimation(0, 0);
    EXPECT_EQ(sk->CurrentAnimationName(0), "<empty>");
    StepFrames(1);
    EXPECT_FLOAT_EQ(BoneValue("head", &Bone::rotation), 0.0f);
    EXPECT_EQ(MouthColor(), Color::white);
    EXPECT_EQ(MouthShows(), "mouth_closed");
    EXPECT_FLOAT_EQ(BoneValue("eye", &Bone::x), 0.3f);
    StepFrames(60);
    EXPECT_EQ(log->Count("complete talk"), 0);
    EXPECT_EQ(log->Count("interrupt talk"), 1);
    EXPECT_EQ(log->Count("start <empty>"), 1);
    EXPECT_EQ(sk->CurrentAnimationName(0), "<empty>");
}

// Clearing raises End but no Interrupt, and it is heard at the next drain, in frame 31. The idle
// queued behind talk is dropped with it, and no property is reset.
TEST_F(TracksTest, ClearTrackLeavesThePoseAsLastApplied) {
    sk->SetAnimation(0, "talk", false);
    sk->AddAnimation(0, "idle", true, 0);
    StepFrames(30);
    sk->ClearTrack(0);
    EXPECT_EQ(sk->GetCurrent(0), nullptr);
    EXPECT_EQ(sk->CurrentAnimationName(0), "");
    StepFrames(60);
    EXPECT_FLOAT_EQ(BoneValue("head", &Bone::rotation), 5.0f);
    EXPECT_EQ(MouthColor(), Color(1, 0.375f, 0.375f, 1));
    EXPECT_EQ(log->lines, (Lines{"1 start talk", "1 event talk:say", "24 event talk:say", "31 end talk"}));

    // ClearTracks does the same on every track.
    sk->SetAnimation(0, "idle", true);
    sk->SetAnimation(1, "talk", true);
    StepFrames(1);
    sk->ClearTracks();
    StepFrames(1);
    EXPECT_EQ(sk->GetCurrent(0), nullptr);
    EXPECT_EQ(sk->GetCurrent(1), nullptr);
    // Two, because the log still holds the end of talk from the first half of the test.
    EXPECT_EQ(log->Count("end talk"), 2);
    EXPECT_EQ(log->Count("end idle"), 1);
}

// A step of 0 s moves no time and raises nothing, yet Apply still runs, so the 77 written by code
// is overwritten by the frozen pose. Blink needs 0.25 s more after the freeze: 15 + 120 + 15 =
// frame 150.
TEST_F(TracksTest, TimeScaleZeroFreezesButKeepsPosing) {
    sk->SetAnimation(0, "idle", true);
    StepFrames(15);
    const float frozen = BoneValue("body", &Bone::rotation);
    EXPECT_NEAR(frozen, 5.0f, 1e-3);  // half-way up the eased sway
    sk->timeScale = 0;
    sk->skeleton().FindBone("body")->rotation = 77;
    StepFrames(120);
    EXPECT_FLOAT_EQ(BoneValue("body", &Bone::rotation), frozen);
    EXPECT_NEAR(sk->GetCurrent(0)->trackTime, 0.25, 1e-9);
    EXPECT_EQ(log->lines, (Lines{"1 start idle"}));
    sk->timeScale = 1;
    StepFrames(15);
    EXPECT_EQ(log->lines, (Lines{"1 start idle", "150 event idle:blink"}));
}

// A position within joy, as a share of its length, and the body height expected there.
struct FreezingAtARatioShowsThatFrameAndRaisesNothingCase {
    const char* name;
    float ratio;
    float bodyY;  // joy lifts the body (setup y 0.5) by 0.3 at its middle
    friend void PrintTo(const FreezingAtARatioShowsThatFrameAndRaisesNothingCase& c, std::ostream* os) {
        *os << c.name;
    }
};

// With time scale 0 the entry is never advanced; only the track time written by hand decides the
// pose. Jumping past a key that way raises nothing, not even at ratio 1, which lies beyond both
// jump and the end.
TEST_F(TracksTest, FreezingAtARatioShowsThatFrameAndRaisesNothing) {
    const FreezingAtARatioShowsThatFrameAndRaisesNothingCase cases[] = {
        {"start", 0, 0.5f}, {"quarter", 0.25f, 0.65f}, {"middle", 0.5f, 0.8f}, {"end", 1, 0.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log->lines.clear();
        // As the game freezes a zipper at the finger's position.
        sk->timeScale = 0;
        TrackEntryPtr e = sk->SetAnimation(0, "joy", false);
        e->mixTime = e->AnimationDuration();
        // Set before the first step, so the entry is posed at this time from the start: ratio 0.25
        // gives 0.125 s.
        e->trackTime = e->AnimationDuration() * c.ratio;
        StepFrames(3);
        EXPECT_NEAR(BoneValue("body", &Bone::y), c.bodyY, 1e-5);
        EXPECT_DOUBLE_EQ(e->trackTime, 0.5 * c.ratio);
        EXPECT_EQ(log->Count("complete joy"), 0);
        EXPECT_EQ(log->Count("event joy:jump"), 0);
    }
}

// 36 frames forward reach 0.6 s, and 60 frames back would reach -0.4 s, so the time is held at 0.
// The event at 0.4 s is passed on the way without being heard.
TEST_F(TracksTest, NegativeTimeScaleRunsBackToTheFirstFrameSilently) {
    sk->SetAnimation(0, "talk", false);
    StepFrames(36);
    sk->timeScale = -1;
    StepFrames(60);
    EXPECT_DOUBLE_EQ(sk->GetCurrent(0)->trackTime, 0.0);
    EXPECT_EQ(MouthShows(), "mouth_open");
    EXPECT_FLOAT_EQ(BoneValue("head", &Bone::rotation), 0.0f);
    EXPECT_EQ(MouthColor(), Color::white);
    EXPECT_EQ(log->lines, (Lines{"1 start talk", "1 event talk:say", "24 event talk:say"}));
    // Forward again from the first frame: only what is passed from there is raised.
    sk->timeScale = 1;
    // Counting from frame 96, say at 0.4 s falls on frame 120 and the end on 144. The event at 0 s
    // is not repeated, because an entry that has advanced before starts from its real time, where
    // that key already counts as reached.
    StepFrames(48);
    EXPECT_EQ(log->lines, (Lines{"1 start talk", "1 event talk:say", "24 event talk:say", "120 event talk:say",
                                 "144 complete talk"}));
}

// Talk's listeners are added while it is still queued and must hear it start later, at frame 30.
// Joy's event listener must stay silent for talk's events, although both play on the same track.
TEST_F(TracksTest, EntryListenersHearOnlyTheirEntry) {
    TrackEntryPtr joy = sk->SetAnimation(0, "joy", false);
    TrackEntryPtr talk = sk->AddAnimation(0, "talk", false, 0);
    talk->onStart.AddListener({log, [this](TrackEntry* e) { log->Note("own-start", e->animationName()); }});
    talk->onComplete.AddListener({log, [this](TrackEntry* e) { log->Note("own-complete", e->animationName()); }});
    joy->onEvent.AddListener({log, [this](TrackEntry* e, const SkeletonEvent& ev) {
                                  log->Note("own-event", e->animationName() + ":" + std::string(ev.name()));
                              }});
    StepFrames(100);
    EXPECT_EQ(log->Count("own-start talk"), 1);
    EXPECT_EQ(log->Count("own-complete talk"), 1);
    EXPECT_EQ(log->Count("own-event joy:jump"), 1);
    EXPECT_EQ(log->Count("own-event talk:say"), 0);
    // Entry listeners run before the state's for the same notification.
    const auto at = [&](const std::string& line) { return std::find(log->lines.begin(), log->lines.end(), line); };
    EXPECT_LT(at("78 own-complete talk"), at("78 complete talk"));
}

// Joy completes every 30 frames. Two registrations give 2, removing one by its number leaves the
// other for a third, and destroying the owner keeps the count at 3.
TEST_F(TracksTest, StateListenersAreMulticastUntilRemoved) {
    int heard = 0;
    Action<TrackEntry*> count(log, [&heard](TrackEntry*) { ++heard; });
    const int first = sk->state().onComplete.AddListener(count);
    sk->state().onComplete.AddListener(count);  // the same listener twice is heard twice
    sk->SetAnimation(0, "joy", true);
    StepFrames(30);
    EXPECT_EQ(heard, 2);
    sk->state().onComplete.RemoveListener(first);
    StepFrames(30);
    EXPECT_EQ(heard, 3);
    Destroy(log);  // a destroyed owner's listeners fall silent
    StepFrames(30);
    EXPECT_EQ(heard, 3);
}

// SetAnimation queues the start straight away, so it can be dropped before any frame runs. The
// entry itself plays on, and its event at frame 15 is heard as usual.
TEST_F(TracksTest, DroppedNotificationsAreNeverHeard) {
    sk->SetAnimation(0, "joy", false);
    sk->state().ClearNotifications();
    StepFrames(20);
    EXPECT_EQ(log->lines, (Lines{"15 event joy:jump"}));
}

// A request with a name the skeleton data does not have, and the exact warning it must log.
struct UnknownNamesWarnAndChangeNothingCase {
    const char* name;
    std::function<void(SkeletonAnimation*)> call;
    const char* warning;
    friend void PrintTo(const UnknownNamesWarnAndChangeNothingCase& c, std::ostream* os) { *os << c.name; }
};

// Joy's end, talk's start and talk's first event are queued in frame 30 behind the completion that
// switches the skeleton off. They stay queued through the idle frames and come out in frame 41,
// the first one that runs again.
TEST_F(TracksTest, ListenerSwitchingItsSkeletonOffHoldsTheRestUntilItRunsAgain) {
    TrackEntryPtr joy = sk->SetAnimation(0, "joy", false);
    sk->AddAnimation(0, "talk", false, 0);
    joy->onComplete.AddListener({log, [this](TrackEntry*) { sk->SetEnabled(false); }});
    StepFrames(40);
    EXPECT_EQ(log->lines, (Lines{"1 start joy", "15 event joy:jump", "30 complete joy"}));
    sk->SetEnabled(true);
    StepFrames(1);
    EXPECT_EQ(log->lines, (Lines{"1 start joy", "15 event joy:jump", "30 complete joy", "41 end joy", "41 start talk",
                                 "41 event talk:say"}));
}

// Talk's start is already queued when joy's completion destroys the skeleton, so a count of 0
// shows that delivery stops within the same drain.
TEST_F(TracksTest, ListenerDestroyingItsSkeletonEndsDelivery) {
    TrackEntryPtr joy = sk->SetAnimation(0, "joy", false);
    sk->AddAnimation(0, "talk", false, 0);
    int heardAfter = 0;
    // A listener on another object, so it outlives the skeleton's own.
    GameObject* other = GameObject::Create("watcher");
    auto* watcher = other->AddComponent<Testing::NotificationLog>();
    joy->onComplete.AddListener({watcher, [this](TrackEntry*) { Destroy(sk->gameObject()); }});
    // Adds 1 only for talk, so joy's own start does not disturb the count.
    sk->state().onStart.AddListener(
        {watcher, [&heardAfter](TrackEntry* e) { heardAfter += e->animationName() == "talk"; }});
    StepFrames(40);
    EXPECT_EQ(heardAfter, 0);
}

// Runs each request against the same playing state and checks that animation, queue and skin are
// untouched.
TEST_F(TracksTest, UnknownNamesWarnAndChangeNothing) {
    const UnknownNamesWarnAndChangeNothingCase cases[] = {
        {"set_animation", [](SkeletonAnimation* s) { EXPECT_EQ(s->SetAnimation(0, "dance", true), nullptr); },
         "Skeleton \"doctor\": no animation named \"dance\""},
        {"add_animation", [](SkeletonAnimation* s) { EXPECT_EQ(s->AddAnimation(0, "dance", true, 0), nullptr); },
         "Skeleton \"doctor\": no animation named \"dance\""},
        {"duration", [](SkeletonAnimation* s) { EXPECT_EQ(s->GetAnimationDuration("dance"), 0.0f); },
         "Skeleton \"doctor\": no animation named \"dance\""},
        {"skin", [](SkeletonAnimation* s) { EXPECT_FALSE(s->SetSkin("green")); },
         "Skeleton \"doctor\": no skin named \"green\""},
        {"slot", [](SkeletonAnimation* s) { EXPECT_FALSE(s->SetAttachment("cap", "hat")); },
         "Skeleton \"doctor\": no slot named \"cap\""},
        {"attachment", [](SkeletonAnimation* s) { EXPECT_FALSE(s->SetAttachment("hat", "crown")); },
         "Skeleton \"doctor\": no attachment \"crown\" for slot \"hat\""},
        {"bone", [](SkeletonAnimation* s) { EXPECT_EQ(s->FindBone("tail"), nullptr); },
         "Skeleton \"doctor\": no bone named \"tail\""},
    };
    sk->SetAnimation(0, "idle", true);
    sk->SetSkin("red");
    StepFrames(10);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Several cases expect the same text, so an earlier case's warning must not satisfy a
        // later one.
        ClearLogs();
        c.call(sk);
        EXPECT_TRUE(Logged(c.warning));
        StepFrames(1);
        EXPECT_EQ(sk->CurrentAnimationName(0), "idle");
        // A refused AddAnimation must leave nothing queued behind idle.
        EXPECT_EQ(sk->GetCurrent(0)->next(), nullptr);
        EXPECT_EQ(sk->skeleton().FindSlot("shirt")->attachment->regionName, "shirt_red");
    }
}

// The animations are set in the opposite order to creation. Setting one only queues its start on
// that skeleton's own state, so the calls do not decide who is heard first; the order in which the
// skeletons were made does.
TEST_F(TracksTest, SkeletonsAreHeardInTheOrderTheyWereMade) {
    SkeletonAnimation* second = MakeSkeleton("doctor.json", "second");
    Lines order;
    sk->state().onStart.AddListener({log, [&order](TrackEntry*) { order.push_back("first"); }});
    second->state().onStart.AddListener({log, [&order](TrackEntry*) { order.push_back("second"); }});
    second->SetAnimation(0, "joy", false);
    sk->SetAnimation(0, "joy", false);
    StepFrames(1);
    EXPECT_EQ(order, (Lines{"first", "second"}));
}

}  // namespace
}  // namespace Engine
