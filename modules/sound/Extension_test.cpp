#include "modules/sound/Extension.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/audio/AudioSettings.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/RecordingAudioSink.h"
#include "engine/core/Transform.h"
#include "modules/sound/SoundTest.h"

namespace Tovix::Module::Sound {
namespace {

using Testing::Calls;
using Testing::Count;
using Testing::FRAME;

class ExtensionTest : public Testing::SoundTest {
protected:
    // Counts across all channels, so a sound started on the wrong channel, or beside the expected
    // one, shows up in the total.
    static int TotalSounds() {
        int n = 0;
        for (ESoundType channel : SOUND_TYPES) n += static_cast<int>(Sounds(channel).size());
        return n;
    }
    // Bgm and Playing are simply the values an empty record carries, so neither says that music is
    // on. The length tells the two kinds apart: 0 when nothing was started, -1 when a repeat
    // routine has taken the key.
    static void ExpectEmptyRecord(const SourceData& r, float length = 0) {
        EXPECT_EQ(r.key, "");
        EXPECT_EQ(r.eType, ESoundType::Bgm);
        EXPECT_EQ(r.eState, EAudioState::Playing);
        EXPECT_EQ(r.length, length);
        EXPECT_EQ(r.filename, "");
        EXPECT_EQ(r.delay, 0);
    }
};

// What differs between channels for the same row: whether the source loops, whether the record
// names the clip, and whether the record repeats the row's delay. The last flag is about the
// record alone, as the start is delayed on each channel.
struct ChannelCase {
    const char* name;
    ESoundType type;
    const char* objectName;
    bool repeats;
    bool namesFile;
    bool keepsDelay;
    friend void PrintTo(const ChannelCase& c, std::ostream* os) { *os << c.name; }
};

// The 0 in the object names is the number of children the root had before this sound was added.
// The music row has no delay in its record and the UI row has no file name, because the manager
// leaves those fields blank for these channels.
const ChannelCase kChannelCases[] = {
    {"Music", ESoundType::Bgm, "[BGM] 0 : key", true, true, false},
    {"Narration", ESoundType::Narration, "[NARRATION] 0 : key", false, true, true},
    {"Effect", ESoundType::Effect, "[EFFECT] 0 : key", false, true, true},
    {"UI", ESoundType::UI, "[UI] 0 : key", false, false, true},
};

class PlayOnChannel : public ExtensionTest, public ::testing::WithParamInterface<ChannelCase> {};

TEST_P(PlayOnChannel, StartsTheRowOnItsChannelWithItsRecord) {
    const ChannelCase& c = GetParam();
    SoundSource row = Row(c.type, "key", 2.5);
    row.delay = 0.5f;
    row.volume = 0.8f;
    UseTable({row});
    // Channel volumes are read when a sound starts, so they must be set before Play. Here 0.5 for
    // the channel times 0.8 for the row gives the 0.4 checked below.
    Manager()->SetDefaultVolume(0.5f, 0.5f, 0.5f, 0.5f);

    const SourceData r = Sound()->Play("key");
    EXPECT_EQ(r.key, "key");
    EXPECT_EQ(r.eType, c.type);
    EXPECT_EQ(r.eState, EAudioState::Playing);
    EXPECT_FLOAT_EQ(r.length, 2.5f);
    EXPECT_EQ(r.filename, c.namesFile ? "key.clip" : "");
    EXPECT_FLOAT_EQ(r.delay, c.keepsDelay ? 0.5f : 0.0f);

    ASSERT_EQ(TotalSounds(), 1);
    ASSERT_EQ(Sounds(c.type).size(), 1u) << "on the row's own channel";
    SourceObject* sound = Sounds(c.type)[0];
    EXPECT_EQ(sound->gameObject()->name(), c.objectName);
    EXPECT_EQ(sound->sourceData.key, "key");
    Engine::AudioSource* source = SourceOf(sound);
    EXPECT_EQ(source->clip()->name(), "key.clip");
    EXPECT_EQ(source->loop(), c.repeats);
    EXPECT_FLOAT_EQ(source->volume(), 0.4f) << "channel volume x row volume";
    EXPECT_FALSE(source->mute());
    EXPECT_TRUE(Sound()->IsPlaying("key")) << "waiting for its delay counts";

    // Every channel honours the row's delay on the audio clock, music too.
    StepTo(0.5 - FRAME);
    // One frame before the delay is over the clip has not moved. At 1.5 s it has played 1.5 - 0.5
    // = 1.0 s.
    EXPECT_EQ(source->time(), 0.0f);
    StepTo(1.5);
    EXPECT_NEAR(source->time(), 1.0f, 1e-4);
}

TEST_P(PlayOnChannel, EndsByItselfOnlyWhenItDoesNotRepeat) {
    const ChannelCase& c = GetParam();
    UseTable({Row(c.type, "key", 1.0)});
    Calls ended;
    Sound()->Play("key", Count(ended));
    // Ten times the clip's length, so a source that loops has gone round many times and still must
    // not have reported an end.
    StepTo(10.0);
    EXPECT_EQ(ended.count, c.repeats ? 0 : 1);
    EXPECT_EQ(Sound()->IsPlaying("key"), c.repeats);
    if (!c.repeats) {
        EXPECT_DOUBLE_EQ(ended.at, 1.0) << "in the first frame after its end";
    }
}

INSTANTIATE_TEST_SUITE_P(Sound, PlayOnChannel, ::testing::ValuesIn(kChannelCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Three callbacks are handed over and none may run: the first belongs to music that gets replaced,
// the second to a request that starts nothing, the third to music that loops.
TEST_F(ExtensionTest, MusicAlreadyPlayingRunsOnAndOtherMusicReplacesIt) {
    UseTable({Row(ESoundType::Bgm, "bgm_a", 4.0), Row(ESoundType::Bgm, "bgm_b", 4.0)});
    Calls firstEnded, againEnded, otherEnded;
    Sound()->Play("bgm_a", Count(firstEnded));
    const int first = Sounds(ESoundType::Bgm)[0]->GetInstanceID();
    StepTo(1.0);

    // Asking for the music already playing gives the empty record, so a caller can't read the
    // clip's length from it. The same instance ID and a playhead at 1.0 s show that the old sound
    // was kept.
    ExpectEmptyRecord(Sound()->Play("bgm_a", Count(againEnded)));
    ASSERT_EQ(Sounds(ESoundType::Bgm).size(), 1u);
    EXPECT_EQ(Sounds(ESoundType::Bgm)[0]->GetInstanceID(), first) << "not restarted";
    EXPECT_NEAR(SourceOf(Sounds(ESoundType::Bgm)[0])->time(), 1.0f, 1e-4);

    const SourceData b = Sound()->Play("bgm_b", Count(otherEnded));
    EXPECT_EQ(b.key, "bgm_b");
    // No frame has been stepped since the replacement, so this fails if the old music is left for
    // the next update to remove.
    EXPECT_FALSE(Sound()->IsPlaying("bgm_a")) << "removed at once";
    ASSERT_EQ(Sounds(ESoundType::Bgm).size(), 1u);
    EXPECT_EQ(Sounds(ESoundType::Bgm)[0]->sourceData.key, "bgm_b");

    StepTo(20.0);
    EXPECT_EQ(firstEnded.count + againEnded.count + otherEnded.count, 0);
    EXPECT_TRUE(Sound()->IsPlaying("bgm_b"));
}

TEST_F(ExtensionTest, ReplacingMusicLeavesTheOtherChannelsAlone) {
    UseTable({Row(ESoundType::Bgm, "bgm_a", 4.0), Row(ESoundType::Bgm, "bgm_b", 4.0),
              Row(ESoundType::Narration, "narr", 4.0), Row(ESoundType::Effect, "pop", 4.0)});
    Sound()->Play("bgm_a");
    Sound()->Play("narr");
    Sound()->Play("pop");
    Sound()->Play("bgm_b");
    EXPECT_TRUE(Sound()->IsPlaying("narr"));
    EXPECT_TRUE(Sound()->IsPlaying("pop"));
    // The three left are bgm_b, narr and pop; bgm_a has gone.
    EXPECT_EQ(TotalSounds(), 3);
}

// Loop set, interval 0.5 s, delay 1 s, a 1.2 s clip.
class IntervalRepeat : public ExtensionTest {
protected:
    // A pass takes 1.2 s of clip plus 0.5 s of pause, so passes begin 1.7 s apart after the first
    // delay: 1.0, 2.7, 4.4, 6.1 and so on. The times in the tests below follow from this row.
    void SetUp() override {
        ExtensionTest::SetUp();
        SoundSource siren = Row(ESoundType::Effect, "siren", 1.2);
        siren.loop = true;
        siren.interval = 0.5f;
        siren.delay = 1.0f;
        UseTable({siren, Row(ESoundType::Bgm, "bgm", 30.0)});
    }

    // Steps to `until` and notes when each new sound of the key appeared.
    void Watch(double until) {
        // The small margin keeps rounding in the summed frame times from causing one frame too
        // many. Seen IDs and start times are kept between calls, so a test can watch in stages and
        // compare the whole list at the end.
        while (Now() < until - 1e-9) {
            StepFrames(1);
            for (SourceObject* sound : Sounds(ESoundType::Effect)) {
                // The insert succeeds only the first time an ID is met, so a sound that lives for
                // many frames is noted once, in the frame it appeared.
                if (seen.insert(sound->GetInstanceID()).second) starts.push_back(Now());
                EXPECT_FALSE(SourceOf(sound)->loop()) << "each pass is one play";
            }
            maxAtOnce = std::max(maxAtOnce, Sounds(ESoundType::Effect).size());
        }
    }
    static void ExpectStartsNear(const std::vector<double>& starts, const std::vector<double>& expected) {
        // A wrong number of passes leaves the function here, before the loop could read past the
        // end of the shorter list.
        ASSERT_EQ(starts.size(), expected.size());
        // Waits resume on whole frames, so each pass may begin up to one frame late.
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR(starts[i], expected[i], (static_cast<double>(i) + 1) * FRAME + 1e-9) << "pass " << i;
    }

    std::set<int> seen;
    std::vector<double> starts;
    size_t maxAtOnce = 0;
};

// The length of -1 lets a caller tell a repeat that was taken on from a play that failed with 0.
// Watching stops at 6.0 s, just before the fourth pass at 6.1 s, so exactly three starts are
// expected.
TEST_F(IntervalRepeat, ReturnsLengthMinusOneAndReplaysAfterEachPause) {
    Calls ended;
    ExpectEmptyRecord(Sound()->Play("siren", Count(ended)), -1);
    EXPECT_FALSE(Sound()->IsPlaying("siren")) << "nothing sounds during the delay";
    Watch(6.0);
    ExpectStartsNear(starts, {1.0, 2.7, 4.4});
    EXPECT_EQ(maxAtOnce, 1u);
    EXPECT_EQ(ended.count, 0) << "onEnded is dropped for a repeat";
}

// The second call comes at 1.5 s. If it began a routine of its own, that one would play at 1.5 +
// 1.0 = 2.5 s and add a start to the list.
TEST_F(IntervalRepeat, ASecondPlayChangesNothing) {
    Sound()->Play("siren");
    Watch(1.5);
    ExpectEmptyRecord(Sound()->Play("siren"), -1);
    Watch(6.0);
    ExpectStartsNear(starts, {1.0, 2.7, 4.4});
}

TEST_F(IntervalRepeat, StopEndsTheRepetitionAndLetsTheCurrentPassFinish) {
    Sound()->Play("siren");
    Watch(3.0);  // the second pass began at 2.7 s
    Sound()->Stop("siren");
    EXPECT_FALSE(Sound()->HasEffectLoopWithInterval("siren"));
    EXPECT_TRUE(Sound()->IsPlaying("siren")) << "the pass sounding plays on";
    // The second pass runs from 2.7 s to 2.7 + 1.2 = 3.9 s, so one frame before that it must still
    // exist.
    Watch(3.9 - FRAME);
    EXPECT_TRUE(Sound()->IsPlaying("siren"));
    Watch(10.0);
    EXPECT_FALSE(Sound()->IsPlaying("siren"));
    EXPECT_EQ(starts.size(), 2u) << "no pass after the stop";
}

// Stopping sounds and stopping routines are separate. StopAll removes the objects, but the routine
// waits by time and not for its sound, so the next pass still comes at 2.7 s.
TEST_F(IntervalRepeat, StopAllSoundsLeavesTheRoutineRunningAndStopAllLoopsEndsIt) {
    Sound()->Play("bgm");
    Sound()->Play("siren");
    Watch(1.5);
    Manager()->StopAll();
    EXPECT_EQ(TotalSounds(), 0);
    Watch(3.0);
    ExpectStartsNear(starts, {1.0, 2.7});

    Sound()->StopAllEffectLoopWithInterval();
    // Passes at 4.4, 6.1 and 7.8 s would fall into this stretch if the routine were still alive.
    Watch(8.0);
    EXPECT_EQ(starts.size(), 2u);
}

TEST_F(IntervalRepeat, KeepsPollingWhileTheKeyIsMissingFromTheCurrentTable) {
    Sound()->Play("siren");
    Watch(1.5);
    UseTable({Row(ESoundType::Bgm, "bgm", 30.0)});
    Watch(3.0);
    // The play at 2.7 s has already failed and returned length 0, so from then on the wait is the
    // interval alone. The next tries come at 3.2 and 3.7 s, which makes the two errors counted
    // here.
    ClearLogs();
    Watch(4.0);  // 2.2 s: the pass ended, then every 0.5 s a play that finds nothing
    EXPECT_TRUE(Logged("SoundSource is null. 사운드를 찾을 수 없습니다. : siren"));
    EXPECT_EQ(CountLogged(Engine::ELogType::Error), 2);

    SoundSource siren = Row(ESoundType::Effect, "siren", 1.2);
    siren.loop = true;
    siren.interval = 0.5f;
    UseTable({siren});
    // The next try is due at about 4.2 s and finds the row again. The pass after it would come 1.7
    // s later, outside this stretch, so the total is two.
    Watch(5.0);
    EXPECT_EQ(starts.size(), 2u) << "found again at the next poll";
}

// Without an interval the source itself loops and no routine is involved: one object covers 20
// rounds of the 0.5 s clip. Stop therefore removes the sound at once, where an interval repeat
// lets the current pass finish.
TEST_F(ExtensionTest, ALoopingEffectWithoutIntervalLoopsSeamlesslyUntilStopped) {
    SoundSource hum = Row(ESoundType::Effect, "hum", 0.5);
    hum.loop = true;
    UseTable({hum});
    Calls ended;
    const SourceData r = Sound()->Play("hum", Count(ended));
    EXPECT_FLOAT_EQ(r.length, 0.5f);
    EXPECT_TRUE(SourceOf(Sounds(ESoundType::Effect)[0])->loop());
    StepTo(10.0);
    EXPECT_TRUE(Sound()->IsPlaying("hum"));
    EXPECT_EQ(Sounds(ESoundType::Effect).size(), 1u);
    Sound()->Stop("hum");
    EXPECT_FALSE(Sound()->IsPlaying("hum"));
    StepTo(11.0);
    EXPECT_EQ(ended.count, 0);
}

// `asked` is the number of requests, one per frame, and `started` is how many of them should yield
// a sound. A negative `overlap` means no limit.
struct OverlapCase {
    const char* name;
    int overlap;
    int asked;
    int started;
    friend void PrintTo(const OverlapCase& c, std::ostream* os) { *os << c.name; }
};

const OverlapCase kOverlapCases[] = {
    {"LimitOne", 1, 3, 1},
    {"LimitTwo", 2, 3, 2},
    {"LimitAboveAsked", 5, 3, 3},
    {"NoLimit", -1, 6, 6},
};

class OverlapLimit : public ExtensionTest, public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(OverlapLimit, CountsTheSoundsOfTheKeyThatExist) {
    const OverlapCase& c = GetParam();
    SoundSource pop = Row(ESoundType::Effect, "pop", 1.0);
    pop.overlap = c.overlap;
    UseTable({pop, Row(ESoundType::Effect, "other", 1.0)});

    // Requests every frame, as a dragged tool does.
    int started = 0;
    for (int i = 0; i < c.asked; ++i) {
        const SourceData r = Sound()->Play("pop");
        // A started effect names its clip in the record, so an empty file name means the request
        // was refused.
        if (!r.filename.empty()) ++started;
        if (r.filename.empty()) {
            ExpectEmptyRecord(r);
        }
        StepFrames(1);
    }
    EXPECT_EQ(started, c.started);
    EXPECT_EQ(static_cast<int>(Sounds(ESoundType::Effect).size()), c.started);
    // The manager keeps this number beside the objects themselves. Comparing it with both the
    // records and the children shows that the two have not drifted apart.
    EXPECT_EQ(Manager()->EffectOverlapCount("pop"), c.started);
    EXPECT_FALSE(Sound()->Play("other").filename.empty()) << "the limit is per key";

    // Once the first one has ended and gone, there is room again.
    StepTo(1.0 + FRAME);
    EXPECT_FALSE(Sound()->Play("pop").filename.empty());
    Manager()->StopAllEffect();
    // Stopping has to lower the count as well as remove the objects. With a limit of one, a count
    // left behind would refuse the key in the next line.
    EXPECT_EQ(Manager()->EffectOverlapCount("pop"), 0);
    EXPECT_FALSE(Sound()->Play("pop").filename.empty());
}

INSTANTIATE_TEST_SUITE_P(Sound, OverlapLimit, ::testing::ValuesIn(kOverlapCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExtensionTest, AnOverlapOfZeroIsATableErrorAndPlaysNothing) {
    SoundSource pop = Row(ESoundType::Effect, "pop", 1.0);
    pop.overlap = 0;
    UseTable({pop});
    Calls ended;
    // Zero is neither a limit nor the mark for no limit, so the play is refused before an object
    // exists and the callback has nothing to hang on.
    ExpectEmptyRecord(Sound()->Play("pop", Count(ended)));
    EXPECT_TRUE(Logged("allowOverlapPlay : Please enter a value other than zero : 0"));
    EXPECT_EQ(TotalSounds(), 0);
    StepFrames(2);
    EXPECT_EQ(ended.count, 0);
}

TEST_F(ExtensionTest, ADelayedStartLandsOnTheAudioClockSample) {
    // The mixer takes ownership through the unique_ptr, and the plain pointer is kept to read the
    // recording afterwards. It is valid only while the mixer holds this sink.
    auto* out = new Engine::RecordingAudioSink();
    Engine::Mixer::SetSink(std::unique_ptr<Engine::IAudioSink>(out));
    SoundSource tick = Row(ESoundType::Effect, "tick", 0.5);
    // 24000 samples at 48000 per second make 0.5 s. All of them have the same non-zero value, so
    // the first audible frame is exactly the start of the clip.
    tick.clips = {Engine::AudioClip::FromSamples("tick", std::vector<float>(24000, 0.5f), 1, 48000)};
    tick.delay = 0.25f;
    UseTable({tick});
    StepFrames(7);  // a start that is not on a whole second

    const double playedAt = Now();
    Sound()->Play("tick");
    StepTo(playedAt + 1.0);
    // The start is set on the audio clock and not on a frame of the game, so it must be exact to
    // the sample. At a rate of 48000, for example, the delay of 0.25 s is 12000 samples after the
    // call.
    const int64_t expected = std::llround((playedAt + 0.25) * Engine::Mixer::sampleRate());
    EXPECT_EQ(out->FirstAudibleFrame(), expected);
    EXPECT_EQ(out->Left(expected - 1), 0.0f);
    EXPECT_GT(out->Left(expected), 0.0f);
}

TEST_F(ExtensionTest, ADelayedNarrationPlaysFromTheCallAndCallsBackAfterDelayPlusLength) {
    SoundSource narr = Row(ESoundType::Narration, "narr", 3.0);
    narr.delay = 2.0f;
    UseTable({narr});
    Calls ended;
    const SourceData r = Sound()->Play("narr", Count(ended));
    EXPECT_FLOAT_EQ(r.delay, 2.0f);
    EXPECT_TRUE(Sound()->IsPlaying("narr"));
    // The end is due at 2.0 + 3.0 = 5.0 s. A sound still waiting must count as playing all along,
    // or the update would clear it away during the delay.
    StepTo(5.0 - FRAME);
    EXPECT_EQ(ended.count, 0);
    EXPECT_TRUE(Sound()->IsPlaying("narr"));
    StepFrames(1);
    EXPECT_EQ(ended.count, 1);
    EXPECT_DOUBLE_EQ(ended.at, 5.0);
    EXPECT_FALSE(Sound()->IsPlaying("narr"));
}

TEST_F(ExtensionTest, StopRemovesOnlyThatKeyWithoutItsCallback) {
    UseTable({Row(ESoundType::Narration, "a", 2.0), Row(ESoundType::Narration, "b", 2.0),
              Row(ESoundType::UI, "click", 2.0)});
    Calls aEnded, bEnded;
    Sound()->Play("a", Count(aEnded));
    Sound()->Play("a", Count(aEnded));
    Sound()->Play("b", Count(bEnded));
    Sound()->Play("click");
    Sound()->Stop("a");
    EXPECT_FALSE(Sound()->IsPlaying("a")) << "every sound of the key";
    EXPECT_TRUE(Sound()->IsPlaying("b"));
    EXPECT_TRUE(Sound()->IsPlaying("click"));
    // Past the 2 s of both clips, so a callback left over from the stopped sounds would have run
    // by now. Both plays of "a" share one counter, which covers the two at once.
    StepTo(3.0);
    EXPECT_EQ(aEnded.count, 0);
    EXPECT_EQ(bEnded.count, 1);
}

TEST_F(ExtensionTest, AKeyStoppedAndPlayedAgainInOneFramePlays) {
    UseTable({Row(ESoundType::Effect, "pop", 1.0)});
    SoundSource& pop = *Manager()->GetSoundSourceByKey("pop");
    // With room for a single sound, the second Play below succeeds only if Stop has lowered the
    // count within the same frame.
    pop.overlap = 1;
    Sound()->Play("pop");
    StepTo(0.5);
    Sound()->Stop("pop");
    EXPECT_FALSE(Sound()->IsPlaying("pop"));
    EXPECT_FALSE(Sound()->Play("pop").filename.empty()) << "the stopped one no longer counts";
    EXPECT_EQ(Sounds(ESoundType::Effect).size(), 1u);
    EXPECT_EQ(Sounds(ESoundType::Effect)[0]->gameObject()->name(), "[EFFECT] 0 : pop");
    // The first sound would have ended at 1.0 s and the second ends at 1.5 s, so a sound at 1.2 s
    // can only be the second.
    StepTo(1.2);
    EXPECT_TRUE(Sound()->IsPlaying("pop")) << "the new one started at 0.5 s";
}

TEST_F(ExtensionTest, AMissingKeyIsLoggedAndGivesTheEmptyRecord) {
    UseTable({Row(ESoundType::Effect, "pop", 1.0)});
    Calls ended;
    ExpectEmptyRecord(Sound()->Play("nope", Count(ended)));
    EXPECT_TRUE(Logged("사운드 소스를 찾을 수 없습니다. nope"));
    // Exactly one error: the manager writes a different one for a key it can't find, so the
    // request must have ended before reaching it.
    EXPECT_EQ(CountLogged(Engine::ELogType::Error), 1);
    EXPECT_EQ(TotalSounds(), 0);
    EXPECT_FALSE(Sound()->IsPlaying("nope"));

    ClearLogs();
    Sound()->Stop("nope");
    EXPECT_TRUE(Logged("사운드 소스를 찾을 수 없습니다. nope"));
    StepFrames(2);
    EXPECT_EQ(ended.count, 0) << "callers go on at once on the record's length 0";
}

TEST_F(ExtensionTest, WithoutATableEveryKeyIsMissing) {
    Calls ended;
    ExpectEmptyRecord(Sound()->Play("pop", Count(ended)));
    // The same message as for an unknown key, and not the manager's own complaint about a table
    // that was never set.
    EXPECT_TRUE(Logged("사운드 소스를 찾을 수 없습니다. pop"));
    EXPECT_FALSE(Sound()->IsPlaying("pop"));
}

TEST_F(ExtensionTest, ARowWithoutClipsPlaysNothingSilently) {
    SoundSource empty = Row(ESoundType::Narration, "empty", 1.0);
    empty.clips.clear();
    UseTable({empty});
    // A row with no clips is a valid row that makes no sound, so unlike a missing key it leaves
    // nothing in the log.
    ExpectEmptyRecord(Sound()->Play("empty"));
    EXPECT_TRUE(logs().empty());
    EXPECT_EQ(TotalSounds(), 0);
}

TEST_F(ExtensionTest, EachPlayPicksOneOfTheRowsClips) {
    SoundSource hit = Row(ESoundType::Effect, "hit", 1.0);
    hit.clips = {Clip("hit1", 0.5), Clip("hit2", 0.75), Clip("hit3", 1.0)};
    UseTable({hit});
    std::set<std::string> names;
    // With even odds, the chance that 60 draws miss one of the three clips is below one in ten
    // billion. The clips differ in length, which ties the length in the record to the clip it
    // names.
    for (int i = 0; i < 60; ++i) {
        const SourceData r = Sound()->Play("hit");
        names.insert(r.filename);
        EXPECT_FLOAT_EQ(r.length, r.filename == "hit1" ? 0.5f : r.filename == "hit2" ? 0.75f : 1.0f);
    }
    EXPECT_EQ(names, (std::set<std::string>{"hit1", "hit2", "hit3"}));
}

}  // namespace
}  // namespace Tovix::Module::Sound
