/*
 * Checks clips from three sources: fixture files and byte buffers that go through the decoders,
 * raw samples, and sounds generated from a name. Most tests are driven by tables, where one body
 * runs once per row and a new case is just a new row. Decoded clips are compared with known sample
 * values or loudness, while generated ones are measured by length, peak, loudness and sign
 * changes, so their exact waveform may change. Refusals are checked through the log that the
 * shared test base captures, as well as by the null result.
 */
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/testing/EngineTest.h"

namespace Engine {
namespace {

std::string Fixture(const std::string& file) { return std::string(AUDIO_TESTDATA_DIR) + "/" + file; }

// A file that cannot be opened gives an empty vector, not an error.
std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The pattern the fixture writer puts in every PCM file: steps of 1/8, exact in each format.
float PatternLeft(int frame) { return static_cast<float>((frame % 16) - 8) / 8.0f; }
// Falls from 7/8 to -1 while the left side climbs from -1 to 7/8, so swapped or duplicated
// channels show up at once: frame 0 is -1 on the left and 0.875 on the right.
float PatternRight(int frame) { return static_cast<float>(7 - (frame % 16)) / 8.0f; }

// Adds nothing to the base; it gives the plain tests and the parameterised suites below one common
// fixture with the log helpers.
class AudioClipTest : public Testing::EngineTest {};

// One fixture file and what it must decode to. The sample count is in frames per channel, and the
// seconds are that count divided by the frequency: 2205 / 22050 = 0.1.
struct ClipCase {
    const char* name;
    const char* file;
    int channels;
    int frequency;
    int64_t samples;
    double seconds;
    bool pattern;  // PCM pattern (exact samples) rather than a lossy sine
    // Lets a failing test print the row's name; without it GoogleTest would dump the bytes of the
    // struct.
    friend void PrintTo(const ClipCase& c, std::ostream* os) { *os << c.name; }
};

// The rows cover different sample widths, channel counts and rates. Frame counts must stay above
// 16 in pattern rows, because the test reads frame 16 of each.
const ClipCase kClipCases[] = {
    {"Unsigned8BitMono", "pattern_u8_mono_8k.wav", 1, 8000, 400, 0.05, true},
    {"Signed16BitStereoAfterAnOddSizedChunk", "pattern_s16_stereo_22k.wav", 2, 22050, 2205, 0.1, true},
    {"Signed24BitStereo", "pattern_s24_stereo_48k.wav", 2, 48000, 480, 0.01, true},
    {"Signed32BitMono", "pattern_s32_mono_44k.wav", 1, 44100, 441, 0.01, true},
    {"Float32Stereo", "pattern_f32_stereo_8k.wav", 2, 8000, 800, 0.1, true},
    {"ExtensibleHeader16BitMono", "pattern_ext_s16_mono_16k.wav", 1, 16000, 1600, 0.1, true},
    {"DataChunkLongerThanTheFileKeepsWholeFrames", "short_data_s16_mono_8k.wav", 1, 8000, 49, 49.0 / 8000, true},
    {"OggVorbisThreeSecondsMono", "sine_3s_mono_8k.ogg", 1, 8000, 24000, 3.0, false},
    {"OggVorbisQuarterSecondStereo", "sine_quarter_stereo_44k.ogg", 2, 44100, 11025, 0.25, false},
};

class ClipFiles : public AudioClipTest, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(ClipFiles, DecodeToTheirExactLengthAndContent) {
    const ClipCase& c = GetParam();
    auto clip = AudioClip::FromFile(Fixture(c.file));
    // Asserted rather than expected, because the lines below dereference the clip.
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(CountLogged(ELogType::Error), 0);
    // Cuts at the last dot, the same rule the clip's name follows, but worked out without
    // std::filesystem.
    EXPECT_EQ(clip->name(), std::string(c.file).substr(0, std::string(c.file).rfind('.')));
    EXPECT_EQ(clip->channels(), c.channels);
    EXPECT_EQ(clip->frequency(), c.frequency);
    EXPECT_EQ(clip->samples(), c.samples);
    // A decoded clip stores all its frames, so both counts agree; only generated clips may store
    // fewer than they play.
    EXPECT_EQ(clip->dataFrames(), c.samples);
    EXPECT_DOUBLE_EQ(clip->lengthAsDouble(), c.seconds);
    EXPECT_FLOAT_EQ(clip->length(), static_cast<float>(c.seconds));

    if (c.pattern) {
        // Both sides of the sign change at 8 and of the wrap at 16 are read, then the last frame,
        // which exposes a cut or shifted end. With 49 frames that is frame 48, where the left
        // pattern is back at -1.
        for (int f : {0, 1, 7, 8, 15, 16, static_cast<int>(c.samples) - 1}) {
            EXPECT_EQ(clip->Sample(f, 0), PatternLeft(f)) << "frame " << f;
            if (c.channels == 2) {
                EXPECT_EQ(clip->Sample(f, 1), PatternRight(f)) << "frame " << f;
            }
        }
    } else {
        // A sine of amplitude 0.5 has an RMS of 0.354: the stream was really decoded.
        for (int ch = 0; ch < c.channels; ++ch) {
            double sum = 0;
            for (int64_t f = 0; f < clip->samples(); ++f) sum += clip->Sample(f, ch) * clip->Sample(f, ch);
            // 0.5 divided by the square root of 2 is 0.354. The margin leaves room for lossy
            // coding, while a silent channel would give 0 and fail.
            EXPECT_NEAR(std::sqrt(sum / static_cast<double>(clip->samples())), 0.354, 0.03) << "channel " << ch;
        }
    }
}

// The row's name becomes part of the test's name, so it must be unique in its table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Fixtures, ClipFiles, ::testing::ValuesIn(kClipCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct BrokenCase {
    const char* name;
    const char* file;
    const char* reason;  // part of the logged error after the file's name
    friend void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }
};

// The reason is searched for in the whole message. "cannot read" and "cannot decode" come from
// AudioClip itself and stand before the path, so the garbled Ogg row does not depend on the
// decoder's wording. The last row needs that source file to be in the fixture folder, otherwise
// the error would be "cannot read".
const BrokenCase kBrokenCases[] = {
    {"MissingFile", "no_such_clip.wav", "cannot read"},
    {"HeaderCutShort", "broken_cut_header.wav", "no format chunk"},
    {"UnsupportedCodec", "broken_adpcm.wav", "unsupported encoding 17"},
    {"ThreeChannels", "broken_three_channels.wav", "unsupported channel count 3"},
    {"GarbledOggStream", "broken_garbled.ogg", "cannot decode"},
    {"NotASoundAtAll", "WriteAudioFixtures.cpp", "neither WAV nor Ogg Vorbis"},
};

class BrokenFiles : public AudioClipTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenFiles, LogOneErrorNamingTheFileAndGiveNoClip) {
    const BrokenCase& c = GetParam();
    const std::string path = Fixture(c.file);
    EXPECT_EQ(AudioClip::FromFile(path), nullptr);
    // Exactly one error shows that the failure is not reported again on its way up through
    // FromFile. It is asserted because logs()[0] is read next.
    ASSERT_EQ(CountLogged(ELogType::Error), 1);
    // The error carries the full path as it was passed in, not the shortened clip name.
    EXPECT_NE(logs()[0].text.find("\"" + path + "\""), std::string::npos) << logs()[0].text;
    EXPECT_NE(logs()[0].text.find(c.reason), std::string::npos) << logs()[0].text;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, BrokenFiles, ::testing::ValuesIn(kBrokenCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioClipTest, FromMemoryNamesTheClipAfterTheHintAndTellsFormatsByContent) {
    // An Ogg stream under a .wav name still decodes: the bytes decide, not the name.
    const std::vector<uint8_t> bytes = ReadBytes(Fixture("sine_quarter_stereo_44k.ogg"));
    auto clip = AudioClip::FromMemory(bytes, "Sound/Narration/hello.wav");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "hello");
    EXPECT_EQ(clip->samples(), 11025);

    // No decoder is meant to claim an empty buffer, so it reaches the last branch of FromMemory,
    // which has its own message for it.
    EXPECT_EQ(AudioClip::FromMemory({}, "Sound/empty"), nullptr);
    EXPECT_TRUE(LoggedContaining("\"Sound/empty\": empty file"));
}

TEST_F(AudioClipTest, GarbageAfterAValidWavHeaderNeverReadsPastTheBuffer) {
    // In a RIFF file, 12 bytes of header and a 4-byte chunk id come first, so bytes 16 to 19 hold
    // the size of the first chunk.
    std::vector<uint8_t> bytes = ReadBytes(Fixture("pattern_s16_stereo_22k.wav"));
    // A chunk claiming four gigabytes right after the header: the walk must stop, not wrap.
    for (size_t i = 16; i < 20; ++i) bytes[i] = 0xFF;
    // Added to a 32-bit offset of 20, a size of 0xFFFFFFFF would wrap round to 19 and send the
    // walk backwards. The clip must be refused instead.
    EXPECT_EQ(AudioClip::FromMemory(bytes, "huge_chunk.wav"), nullptr);
    EXPECT_TRUE(LoggedContaining("\"huge_chunk.wav\": no format chunk"));
}

// The expected length differs from the seconds asked for only where the input is negative and is
// raised to 0.
struct GeneratedCase {
    const char* name;
    double seconds;
    EGeneratedTone tone;
    double expectedLength;
    friend void PrintTo(const GeneratedCase& c, std::ostream* os) { *os << c.name; }
};

const GeneratedCase kGeneratedCases[] = {
    {"ThreeSecondsOfSilence", 3.0, EGeneratedTone::Silence, 3.0},
    {"ManifestLengthKeptToTheBit", 1.37, EGeneratedTone::Silence, 1.37},
    {"LongNarrationPlaceholder", 120.0, EGeneratedTone::Silence, 120.0},
    {"ToneForAButton", 0.5, EGeneratedTone::Tone, 0.5},
    {"ToneShorterThanTheBeep", 0.05, EGeneratedTone::Tone, 0.05},
    {"NegativeBecomesEmpty", -2.0, EGeneratedTone::Silence, 0.0},
};

class GeneratedClips : public AudioClipTest, public ::testing::WithParamInterface<GeneratedCase> {};

TEST_P(GeneratedClips, LastExactlyTheManifestsSecondsAndStoreOnlyTheirTone) {
    const GeneratedCase& c = GetParam();
    auto clip = AudioClip::Generated("placeholder", c.seconds, c.tone);
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->isGenerated());
    // Compared exactly, not within a tolerance: the length is stored as given and must not be
    // recomputed from the rounded frame count.
    EXPECT_EQ(clip->lengthAsDouble(), c.expectedLength);
    // Holds because the table has only Silence and Tone rows, which run at this frequency. A Tune
    // or Babble row would run at GENERATED_LOW_FREQUENCY and give half the frames.
    EXPECT_EQ(clip->samples(), std::llround(c.expectedLength * AudioClip::GENERATED_FREQUENCY));
    if (c.tone == EGeneratedTone::Silence) {
        EXPECT_EQ(clip->dataFrames(), 0) << "silence takes no memory";
    } else {
        ASSERT_GT(clip->dataFrames(), 0);
        EXPECT_LE(clip->dataFrames(), clip->samples());
        // An eighth of a second is 6000 frames. For the row of 0.05 seconds the check above is the
        // tighter one, at 2400 frames.
        EXPECT_LE(clip->dataFrames(), AudioClip::GENERATED_FREQUENCY / 8) << "a short beep, then silence";
        float peak = 0;
        for (int64_t f = 0; f < clip->dataFrames(); ++f) peak = std::max(peak, std::fabs(clip->Sample(f, 0)));
        EXPECT_GT(peak, 0.05f);
        EXPECT_LT(peak, 0.5f);
    }
}

INSTANTIATE_TEST_SUITE_P(Manifest, GeneratedClips, ::testing::ValuesIn(kGeneratedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Loudness (root mean square) of frames [from, to) of a clip's stored data.
double Rms(const AudioClip& clip, int64_t from, int64_t to) {
    double sum = 0;
    // Sample() does no bounds check, so the end is held to the stored data. The start is not
    // adjusted and must not be negative.
    to = std::min(to, clip.dataFrames());
    // An empty range counts as silence, which also avoids dividing by zero below.
    if (to <= from) return 0;
    for (int64_t f = from; f < to; ++f) sum += static_cast<double>(clip.Sample(f, 0)) * clip.Sample(f, 0);
    return std::sqrt(sum / static_cast<double>(to - from));
}

// Sign changes per second over the first `seconds` of the data: a pitch's measure.
double Crossings(const AudioClip& clip, double seconds) {
    const auto frames = std::min(clip.dataFrames(), static_cast<int64_t>(seconds * clip.frequency()));
    int count = 0;
    // A plain tone changes sign twice per cycle, so 1000 Hz reads as about 2000. Zero counts as
    // positive, so silence adds nothing.
    for (int64_t f = 1; f < frames; ++f) count += (clip.Sample(f - 1, 0) < 0) != (clip.Sample(f, 0) < 0);
    // Divided by the window asked for, not by the frames found, so a sound shorter than the window
    // reads lower.
    return count / seconds;
}

// Copies the samples, so the result outlives a temporary clip passed in.
std::vector<float> DataOf(const AudioClip& clip) { return {clip.data(), clip.data() + clip.dataFrames()}; }

struct SoundCase {
    const char* name;
    const char* clip;
    EGeneratedTone tone;
    double seconds;
    double soundSeconds;  // how much of the clip the stored sound covers at most
    bool repeats;         // the stored sound is played again and again over the length
    friend void PrintTo(const SoundCase& c, std::ostream* os) { *os << c.name; }
};

// The clip strings feed the seed, so changing even one letter can change the sound that the checks
// below measure.
const SoundCase kSoundCases[] = {
    // One bar of about four seconds stands for the whole minute.
    {"MusicIsABarOfATuneRepeated", "bgm_contents", EGeneratedTone::Tune, 64.0, 4.0, true},
    {"AnEffectIsAShortBlip", "contetnts_guage_up", EGeneratedTone::Tone, 0.8, 0.125, false},
    {"NarrationBabblesForItsWholeLength", "contetnts_0_joy", EGeneratedTone::Babble, 2.4, 2.4, false},
    {"AButtonClicks", "DefaultButton", EGeneratedTone::Click, 0.2, 0.04, false},
};

class GeneratedSounds : public AudioClipTest, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(GeneratedSounds, SuitTheirChannelAreAudibleAndComeFromTheName) {
    const SoundCase& c = GetParam();
    auto clip = AudioClip::Generated(c.clip, c.seconds, c.tone);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->generatedTone(), c.tone);
    EXPECT_EQ(clip->lengthAsDouble(), c.seconds) << "timing stays the manifest's";
    EXPECT_EQ(clip->repeatsData(), c.repeats);
    const double stored = static_cast<double>(clip->dataFrames()) / clip->frequency();
    // Stored time is frames divided by rate, and the tiny margin absorbs rounding in that
    // division.
    EXPECT_LE(stored, c.soundSeconds + 1e-9);
    // A lower bound as well, so that a sound cut to almost nothing fails: the click must last more
    // than 0.008 seconds and the blip more than 0.025.
    EXPECT_GT(stored, c.soundSeconds * 0.2);
    EXPECT_GT(Rms(*clip, 0, clip->dataFrames()), 0.02) << "not silent";
    float peak = 0;
    for (int64_t f = 0; f < clip->dataFrames(); ++f) peak = std::max(peak, std::fabs(clip->Sample(f, 0)));
    EXPECT_LE(peak, 0.5f) << "never louder than a recording";

    // The same name sounds the same every time; another name sounds different.
    EXPECT_EQ(DataOf(*AudioClip::Generated(c.clip, c.seconds, c.tone)), DataOf(*clip));
    // Only the name differs here, so any change in the data has to come from the seed.
    EXPECT_NE(DataOf(*AudioClip::Generated(std::string(c.clip) + "_2", c.seconds, c.tone)), DataOf(*clip));

    // Splitting the frames into bars drops a remainder smaller than the number of bars. 64 seconds
    // make 16 bars, hence the limit of 16; a longer tune in the table could need a wider one.
    if (c.repeats) {
        // Whole bars: the clip ends where a bar ends, so its loop has no seam.
        EXPECT_LE(clip->samples() % clip->dataFrames(), 16);
    }
    if (c.tone == EGeneratedTone::Babble) {
        // Syllables from the start to near the end, with pauses between them.
        const auto rate = clip->frequency();
        EXPECT_GT(Rms(*clip, 0, rate / 2), 0.01);
        // Looks at the last half second, which would be silent if the babble stopped early. The
        // limit is lower than at the start, as the voice may trail off.
        EXPECT_GT(Rms(*clip, clip->dataFrames() - rate / 2, clip->dataFrames()), 0.005);
        int pauses = 0;
        // Steps through windows of 20 ms, 480 frames at 24000, and counts the quiet ones. A pause
        // longer than one window is counted more than once.
        for (int64_t f = 0; f + rate / 50 < clip->dataFrames(); f += rate / 50)
            pauses += Rms(*clip, f, f + rate / 50) < 0.002;
        EXPECT_GE(pauses, 3);
    }
}

INSTANTIATE_TEST_SUITE_P(Channels, GeneratedSounds, ::testing::ValuesIn(kSoundCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioClipTest, TwoEffectsOfDifferentNamesHaveDifferentPitches) {
    // The window of 40 ms keeps to the start of the clip, where the blip sounds; the rest of the
    // second is silence and would only dilute the count.
    const double up = Crossings(*AudioClip::Generated("contetnts_guage_up", 1, EGeneratedTone::Tone), 0.04);
    const double phone = Crossings(*AudioClip::Generated("contetnts_emergency_phone", 1, EGeneratedTone::Tone), 0.04);
    // 800 changes a second are 32 in this window, about 400 Hz for a plain tone. An empty or
    // silent clip would read 0.
    EXPECT_GT(up, 800);
    EXPECT_GT(phone, 800);
    // The gap is relative to the higher reading. One sign change in 40 ms is worth 25 a second, so
    // at 2000 the required gap of 60 is more than a miscount of one or two.
    EXPECT_GT(std::abs(up - phone) / std::max(up, phone), 0.03) << up << " and " << phone;
}

TEST_F(AudioClipTest, TheChannelsSoundsDifferFromEachOther) {
    // One name on every channel: four sounds, no two alike in how long or how they sound.
    std::vector<std::unique_ptr<AudioClip>> clips;
    for (EGeneratedTone tone :
         {EGeneratedTone::Tune, EGeneratedTone::Tone, EGeneratedTone::Babble, EGeneratedTone::Click})
        clips.push_back(AudioClip::Generated("same_name", 3.0, tone));
    for (size_t a = 0; a < clips.size(); ++a)
        for (size_t b = a + 1; b < clips.size(); ++b) {
            // Compared in seconds, because tune and babble run at half the rate of the other two
            // and equal times would give different frame counts.
            const double lengthA = static_cast<double>(clips[a]->dataFrames()) / clips[a]->frequency();
            const double lengthB = static_cast<double>(clips[b]->dataFrames()) / clips[b]->frequency();
            // In a window of 20 ms one sign change is worth 50 a second, so the limit of 200 below
            // asks for more than four changes of difference.
            const double pitchA = Crossings(*clips[a], 0.02), pitchB = Crossings(*clips[b], 0.02);
            // Either difference is enough. At 3 seconds the tune is a single bar over the whole
            // clip, as long as the babble, so those two have to differ in pitch. The numbers
            // printed on failure are places in the list of tones above.
            EXPECT_TRUE(std::abs(lengthA - lengthB) > 0.02 || std::abs(pitchA - pitchB) > 200) << a << " and " << b;
        }
}

TEST_F(AudioClipTest, FromSamplesRefusesWhatTheMixerCannotPlay) {
    // Each call breaks one rule only: three samples do not fill whole stereo frames, six channels
    // are too many although the frame is whole, and a rate of 0 would leave the length undefined.
    EXPECT_EQ(AudioClip::FromSamples("odd", std::vector<float>(3, 0.0f), 2, 48000), nullptr);
    EXPECT_EQ(AudioClip::FromSamples("surround", std::vector<float>(6, 0.0f), 6, 48000), nullptr);
    EXPECT_EQ(AudioClip::FromSamples("norate", std::vector<float>(2, 0.0f), 1, 0), nullptr);
    // Counts over all three calls, so each refusal must log exactly once.
    EXPECT_EQ(CountLogged(ELogType::Error), 3);
}

}  // namespace
}  // namespace Engine
