/*
 * Plays clips through real sources, advances the audio clock in whole game frames and compares the
 * resulting stream with sample values worked out by hand. MixerTest supplies the helpers: a
 * recorder is put in as the sink first, then sources are started, then the clock is stepped, and
 * only then is the recording read. Tests that need a call from inside a game frame queue it with
 * InFrame before stepping. Parameter tables cover start times, ways of cutting a sound and clipper
 * inputs. The last test swaps the recorder for a hand-drained queue to check the silence padding.
 */
#include "engine/audio/Mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSettings.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioSink.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/testing/EngineTest.h"

namespace Engine {
namespace {

// Has to agree with the length of one StepFrames step, since the expected numbers build on it:
// 48000 / 60 = 800 stream frames per step. That is below the mixer's 1024-frame block, so one step
// is one Render pass and a gain glide lasts exactly 800 frames.
constexpr int FPS = 60;

class MixerTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        InstallAudio();
    }

    // Records the stream from now on, at `rate`.
    RecordingAudioSink* Record(int rate = Mixer::DEFAULT_SAMPLE_RATE) {
        AudioSettings::SetOutputSampleRate(rate);
        auto* sink = new RecordingAudioSink();
        // The mixer takes ownership here, so the raw pointer that is returned stays valid only
        // until the sink is replaced or the mixer is reset.
        Mixer::SetSink(std::unique_ptr<IAudioSink>(sink));
        return sink;
    }

    // A clip holding one value in every sample: the first sound in the stream is its start.
    AudioClip* Constant(float value, double seconds, int rate = 48000, int channels = 1) {
        // Rounded rather than truncated, so a product that lands just under a whole number does
        // not lose a frame.
        const auto frames = static_cast<size_t>(std::llround(seconds * rate));
        clips.push_back(AudioClip::FromSamples("dc", std::vector<float>(frames * channels, value), channels, rate));
        // The pointer survives later growth of the vector, because only the unique_ptr moves, not
        // the clip.
        return clips.back().get();
    }

    AudioSource* Source(AudioClip* clip) {
        auto* source = GameObject::Create("sound")->AddComponent<AudioSource>();
        source->SetClip(clip);
        return source;
    }

    // Advances in whole frames, so the clock stops at the first frame boundary at or after the
    // given time. The small tolerance keeps rounding error in the clock from adding one step too
    // many.
    void StepTo(double seconds) {
        while (AudioSettings::dspTime() < seconds - 1e-9) StepFrames(1);
    }

    // Runs `action` from a per-frame step in frame `frame`, where game code makes its sound calls.
    void InFrame(int frame, std::function<void()> action) {
        // The frame must still lie ahead when this is called, because the action runs only on an
        // exact match of the frame count.
        auto* caller = GameObject::Create("caller")->AddComponent<FrameCaller>();
        caller->frame = frame;
        caller->action = std::move(action);
    }

    // Owns the clips for the length of the test, while sources are given plain pointers.
    std::vector<std::unique_ptr<AudioClip>> clips;

private:
    class FrameCaller : public Behaviour {
    public:
        int frame = 0;
        std::function<void()> action;
        void Update() override {
            if (Time::frameCount() == frame) action();
        }
    };
};

struct StartCase {
    const char* name;
    int mixRate;
    int clipRate;
    int scheduledAtFrame;  // the frame in which PlayScheduled is called
    double delay;
    // Counted in frames of the mix rate, not the clip rate: 2.0 s is 96000 at 48000 Hz but 88200
    // at 44100 Hz. The start is rounded to the nearest frame, so 1.23433 s * 48000 = 59247.84
    // gives 59248.
    int64_t firstSoundingFrame;
    friend void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }
};

const StartCase kStartCases[] = {
    {"DelayTwoSecondsAt48k", 48000, 48000, 0, 2.0, 96000},
    {"DelayTwoSecondsAt44k1", 44100, 48000, 0, 2.0, 88200},
    {"EightKiloHertzClipUpsampled", 48000, 8000, 0, 2.0, 96000},
    // 0.5 s + 0.73433 s = 1.23433 s: between two frames, and nearer the later of two samples.
    {"OffTheFrameGrid", 48000, 48000, 30, 0.73433, 59248},
    {"PlayNowStartsAtTheFramesClockSample", 48000, 22050, 45, 0.0, 36000},
};

class ScheduledStarts : public MixerTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(ScheduledStarts, SoundFromTheirClockSampleToStartPlusLength) {
    const StartCase& c = GetParam();
    RecordingAudioSink* out = Record(c.mixRate);
    AudioSource* source = Source(Constant(0.5f, 3.0, c.clipRate));
    const double start = static_cast<double>(c.scheduledAtFrame) / FPS + c.delay;
    // Frame 0 is handled by a direct call before the first step; later frames go through InFrame
    // so the call comes from within Update.
    if (c.scheduledAtFrame == 0) {
        source->PlayScheduled(start);
    } else {
        InFrame(c.scheduledAtFrame, [source, start] { source->PlayScheduled(start); });
    }
    // The extra 0.1 s records some stream past the clip's end, so the silence check has frames to
    // look at.
    StepTo(start + 3.0 + 0.1);

    const int64_t end = c.firstSoundingFrame + 3 * c.mixRate;
    EXPECT_EQ(out->FirstAudibleFrame(), c.firstSoundingFrame);
    // Exact equality holds because a voice with no known earlier gain starts at its target gain,
    // and clip position 0 has no fractional part to interpolate.
    EXPECT_EQ(out->Left(c.firstSoundingFrame), 0.5f) << "the first sample is the clip's first, not a ramp";
    EXPECT_EQ(out->Right(c.firstSoundingFrame), 0.5f);
    // Only non-zero is required, because an upsampled clip fades towards silence after its last
    // stored sample. With the 8000 Hz clip the final frame sits 5/6 of the way there, at about
    // 0.083.
    EXPECT_NE(out->Left(end - 1), 0.0f);
    EXPECT_EQ(out->Peak(end, out->endFrame()), 0.0f) << "silent from start + length on";
}

INSTANTIATE_TEST_SUITE_P(Mixer, ScheduledStarts, ::testing::ValuesIn(kStartCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct CutCase {
    const char* name;
    std::function<void(AudioSource&)> cut;
    // First frame that must be fully silent; the frame before it must still sound. For the mute
    // this is 72000 + 800, and frame 72799 still carries 1/800 of the gain.
    int64_t silentFrom;  // the cut comes at 1.5 s: clock frame 72000
    friend void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }
};

const CutCase kCutCases[] = {
    {"Stop", [](AudioSource& s) { s.Stop(); }, 72000},
    {"Pause", [](AudioSource& s) { s.Pause(); }, 72000},
    {"DestroyTheObject", [](AudioSource& s) { Destroy(s.gameObject()); }, 72000},
    {"DeactivateTheObject", [](AudioSource& s) { s.gameObject()->SetActive(false); }, 72000},
    // A mute glides to silence over the one pass that follows it.
    {"Mute", [](AudioSource& s) { s.SetMute(true); }, 72800},
};

class Cuts : public MixerTest, public ::testing::WithParamInterface<CutCase> {};

TEST_P(Cuts, SilenceTheStreamFromTheFramesClockSample) {
    RecordingAudioSink* out = Record();
    AudioSource* source = Source(Constant(0.5f, 3.0));
    source->Play();
    // Frame 90 has already been rendered up to clock frame 72000 when Update runs, so the cut
    // first shows in the next pass, which begins at exactly that frame.
    InFrame(90, [source] { GetParam().cut(*source); });  // at 1.5 s
    StepTo(2.5);
    EXPECT_EQ(out->Left(71999), 0.5f);
    EXPECT_NE(out->Left(GetParam().silentFrom - 1), 0.0f);
    EXPECT_EQ(out->Peak(GetParam().silentFrom, out->endFrame()), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Mixer, Cuts, ::testing::ValuesIn(kCutCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MixerTest, AnUnpausedSourceGoesOnFromTheSampleWhereItPaused) {
    RecordingAudioSink* out = Record();
    std::vector<float> ramp(48000);
    // Each sample names its own index, and dividing by a power of two keeps it exact in a float.
    // The largest value, 47999 / 65536, is about 0.732, under the clipper's knee, so the stream
    // can be compared with equality.
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i) / 65536.0f;
    clips.push_back(AudioClip::FromSamples("ramp", ramp, 1, 48000));
    AudioSource* source = Source(clips.back().get());
    source->Play();
    StepTo(0.25);
    source->Pause();
    StepTo(0.5);
    source->UnPause();
    StepTo(0.75);
    EXPECT_EQ(out->Left(11999), 11999 / 65536.0f);
    EXPECT_EQ(out->Peak(12000, 24000), 0.0f);
    EXPECT_EQ(out->Left(24000), 12000 / 65536.0f) << "clip frame 12000 comes next, at the unpause";
}

TEST_F(MixerTest, LoudSourcesTogetherSquashButNeverWrap) {
    RecordingAudioSink* out = Record();
    // Sixteen full-scale square waves in phase: a sum of +-16 before the clipper.
    std::vector<float> square(4800);
    // The sign flips every 24 samples, which makes a 1000 Hz wave at this rate.
    for (size_t i = 0; i < square.size(); ++i) square[i] = (i / 24) % 2 ? -1.0f : 1.0f;
    clips.push_back(AudioClip::FromSamples("square", square, 1, 48000));
    for (int i = 0; i < 16; ++i) Source(clips.back().get())->Play();
    StepTo(0.1);
    // Six steps of 800 frames; checked first because the loop below indexes both buffers up to
    // this length.
    ASSERT_EQ(out->frameCount(), 4800);
    std::vector<int16_t> pcm(out->samples().size());
    Mixer::ToInt16(out->samples().data(), pcm.data(), pcm.size());
    for (int64_t f = 0; f < 4800; ++f) {
        const float expectedSign = square[static_cast<size_t>(f)];
        ASSERT_LE(std::fabs(out->Left(f)), 1.0f) << "frame " << f;
        ASSERT_GT(out->Left(f) * expectedSign, 0.9f) << "frame " << f;
        // The recording is interleaved stereo, so the left sample of frame f is at 2 * f.
        ASSERT_GT(pcm[static_cast<size_t>(2 * f)] * expectedSign, 29000)
            << "frame " << f << ": no wrap to the other sign";
    }
}

TEST_F(MixerTest, QuietSourcesSumExactlyBelowTheKnee) {
    RecordingAudioSink* out = Record();
    Source(Constant(0.25f, 1.0))->Play();
    Source(Constant(0.125f, 1.0))->Play();
    AudioSource* half = Source(Constant(0.5f, 1.0));
    // Set before Play, so the voice starts at this gain instead of gliding to it. The sum is 0.25
    // + 0.125 + 0.5 * 0.5 = 0.625, under the 0.75 knee and exact in binary.
    half->SetVolume(0.5f);
    half->Play();
    StepTo(0.5);
    EXPECT_EQ(out->Left(1000), 0.625f);
    EXPECT_EQ(out->Right(23999), 0.625f);
}

struct ClipCase {
    const char* name;
    float in;
    float out;  // NaN: only the general rules below apply
    friend void PrintTo(const ClipCase& c, std::ostream* os) { *os << c.name; }
};

// NaN compares unequal even to itself, so the test detects this marker with isnan.
const float NOT_GIVEN = std::numeric_limits<float>::quiet_NaN();

const ClipCase kSoftClipCases[] = {
    {"Zero", 0.0f, 0.0f},
    {"QuietPassesUnchanged", 0.5f, 0.5f},
    {"AtTheKnee", Mixer::SOFT_CLIP_KNEE, Mixer::SOFT_CLIP_KNEE},
    {"NegativeBelowTheKnee", -0.7f, -0.7f},
    {"FullScaleIsBentDown", 1.0f, NOT_GIVEN},
    {"TwiceFullScale", 2.0f, NOT_GIVEN},
    {"SixteenSources", 16.0f, NOT_GIVEN},
    {"Huge", 1e30f, 1.0f},
    {"Infinity", std::numeric_limits<float>::infinity(), 1.0f},
    {"MinusInfinity", -std::numeric_limits<float>::infinity(), -1.0f},
    {"NotANumberIsSilence", std::numeric_limits<float>::quiet_NaN(), 0.0f},
};

// Uses no engine fixture, since the clipper is a pure function of its input.
class SoftClip : public ::testing::TestWithParam<ClipCase> {};

TEST_P(SoftClip, StaysWithinFullScaleKeepsTheSignAndRisesWithTheInput) {
    const ClipCase& c = GetParam();
    const float y = Mixer::SoftClip(c.in);
    if (!std::isnan(c.out)) {
        EXPECT_EQ(y, c.out);
    }
    EXPECT_LE(std::fabs(y), 1.0f);
    // Zero and NaN are left out, as neither has a meaningful sign to keep.
    if (!std::isnan(c.in) && c.in != 0.0f) {
        EXPECT_EQ(std::signbit(y), std::signbit(c.in));
        // Multiplying by the sign compares magnitudes for negative inputs too. Equality is allowed
        // because large inputs saturate: 16 and 15.84 both come out as 1.
        EXPECT_LE(Mixer::SoftClip(c.in * 0.99f) * (c.in > 0 ? 1 : -1), y * (c.in > 0 ? 1 : -1)) << "monotonic";
    }
    // An input of 1.0, for example, becomes 0.75 + 0.25 * tanh(1), about 0.94. At the knee itself
    // input and output are equal, hence the strict comparison.
    if (std::fabs(c.in) > Mixer::SOFT_CLIP_KNEE && std::isfinite(c.in)) {
        EXPECT_LT(std::fabs(y), std::fabs(c.in)) << "squashed above the knee";
    }
}

INSTANTIATE_TEST_SUITE_P(Mixer, SoftClip, ::testing::ValuesIn(kSoftClipCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MixerConversion, ToInt16ClampsInsteadOfWrapping) {
    const float in[] = {1.0f, -1.0f, 1.5f, -7.0f, 0.5f, std::numeric_limits<float>::quiet_NaN()};
    int16_t out[6] = {};
    Mixer::ToInt16(in, out, 6);
    EXPECT_EQ(out[0], 32767);
    // Scaling is by 32767 on both sides, so -32768 is never produced.
    EXPECT_EQ(out[1], -32767);
    EXPECT_EQ(out[2], 32767);
    EXPECT_EQ(out[3], -32767);
    // 0.5 * 32767 is 16383.5, and lrint in its default mode rounds a half to the even neighbour.
    EXPECT_EQ(out[4], 16384);
    EXPECT_EQ(out[5], 0);
}

TEST_F(MixerTest, MonoGoesToBothSidesAndStereoKeepsItsSides) {
    RecordingAudioSink* out = Record();
    Source(Constant(0.25f, 1.0, 48000, 1))->Play();
    // Two stereo frames, each 0.125 left and -0.5 right; looping stretches them over the test.
    // With the mono 0.25 added to both sides, left is 0.375 and right is -0.25.
    clips.push_back(AudioClip::FromSamples("wide", {0.125f, -0.5f, 0.125f, -0.5f}, 2, 48000));
    AudioSource* wide = Source(clips.back().get());
    wide->SetLoop(true);
    wide->Play();
    StepTo(0.1);
    EXPECT_EQ(out->Left(100), 0.375f);
    EXPECT_EQ(out->Right(100), -0.25f);
}

TEST_F(MixerTest, ALoopWrapsToItsFirstSampleWithoutAGap) {
    RecordingAudioSink* out = Record();
    std::vector<float> ramp(100);
    // Starts at 0.005 rather than 0, so a silent gap at the wrap could not pass for a sample, and
    // peaks at 0.5, below the knee.
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = 0.005f * static_cast<float>(i + 1);
    clips.push_back(AudioClip::FromSamples("ramp", ramp, 1, 48000));
    AudioSource* source = Source(clips.back().get());
    source->SetLoop(true);
    source->Play();
    StepTo(1.0);
    for (int64_t f : {0, 99, 100, 199, 47999}) EXPECT_EQ(out->Left(f), ramp[static_cast<size_t>(f % 100)]) << f;
}

TEST_F(MixerTest, AClipThatRepeatsItsDataSoundsOverItsWholeLength) {
    RecordingAudioSink* out = Record();
    // Ten seconds of music hold a few seconds of tune, played again and again until the end.
    clips.push_back(AudioClip::Generated("bgm", 10.0, EGeneratedTone::Tune));
    const AudioClip& tune = *clips.back();
    ASSERT_TRUE(tune.repeatsData());
    ASSERT_LT(tune.dataFrames(), tune.samples() / 2);
    Source(clips.back().get())->Play();
    StepTo(10.5);
    // Converts the length of the stored data from clip frames to stream frames, so it can offset
    // positions in the recording.
    const int64_t bar = tune.dataFrames() * Mixer::DEFAULT_SAMPLE_RATE / tune.frequency();
    EXPECT_GT(out->Peak(9 * 48000, 10 * 48000 - 100), 0.05f) << "the last second still plays";
    for (int64_t f : {int64_t{1000}, int64_t{20000}})
        EXPECT_NEAR(out->Left(f + bar), out->Left(f), 1e-4) << "one bar later, the same sound";
    EXPECT_EQ(out->Peak(10 * 48000 + 100, out->endFrame()), 0.0f) << "and it ends with its length";
}

TEST_F(MixerTest, PitchTwoPlaysTheClipInHalfTheTime) {
    RecordingAudioSink* out = Record();
    AudioSource* source = Source(Constant(0.5f, 1.0));
    // Each stream frame advances two clip frames, so the 48000 stored frames are used up after
    // 24000.
    source->SetPitch(2.0f);
    source->Play();
    StepTo(1.0);
    EXPECT_EQ(out->Left(23999), 0.5f);
    EXPECT_EQ(out->Peak(24000, out->endFrame()), 0.0f);
}

TEST_F(MixerTest, AVolumeChangeGlidesOverOnePassAndThenHolds) {
    RecordingAudioSink* out = Record();
    AudioSource* source = Source(Constant(0.5f, 2.0));
    source->Play();
    StepTo(1.0);
    source->SetVolume(0.5f);
    StepTo(1.5);
    EXPECT_EQ(out->Left(47999), 0.5f);
    EXPECT_FLOAT_EQ(out->Left(48000), 0.5f) << "no step at the change";
    // Halfway through the glide the gain is 0.75, which puts the sample near 0.375; the pass ends
    // at 48800 with the gain at 0.5.
    EXPECT_GT(out->Left(48400), 0.25f);
    EXPECT_LT(out->Left(48400), 0.5f);
    EXPECT_FLOAT_EQ(out->Left(48800), 0.25f);
    EXPECT_FLOAT_EQ(out->Left(60000), 0.25f);
}

TEST_F(MixerTest, WithoutASinkTheStreamStillFollowsTheClock) {
    EXPECT_EQ(Mixer::sink(), nullptr);
    Source(Constant(0.5f, 0.5))->Play();
    StepFrames(FPS);
    EXPECT_EQ(Mixer::renderedFrames(), 48000);
    // The voice ended at 0.5 s. From here on there is neither sink nor voice, so Pump just moves
    // its position to the clock without rendering.
    EXPECT_EQ(Mixer::voiceCount(), 0) << "the ended voice was let go";
    StepFrames(FPS);
    EXPECT_EQ(Mixer::renderedFrames(), 96000);
    // The position is recomputed from the clock at the new rate, so two elapsed seconds become
    // frame 88200 and the next second ends at 132300.
    AudioSettings::SetOutputSampleRate(44100);
    StepFrames(FPS);
    EXPECT_EQ(Mixer::renderedFrames(), 3 * 44100);
}

// A sound device's queue: it plays what it was given; the test drains it by hand.
class FakeDevice final : public IAudioSink {
public:
    void Write(const float*, int frames, int64_t firstFrame) override {
        // Nothing lowers this count by itself; the test assigns it to stand for playback. A
        // negative first frame is how the mixer marks padding, as opposed to rendered stream.
        queued += frames;
        (firstFrame < 0 ? padding : stream) += frames;
    }
    int QueuedFrames() const override { return queued; }
    int queued = 0;
    int padding = 0;
    int stream = 0;
};

TEST_F(MixerTest, ADeviceQueueIsPrimedAndToppedUpWithSilenceWhenItRunsLow) {
    auto* device = new FakeDevice();
    Mixer::SetSink(std::unique_ptr<IAudioSink>(device));
    // 0.06 s * 48000 = 2880 frames.
    const int queue = static_cast<int>(std::lround(Mixer::DEVICE_QUEUE_SECONDS * 48000));
    StepFrames(1);
    EXPECT_EQ(device->padding, queue);
    // No source is playing, yet a full step is written: with a sink present the mixer renders
    // silence as ordinary stream.
    EXPECT_EQ(device->stream, 800);
    device->queued = queue;  // the device played one frame's worth
    StepFrames(1);
    EXPECT_EQ(device->padding, queue) << "a healthy queue gets no padding";
    EXPECT_EQ(device->stream, 1600);
    // 100 is under half the wanted queue (1440), so 2780 frames of silence bring it back to 2880
    // before the step's own 800 are written.
    device->queued = 100;  // a hitch drained it
    StepFrames(1);
    EXPECT_EQ(device->padding, 2 * queue - 100);
    EXPECT_EQ(device->stream, 2400);
}

}  // namespace
}  // namespace Engine
