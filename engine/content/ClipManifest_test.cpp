/*
 * Tests the clip manifest at two levels. The first two tests hand JSON text straight to
 * ClipManifest::Read and look at the resulting names and the error list, so they need no assets
 * folder. The fixture tests ask for clips through Resources, an AssetBundle and MakeListedClip
 * instead, which also covers files winning over listings and the manifest being kept between
 * lookups until it is reset. The larger tests are tables of rows run in one loop, with
 * SCOPED_TRACE naming the row that failed.
 */
#include "engine/content/ClipManifest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/content/ContentTest.h"

namespace Engine::ContentTesting {
namespace {

using nlohmann::json;

// One manifest text and one name looked up in it. The tone is compared only when the name is
// found, so in rows with nullopt its value plays no part.
struct LookupCase {
    const char* name;
    const char* table;
    const char* clip;
    std::optional<double> seconds;  // nullopt: not listed
    EGeneratedTone tone;
    friend void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.name; }
};

// Names are matched whole. "narr_{0:D3}_{1}" with [17, 42] and two texts stands for 26 * 2 = 52
// names, from narr_017_cold to narr_042_virus; narr_17_cold is none of them, because D3 pads to
// three digits. The padding is a minimum, not a cut: 100 under {0:D2} stays n100. A placeholder
// used twice takes the same value in both places, so the value 3 makes a_3_03, and a_3_04 is not
// listed.
TEST(ClipManifestTest, NamesAndNumberedRanges) {
    const EGeneratedTone silence = EGeneratedTone::Silence;
    const LookupCase cases[] = {
        {"seconds alone", R"({"bgm_home": 64})", "bgm_home", 64, silence},
        {"a beep", R"({"click": {"seconds": 0.2, "tone": true}})", "click", 0.2, EGeneratedTone::Tone},
        {"no beep asked", R"({"click": {"seconds": 0.2, "tone": false}})", "click", 0.2, silence},
        {"a path", R"({"PopupResources/Sound/DefaultButton": 0.3})", "PopupResources/Sound/DefaultButton", 0.3,
         silence},
        {"only its own name", R"({"PopupResources/Sound/DefaultButton": 0.3})", "DefaultButton", std::nullopt, silence},
        {"first of a range", R"({"narr_{0:D3}_{1}": {"seconds": 3, "values": [[17, 42], ["cold", "virus"]]}})",
         "narr_017_cold", 3, silence},
        {"last of a range", R"({"narr_{0:D3}_{1}": {"seconds": 3, "values": [[17, 42], ["cold", "virus"]]}})",
         "narr_042_virus", 3, silence},
        {"past the range", R"({"narr_{0:D3}_{1}": {"seconds": 3, "values": [[17, 42], ["cold", "virus"]]}})",
         "narr_043_cold", std::nullopt, silence},
        {"before the range", R"({"narr_{0:D3}_{1}": {"seconds": 3, "values": [[17, 42], ["cold", "virus"]]}})",
         "narr_016_cold", std::nullopt, silence},
        {"without the leading zero", R"({"narr_{0:D3}_{1}": {"seconds": 3, "values": [[17, 42], ["cold", "virus"]]}})",
         "narr_17_cold", std::nullopt, silence},
        {"a text not listed", R"({"narr_{0:D3}_{1}": {"seconds": 3, "values": [[17, 42], ["cold", "virus"]]}})",
         "narr_017_skin", std::nullopt, silence},
        {"more digits than asked", R"({"n{0:D2}": {"seconds": 1, "values": [[99, 100]]}})", "n100", 1, silence},
        {"plain number", R"({"n{0}": {"seconds": 1, "values": [[8, 10]]}})", "n8", 1, silence},
        {"plain number not padded", R"({"n{0}": {"seconds": 1, "values": [[8, 10]]}})", "n08", std::nullopt, silence},
        {"one placeholder twice", R"({"a_{0}_{0:D2}": {"seconds": 1, "values": [[3, 4]]}})", "a_3_03", 1, silence},
        {"one placeholder twice, mixed", R"({"a_{0}_{0:D2}": {"seconds": 1, "values": [[3, 4]]}})", "a_3_04",
         std::nullopt, silence},
        {"placeholders out of order", R"({"{1}_{0}": {"seconds": 1, "values": [["x"], ["y"]]}})", "y_x", 1, silence},
        {"tone over a range", R"({"tap_{0}": {"seconds": 0.1, "tone": true, "values": [["a", "b"]]}})", "tap_b", 0.1,
         EGeneratedTone::Tone},
        {"music", R"({"bgm_home": {"seconds": 64, "sound": "music"}})", "bgm_home", 64, EGeneratedTone::Tune},
        {"narration", R"({"narr": {"seconds": 2.5, "sound": "narration"}})", "narr", 2.5, EGeneratedTone::Babble},
        {"an effect", R"({"pop": {"seconds": 0.5, "sound": "effect"}})", "pop", 0.5, EGeneratedTone::Tone},
        {"a button", R"({"click": {"seconds": 0.2, "sound": "ui"}})", "click", 0.2, EGeneratedTone::Click},
        {"silence asked", R"({"hush": {"seconds": 1, "sound": "silence"}})", "hush", 1, silence},
        {"narration over a range", R"({"narr_{0:D3}": {"seconds": 3, "sound": "narration", "values": [[17, 18]]}})",
         "narr_018", 3, EGeneratedTone::Babble},
    };
    for (const LookupCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> errors;
        const ClipManifest manifest = ClipManifest::Read(json::parse(c.table), "clips.json", errors);
        // The message after << is evaluated only when the check fails, so front() is not called on
        // an empty list.
        EXPECT_TRUE(errors.empty()) << errors.front();
        const auto entry = manifest.Find(c.clip);
        // Covers both directions: a listed name that is missing and an unlisted one that is found.
        // Once it holds, an entry implies an expected length, which is what lets the lines below
        // dereference c.seconds.
        ASSERT_EQ(entry.has_value(), c.seconds.has_value());
        if (!entry) continue;
        EXPECT_DOUBLE_EQ(entry->seconds, *c.seconds);
        EXPECT_EQ(entry->tone, c.tone);
    }
}

// The error is a piece of the message to look for, not the full text. The kept count is in names
// after placeholders are filled in, not in keys of the table.
struct FaultCase {
    const char* name;
    const char* table;
    const char* error;
    size_t kept;  // entries that still made it
    friend void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }
};

// A fault costs its own entry and nothing else, which is why many rows add a good "b" and expect
// one name kept. In the row with a name twice, "a_{0}" over [1, 3] makes a_1, a_2 and a_3, so the
// second a_2 gives one error and three names remain. The row with millions of names would make
// 1000 * 1000 = 1,000,000, past MAX_NAMES_PER_KEY, and keeps none of them.
TEST(ClipManifestTest, FaultsAreNamedAndLeaveTheRestStanding) {
    const FaultCase cases[] = {
        {"negative length", R"({"a": -1, "b": 1})", "clips.json: a: the length must not be negative", 1},
        {"a text for a length", R"({"a": "long", "b": 1})", "clips.json: a: expected seconds or", 1},
        {"no seconds", R"({"a": {"tone": true}, "b": 1})", "clips.json: a: \"seconds\": expected a number", 1},
        {"misspelt key", R"({"a": {"seconds": 1, "tones": true}})", "clips.json: a: unknown key 'tones'", 0},
        {"tone not a flag", R"({"a": {"seconds": 1, "tone": 1}})", "clips.json: a: \"tone\": expected true or false",
         0},
        {"a sound no channel has", R"({"a": {"seconds": 1, "sound": "jingle"}})",
         "clips.json: a: \"sound\": expected \"music\", \"narration\", \"effect\", \"ui\" or \"silence\"", 0},
        {"values on a plain name", R"({"a": {"seconds": 1, "values": [[1, 2]]}})", "belong to names with placeholders",
         0},
        {"placeholders without values", R"({"a_{0}": 1, "b": 1})", "clips.json: a_{0}: a name with placeholders needs",
         1},
        {"fewer value lists than placeholders", R"({"a_{0}_{1}": {"seconds": 1, "values": [[1, 2]]}})",
         "expected a list of 2 value lists", 0},
        {"range backwards", R"({"a_{0}": {"seconds": 1, "values": [[5, 2]]}})", "\"values\"[0]: expected [from, to]",
         0},
        {"numbers that are no range", R"({"a_{0}": {"seconds": 1, "values": [[1, 2, 3]]}})", "\"values\"[0]", 0},
        {"empty value list", R"({"a_{0}": {"seconds": 1, "values": [[]]}})", "\"values\"[0]", 0},
        {"open brace", R"({"a_{0": 1})", "a '{' without its '}'", 0},
        {"close brace", R"({"a_0}": 1})", "a '}' without its '{'", 0},
        {"other format", R"({"a_{0:X2}": {"seconds": 1, "values": [[1, 2]]}})", "placeholder {0:X2}: expected", 0},
        {"named placeholder", R"({"a_{stage}": {"seconds": 1, "values": [["x"]]}})", "placeholder {stage}", 0},
        {"a name twice", R"({"a_{0}": {"seconds": 1, "values": [[1, 3]]}, "a_2": 5})", "'a_2' is listed twice", 3},
        {"millions of names", R"({"a_{0}_{1}": {"seconds": 1, "values": [[1, 1000], [1, 1000]]}})", "more than 100000",
         0},
        {"not an object", R"([1, 2])", "clips.json: expected an object of clip names", 0},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> errors;
        const ClipManifest manifest = ClipManifest::Read(json::parse(c.table), "clips.json", errors);
        // Exactly one error per table: a fault reported twice, or one that spreads to the good
        // entry, fails here. Stopping at this point also keeps errors[0] below from reading an
        // empty list.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
        EXPECT_EQ(manifest.size(), c.kept);
    }
}

// Gives these tests a suite name of their own. The setup is ContentTest's, so each test starts
// with the fixture assets folder installed.
class ClipResourcesTest : public ContentTest {};

// What Resources should return for one path. The generated flag tells a clip made from the
// manifest from one read from a file, and beeps is looked at only for generated clips.
struct ClipCase {
    const char* name;
    const char* path;
    std::optional<float> seconds;  // nullopt: missing
    bool generated;
    bool beeps;
    friend void PrintTo(const ClipCase& c, std::ostream* os) { *os << c.name; }
};

// The expected lengths come from the fixture folder, both from its clips.json and from its sound
// files, so a change to either has to be matched in these rows.
TEST_F(ClipResourcesTest, ClipsFromFilesAndTheManifest) {
    const ClipCase cases[] = {
        {"listed without a file", "Sounds/listed", 2.5f, true, false},
        {"listed with a beep", "Sounds/beep", 0.2f, true, true},
        {"a file wins over its listing", "Sounds/click", 0.25f, false, false},
        {"in a numbered range", "narr_hospital_019_stomach", 3.5f, true, false},
        {"in a range without a stage", "narr_hospital_007", 1.5f, true, false},
        {"past a numbered range", "narr_hospital_023_cold", std::nullopt, false, false},
        {"neither on disk nor listed", "Sounds/unlisted", std::nullopt, false, false},
    };
    for (const ClipCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto clip = Resources::Load<AudioClip>(c.path);
        // Must come before the early continue: a clip that is wrongly missing would otherwise be
        // skipped without a failure.
        ASSERT_EQ(clip != nullptr, c.seconds.has_value());
        if (!clip) continue;
        EXPECT_FLOAT_EQ(clip->length(), *c.seconds);
        EXPECT_EQ(clip->isGenerated(), c.generated);
        // Silence takes no memory; a beep has samples.
        if (c.generated) {
            EXPECT_EQ(clip->dataFrames() > 0, c.beeps);
        }
    }
    EXPECT_EQ(Resources::Load<AudioClip>("Sounds/listed")->name(), "listed");
}

// Walks through the three outcomes for a bundle: a listed name without a file gives a generated
// clip, a name with a recording gives the recording, and a name with neither gives null. Number
// 019 has to come back with the 0.25 seconds of its file, not with the 3.5 seconds that 017 gets
// from the manifest.
TEST_F(ClipResourcesTest, BundleAssetNamesAskTheManifestToo) {
    auto bundle = AssetBundle::LoadFromFolder(FIXTURE_ASSETS + "/Bundles/english");
    ASSERT_TRUE(bundle);
    auto listed = bundle->LoadAsset<AudioClip>("narr_hospital_017_cold");
    ASSERT_TRUE(listed);
    EXPECT_TRUE(listed->isGenerated());
    EXPECT_FLOAT_EQ(listed->length(), 3.5f);
    auto recorded = bundle->LoadAsset<AudioClip>("narr_hospital_019_cold");
    ASSERT_TRUE(recorded);
    EXPECT_FALSE(recorded->isGenerated());
    EXPECT_FLOAT_EQ(recorded->length(), 0.25f);
    EXPECT_FALSE(bundle->LoadAsset<AudioClip>("narr_hospital_030_cold"));

    // Asked directly, with no bundle or Resources in between. The number 021 is listed together
    // with "cold" but not with "virus", so a number within the range is not enough for a clip.
    auto asked = ClipManifest::MakeListedClip("narr_hospital_021_cold");
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->name(), "narr_hospital_021_cold");
    EXPECT_FLOAT_EQ(asked->length(), 3.5f);
    EXPECT_FALSE(ClipManifest::MakeListedClip("narr_hospital_021_virus"));
}

// Three loads against one faulty manifest must log a single error. That shows the table is parsed
// once and kept, and that asking for a left-out or unlisted name adds no error of its own.
TEST_F(ClipResourcesTest, AFaultyManifestIsLoggedOnceAndItsGoodEntriesServe) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(testing::TempDir()) / "content_faulty_clips";
    fs::create_directories(dir);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before anything reads it. Opening it also empties a file left by an earlier run.
    std::ofstream(dir / "clips.json") << R"({"good": 1.5, "bad": -2})";
    UseAssets(dir.string());
    EXPECT_FLOAT_EQ(Resources::Load<AudioClip>("good")->length(), 1.5f);
    EXPECT_FALSE(Resources::Load<AudioClip>("bad"));
    EXPECT_FALSE(Resources::Load<AudioClip>("other"));
    EXPECT_EQ(CountLogged(ELogType::Error), 1);
    EXPECT_TRUE(Logged("clips.json: bad: the length must not be negative"));

    std::ofstream(dir / "clips.json") << "{not json";
    // The folder has not changed, so without this call the manifest already read would stay in use
    // and the new text would not be seen.
    ClipManifest::Reset();
    EXPECT_FALSE(Resources::Load<AudioClip>("again"));
    EXPECT_TRUE(Logged("clips.json: not valid JSON."));
}

}  // namespace
}  // namespace Engine::ContentTesting
