/*
 * Drives a source through plays, pauses, seeks, loops, scene switches and destruction on a stepped
 * clock, and checks that its state follows that clock. The fixture installs the audio hook and
 * types and owns a three-second clip; a test then builds a source, starts it, steps frames and
 * asks isPlaying, time or the mixer's voice count. StepTo takes absolute clock seconds while plays
 * are scheduled from the current reading, so the expected times rest on a clock that starts at 0.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSettings.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/RecordingAudioSink.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/testing/EngineTest.h"

namespace Engine {
namespace {

// 60 frames per second: frame n of the virtual clock is at n / 60 s.
constexpr int FPS = 60;

class AudioSourceTest : public Testing::EngineTest {
protected:
    // The install guard is a static flag, so calling it for each test adds the hook only once; the
    // type registration has no such guard and runs each time.
    void SetUp() override {
        EngineTest::SetUp();
        InstallAudio();
        RegisterAudioTypes(TypeRegistry::Instance());
        threeSeconds = AudioClip::Generated("three", 3.0);
    }

    // The clip is given after the component is added, so playOnAwake, which is on by default,
    // finds no clip when the source is enabled and each test picks its own moment to play.
    AudioSource* NewSource(AudioClip* clip, const std::string& name = "sound") {
        auto* source = GameObject::Create(name)->AddComponent<AudioSource>();
        source->SetClip(clip);
        return source;
    }

    // Steps to the frame whose clock reads `seconds` (a whole number of frames).
    void StepTo(double seconds) {
        while (AudioSettings::dspTime() < seconds - 1e-9) StepFrames(1);
    }

    std::unique_ptr<AudioClip> threeSeconds;
};

// EndDsp gives 2 + 3 / 1 = 5 s. isPlaying compares the clock with that end and not with the start,
// so the two seconds of waiting count as playing, while time() holds at the start position until
// the clock passes 2 s.
TEST_F(AudioSourceTest, ScheduledWithADelayIsPlayingFromSchedulingAndEndsAtStartPlusLength) {
    AudioSource* source = NewSource(threeSeconds.get());
    source->PlayScheduled(AudioSettings::dspTime() + 2.0);
    EXPECT_TRUE(source->isPlaying()) << "playing from the call, before its start";
    EXPECT_EQ(source->time(), 0.0f);

    StepTo(1.0);
    EXPECT_TRUE(source->isPlaying());
    StepTo(3.5);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 1.5f);
    StepTo(5.0 - 1.0 / FPS);  // the last frame before 5 s
    EXPECT_TRUE(source->isPlaying());
    StepFrames(1);
    // HasEnded compares with >=, so the clock has to read exactly 5.0 here; a reading a rounding
    // error below would leave the source playing for one more frame.
    EXPECT_EQ(AudioSettings::dspTime(), 5.0);
    EXPECT_FALSE(source->isPlaying()) << "ended at 2 s + 3 s";
    EXPECT_EQ(source->time(), 0.0f);
}

struct SilentCase {
    const char* name;
    std::function<void(AudioSource&)> before;  // applied before the play
    std::function<void(AudioSource&)> during;  // applied at 1 s
    friend void PrintTo(const SilentCase& c, std::ostream* os) { *os << c.name; }
};

// Neither mute nor volume enters the end calculation, so each row must give the same 5 s end as an
// audible source. The last row goes through the clamp in SetVolume, -3 to 0.
const SilentCase kSilentCases[] = {
    {"Muted", [](AudioSource& s) { s.SetMute(true); }, [](AudioSource&) {}},
    {"VolumeZero", [](AudioSource& s) { s.SetVolume(0.0f); }, [](AudioSource&) {}},
    {"MutedWhilePlaying", [](AudioSource&) {}, [](AudioSource& s) { s.SetMute(true); }},
    {"TurnedDownWhilePlaying", [](AudioSource&) {}, [](AudioSource& s) { s.SetVolume(0.0f); }},
    {"NegativeVolumeClampsToZero", [](AudioSource& s) { s.SetVolume(-3.0f); }, [](AudioSource&) {}},
};

class SilentSources : public AudioSourceTest, public ::testing::WithParamInterface<SilentCase> {};

TEST_P(SilentSources, StillPlayFromSchedulingToTheirEnd) {
    AudioSource* source = NewSource(threeSeconds.get());
    GetParam().before(*source);
    source->PlayScheduled(AudioSettings::dspTime() + 2.0);
    StepTo(1.0);
    // At 1 s the source still waits for its start at 2 s, so the "while playing" rows change it
    // during the delay, when isPlaying is already true.
    GetParam().during(*source);
    EXPECT_TRUE(source->isPlaying());
    StepTo(5.0 - 1.0 / FPS);
    EXPECT_TRUE(source->isPlaying());
    StepFrames(1);
    EXPECT_FALSE(source->isPlaying());
}

INSTANTIATE_TEST_SUITE_P(Audio, SilentSources, ::testing::ValuesIn(kSilentCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct PauseCase {
    const char* name;
    double pauseAt;
    double unpauseAt;
    float timeWhilePaused;
    double endsAt;
    friend void PrintTo(const PauseCase& c, std::ostream* os) { *os << c.name; }
};

// Scheduled at 0 s with a delay of 2 s; the clip lasts 3 s.
const PauseCase kPauseCases[] = {
    // One second of the delay was left: the start moves to 5 s, the end to 8 s.
    {"BeforeTheStartKeepsTheRemainingDelay", 1.0, 4.0, 0.0f, 8.0},
    // One second of the clip had played; two remain after the unpause at 6 s.
    {"WhilePlayingKeepsThePosition", 3.0, 6.0, 1.0f, 8.0},
    {"AtTheStartInstant", 2.0, 2.5, 0.0f, 5.5},
};

class PausedSources : public AudioSourceTest, public ::testing::WithParamInterface<PauseCase> {};

// Pause stores the delay left or the clip position, and UnPause sets a new start from them. In the
// last row the pause falls on the start itself: `now < _startDsp` is false, so no delay and
// position 0 are kept, and 2.5 + 3 gives the end at 5.5 s.
TEST_P(PausedSources, AreNotPlayingWhilePausedAndResumeWhereTheyWere) {
    const PauseCase& c = GetParam();
    AudioSource* source = NewSource(threeSeconds.get());
    source->PlayScheduled(AudioSettings::dspTime() + 2.0);
    StepTo(c.pauseAt);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    StepTo(c.unpauseAt);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), c.timeWhilePaused);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    StepTo(c.endsAt - 1.0 / FPS);
    EXPECT_TRUE(source->isPlaying());
    StepFrames(1);
    EXPECT_FALSE(source->isPlaying());
}

INSTANTIATE_TEST_SUITE_P(Audio, PausedSources, ::testing::ValuesIn(kPauseCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioSourceTest, PauseAndUnpauseOfAStoppedOrEndedSourceChangeNothing) {
    AudioSource* source = NewSource(threeSeconds.get());
    source->Pause();
    source->UnPause();
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    StepTo(3.0);
    source->Pause();  // it ended at 3 s
    source->UnPause();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, ALoopingSourceNeverEndsAndEndsItsPassWhenLoopingStops) {
    AudioSource* source = NewSource(threeSeconds.get());
    source->SetLoop(true);
    source->Play();
    StepTo(60.0);
    EXPECT_TRUE(source->isPlaying());
    StepTo(61.5);
    EXPECT_FLOAT_EQ(source->time(), 1.5f) << "61.5 s is 1.5 s into the 21st pass";
    // SetLoop rebases while `_loop` is still true, so the position wraps: 61.5 mod 3 = 1.5 s,
    // leaving 1.5 s and an end at 63 s. With the flag cleared first, the unwrapped 61.5 would be
    // cut to the clip's 3 s and the sound would end at once.
    source->SetLoop(false);
    StepTo(63.0 - 1.0 / FPS);
    EXPECT_TRUE(source->isPlaying());
    StepFrames(1);
    EXPECT_FALSE(source->isPlaying()) << "the pass that was running finishes, no more";
}

TEST_F(AudioSourceTest, LoopingAfterTheEndDoesNotBringASoundBack) {
    AudioSource* source = NewSource(threeSeconds.get());
    source->Play();
    StepTo(4.0);
    // The end passed at 3 s, so SetLoop stops the source before setting the flag; otherwise a
    // looping source's infinite end would make it play again.
    source->SetLoop(true);
    EXPECT_FALSE(source->isPlaying());
}

// SetPitch first moves the anchor to 1 s at position 1, so the end is 1 + 2 / 2 = 2 s. Without
// that, the new speed would count from the start and give 0 + 3 / 2 = 1.5 s.
TEST_F(AudioSourceTest, PitchChangesTheRemainingTimeFromTheMomentItIsSet) {
    AudioSource* source = NewSource(threeSeconds.get());
    source->Play();
    StepTo(1.0);
    source->SetPitch(2.0f);  // two seconds of clip left, played in one
    StepTo(2.0 - 1.0 / FPS);
    EXPECT_TRUE(source->isPlaying());
    StepFrames(1);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, ADestroyedObjectsSourceStopsAtOnce) {
    AudioSource* source = NewSource(threeSeconds.get());
    Ref<AudioSource> handle = source;
    source->Play();
    StepTo(1.0);
    ASSERT_EQ(Mixer::voiceCount(), 1);
    // Destroying the object ends in Stop, which takes the source out of the mixer at once rather
    // than at the next frame.
    Destroy(source->gameObject());
    EXPECT_FALSE(handle);
    EXPECT_FALSE(source->isPlaying()) << "memory is still there this frame, the sound is not";
    EXPECT_EQ(Mixer::voiceCount(), 0);
    StepFrames(1);
    EXPECT_EQ(Mixer::voiceCount(), 0);
}

TEST_F(AudioSourceTest, ASourceOnAnInactiveObjectIsSilentAndNotPlaying) {
    AudioSource* source = NewSource(threeSeconds.get());
    source->playOnAwake = false;
    source->Play();
    StepTo(1.0);
    source->gameObject()->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(Mixer::voiceCount(), 0);

    source->Play();
    EXPECT_TRUE(Logged("Can not play a disabled audio source"));
    EXPECT_FALSE(source->isPlaying());

    source->gameObject()->SetActive(true);
    EXPECT_FALSE(source->isPlaying()) << "a sound stopped by deactivation does not resume";
    // The flag is read in OnEnable alone, so it takes another switch off and on to act.
    source->playOnAwake = true;
    source->gameObject()->SetActive(false);
    source->gameObject()->SetActive(true);
    EXPECT_TRUE(source->isPlaying()) << "unless it plays on activation: then from the start";
    EXPECT_EQ(source->time(), 0.0f);

    source->SetEnabled(false);
    source->PlayScheduled(AudioSettings::dspTime() + 1.0);
    EXPECT_FALSE(source->isPlaying()) << "a disabled source refuses too";
}

TEST_F(AudioSourceTest, AnAudioSourceAddedToAnObjectThatWasNeverActiveRefusesToPlay) {
    GameObject* go = GameObject::Create("hidden");
    go->SetActive(false);
    auto* source = go->AddComponent<AudioSource>();
    source->SetClip(threeSeconds.get());
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(Logged("Can not play a disabled audio source"));
}

TEST_F(AudioSourceTest, SourcesOnSurvivingObjectsPlayOnAcrossASceneSwitch) {
    SceneManager::RegisterScene("A", [] {});
    SceneManager::RegisterScene("B", [] {});
    ASSERT_TRUE(SceneManager::LoadSceneNow("A"));
    AudioSource* kept = NewSource(threeSeconds.get(), "kept");
    DontDestroyOnLoad(kept->gameObject());
    Ref<AudioSource> left = NewSource(threeSeconds.get(), "left");
    kept->Play();
    left->Play();
    StepTo(1.0);
    SceneManager::LoadScene("B");
    StepFrames(1);
    EXPECT_FALSE(left);
    EXPECT_TRUE(kept->isPlaying());
    EXPECT_EQ(Mixer::voiceCount(), 1);
    // The clip belongs to the fixture and not to a scene, and the switch leaves the timeline
    // alone: started at 0 s, the source still ends at 3 s.
    StepTo(3.0);
    EXPECT_FALSE(kept->isPlaying());
}

TEST_F(AudioSourceTest, ChangingTheClipStopsAndTheClipGoingAwaySilencesTheSource) {
    AudioSource* source = NewSource(threeSeconds.get());
    source->Play();
    auto other = AudioClip::Generated("other", 1.0);
    source->SetClip(other.get());
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    // Nothing calls Stop here: isPlaying turns false because the Ref is empty, and the voice stays
    // attached until the mixer's next pass drops it.
    other.reset();
    EXPECT_EQ(source->clip(), nullptr);
    EXPECT_FALSE(source->isPlaying());
    StepFrames(1);  // the mixer lets go of it
    EXPECT_EQ(Mixer::voiceCount(), 0);
}

TEST_F(AudioSourceTest, TimeSetBeforePlayIsWhereThePlayStarts) {
    AudioSource* source = NewSource(threeSeconds.get());
    // While stopped this only sets the cue position. Play takes it as its start, leaving 3 - 2 = 1
    // s, and clears it, so the second play begins at 0.
    source->SetTime(2.0f);
    EXPECT_FLOAT_EQ(source->time(), 2.0f);
    source->Play();
    StepTo(1.0 - 1.0 / FPS);
    EXPECT_TRUE(source->isPlaying());
    StepFrames(1);
    EXPECT_FALSE(source->isPlaying()) << "one second was left from 2 s";
    source->Play();
    EXPECT_EQ(source->time(), 0.0f) << "the next play starts from the beginning again";
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsASceneSourceWithTheFieldsTheSceneGave) {
    const TypeInfo* type = TypeRegistry::Instance().Find("AudioSource");
    ASSERT_NE(type, nullptr);
    ASSERT_TRUE(type->create);
    GameObject* go = GameObject::Create("music");
    // Inactive first: on an active object OnEnable would run before the clip is written, and
    // playOnAwake would find nothing to play.
    go->SetActive(false);
    auto* source = static_cast<AudioSource*>(go->AttachComponent(type->create()));
    // As the scene loader does: fields first, then the object becomes active.
    *static_cast<Ref<AudioClip>*>(type->FindField("clip")->address(*source)) = threeSeconds.get();
    *static_cast<float*>(type->FindField("volume")->address(*source)) = 0.5f;
    *static_cast<bool*>(type->FindField("loop")->address(*source)) = true;
    for (const char* field : {"pitch", "mute", "playOnAwake"}) {
        EXPECT_NE(type->FindField(field), nullptr) << field;
    }
    go->SetActive(true);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(source->loop());
    EXPECT_EQ(source->volume(), 0.5f);
}

struct SceneFieldCase {
    const char* name;
    float volume, pitch;          // as the scene file gave them
    float heldVolume, heldPitch;  // as the source plays them
    friend void PrintTo(const SceneFieldCase& c, std::ostream* os) { *os << c.name; }
};

// Finite values are clamped, 7 to 3 and -1 to 0; NaN cannot be clamped and takes the setter's
// fallback instead, volume 0 and pitch 1.
const SceneFieldCase kSceneFieldCases[] = {
    {"InRangeStayAsTheyAre", 0.25f, 1.5f, 0.25f, 1.5f},
    {"NegativePitchStandsStill", 1.0f, -1.0f, 1.0f, 0.0f},
    {"PitchPastTheTopIsTheTop", 1.0f, 7.0f, 1.0f, 3.0f},
    {"NotANumberFallsBack", std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN(), 0.0f,
     1.0f},
    {"LoudIsFullVolume", 4.0f, 1.0f, 1.0f, 1.0f},
};

class SceneFields : public AudioSourceTest, public ::testing::WithParamInterface<SceneFieldCase> {};

TEST_P(SceneFields, AreHeldToWhatTheSettersAllowAndMixWithinTheClip) {
    const SceneFieldCase& c = GetParam();
    auto sink = std::make_unique<RecordingAudioSink>();
    RecordingAudioSink* out = sink.get();
    // The mixer takes ownership of the sink, so `out` is kept to read what was recorded and is
    // valid only while the mixer holds it.
    Mixer::SetSink(std::move(sink));
    const TypeInfo* type = TypeRegistry::Instance().Find("AudioSource");
    ASSERT_NE(type, nullptr);
    GameObject* go = GameObject::Create("music");
    go->SetActive(false);
    auto* source = static_cast<AudioSource*>(go->AttachComponent(type->create()));
    // 4800 mono samples at 48000 Hz last 0.1 s, each at 0.5; at volume 1 or less the mix cannot
    // exceed that unless it reads outside the clip.
    auto clip = AudioClip::FromSamples("tone", std::vector<float>(4800, 0.5f), 1, 48000);
    *static_cast<Ref<AudioClip>*>(type->FindField("clip")->address(*source)) = clip.get();
    *static_cast<float*>(type->FindField("volume")->address(*source)) = c.volume;
    *static_cast<float*>(type->FindField("pitch")->address(*source)) = c.pitch;
    go->SetActive(true);
    EXPECT_EQ(source->volume(), c.heldVolume);
    EXPECT_EQ(source->pitch(), c.heldPitch);
    // A tenth of a second of clip, mixed for half a second: the stream never reads past it.
    StepFrames(FPS / 2);
    EXPECT_LE(out->Peak(0, out->endFrame()), 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Audio, SceneFields, ::testing::ValuesIn(kSceneFieldCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Engine
