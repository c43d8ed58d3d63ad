/*
 * Exercises table files end to end: loaded through a scene or as a resource, refused when
 * malformed, written back, saved while authoring, and finally the game's own tables. The fixture
 * registers the component a test scene uses and points the asset system at the test folder; tests
 * that save work on temporary copies or paths. For localized rows the order of bundle and indexing
 * decides the result: a row indexed before the bundle has no clips until its table is indexed
 * again. Their clips come either from a lookup over the clip manifest or from the localization
 * module's English bundle.
 */
#include "modules/sound/SoundTableFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/assets/Assets.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/ClipManifest.h"
#include "engine/content/Content.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/device/Device.h"
#include "engine/storage/Storage.h"
#include "modules/localize/LocalizeResourceManager.h"
#include "modules/sound/BundleClips.h"
#include "modules/sound/SoundTest.h"
#include "modules/sound/Util.h"

namespace Tovix::Module::Sound {
namespace {

namespace fs = std::filesystem;

const std::string FIXTURE_ASSETS = std::string(SOUND_TESTDATA_DIR) + "/assets";

// A one-row table text: a good effect row with `patch` laid over it.
std::string OneRowTable(const char* patch) {
    nlohmann::json row = {{"category1", ""},    {"category2", ""}, {"type", "Effect"}, {"localize", false},
                          {"fileName", "pop1"}, {"ext", "wav"},    {"delay", 0},       {"loop", false},
                          {"interval", 0},      {"volume", 1},     {"overlap", -1},    {"key", "pop"}};
    // update replaces members that exist and adds those that do not: {"type": 2} spoils one column
    // of a good row, {"sound": "x"} adds an unknown member. The patch is thus the one fault in the
    // table.
    row.update(nlohmann::json::parse(patch));
    nlohmann::json table = nlohmann::json::object();
    table["soundSourceList"] = nlohmann::json::array({row});
    return table.dump();
}

// Stands for every scene controller: names its table in the scene and hands it over when it comes alive.
class TableOwner : public Engine::Behaviour {
public:
    std::shared_ptr<SoundSourceData> soundSourceData;
    // The scene loader has to fill the field before this runs, since the manager indexes the table
    // it is given here.
    void Awake() override { SoundManager::Instance()->InitSoundSourceData(soundSourceData); }
};

class SoundTableFileTest : public Testing::SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        Engine::RegisterContentTypes(Engine::TypeRegistry::Instance());
        // The scene finds the component and its table field by these names, so they are registered
        // before a test loads it.
        Engine::TypeRegistry::Instance()
            .Register<TableOwner>("TableOwner")
            .Base<Engine::Behaviour>()
            .Field("soundSourceData", &TableOwner::soundSourceData);
        UseAssets(FIXTURE_ASSETS);
    }
    static void UseAssets(const std::string& folder) {
        Engine::InstallAssets(folder);
        Engine::InstallContent();
    }
    void TearDown() override {
        // Empty unless LoadEnglishBundle ran, so other tests leave storage alone. Storage is shut
        // down before its file is removed.
        if (!_settings.empty()) {
            Engine::ShutdownStorage();
            fs::remove(_settings);
        }
        SoundTest::TearDown();
    }
    // The localization module's English bundle of the current assets folder, as a debug build
    // loads it: from the packaged folder, at once.
    void LoadEnglishBundle() {
        BundleClips::SetLookup(nullptr);
        // The process id keeps test programs running side by side from sharing one settings file.
        _settings = fs::temp_directory_path() / ("sound_bundle_" + std::to_string(::getpid()) + ".db");
        Engine::InstallStorage(_settings.string());
        Engine::Device::SetSystemLanguage(Engine::ESystemLanguage::English);
        Engine::Device::SetDebugBuild(true);
        // The callback writes to this local by reference, which works because the bundle is loaded
        // before LoadBundleProcess returns; a callback arriving later would write to a dead
        // variable.
        bool loaded = false;
        auto* owner = Engine::GameObject::Create("owner");
        Localize::LocalizeResourceManager::Instance()->LoadBundleProcess(
            {}, Localize::LocalizeResourceManager::ResultAction(
                    owner, [&loaded](bool ok, std::shared_ptr<Localize::bundleRequestError>) { loaded = ok; }));
        // A failed ASSERT leaves this helper, not the test that called it; the test goes on
        // without a bundle.
        ASSERT_TRUE(loaded);
    }
    // A language bundle without recordings: its listed clips come from the clip manifest.
    static void UseManifestBundle() {
        BundleClips::SetLookup([](const std::string& name) -> std::shared_ptr<Engine::AudioClip> {
            return std::shared_ptr<Engine::AudioClip>(Engine::ClipManifest::MakeListedClip(name));
        });
    }

private:
    fs::path _settings;
};

TEST_F(SoundTableFileTest, ASceneNamesItsTableAndTheRowsPlayWithTheirClips) {
    // Set before the scene is loaded, because the scene object hands over its table on waking and
    // the localized rows look up their clips at that moment.
    UseManifestBundle();
    ASSERT_TRUE(Engine::SceneManager::LoadSceneNow("Ward"));
    SoundSourceData* table = Manager()->CurrentSoundSourceData();
    ASSERT_NE(table, nullptr) << "handed over when the scene object came alive";
    EXPECT_EQ(table->name, "Ward");
    EXPECT_EQ(CountLogged(Engine::ELogType::Error), 0);

    const SourceData bgm = Sound()->Play("bgm_ward");
    EXPECT_EQ(bgm.filename, "bgm_ward");
    EXPECT_FLOAT_EQ(bgm.length, 12.0f) << "the manifest's length";
    EXPECT_FLOAT_EQ(Manager()->GetBGMByKey("bgm_ward")->GetComponent<Engine::AudioSource>()->volume(), 0.7f);

    const SourceData pop = Sound()->Play("pop");
    // The row names two clips and either may be picked, so both pass; the same goes for the voice
    // below, whose length of 2.5 holds for both.
    EXPECT_TRUE(pop.filename == "pop1" || pop.filename == "pop2") << pop.filename;
    EXPECT_FLOAT_EQ(pop.delay, 0.25f);
    EXPECT_EQ(table->GetSoundSourceByKey("pop")->overlap, 2);

    const SourceData voice = Sound()->Play("narr_hello");
    EXPECT_TRUE(voice.filename == "ward_hello_1" || voice.filename == "ward_hello_2") << voice.filename;
    EXPECT_FLOAT_EQ(voice.length, 2.5f);
    EXPECT_EQ(table->GetSoundSourceByKey("narr_hello")->clips.size(), 2u);

    EXPECT_EQ(Sound()->Play("click").filename, "") << "UI plays name no file";
    EXPECT_EQ(Sound()->Play("ding").length, -1.0f);
}

TEST_F(SoundTableFileTest, PlaceholdersBeepOnTheUiAndEffectChannelsAndARealFileWins) {
    auto table = Engine::Resources::Load<SoundSourceData>("Sound/Tables/Ward");
    ASSERT_NE(table, nullptr);
    // The first lookup indexes the table, as nothing has called Init. at(0) throws on a row
    // without clips, where [0] would be undefined.
    const auto clipOf = [&](const char* key) { return table->GetSoundSourceByKey(key)->clips.at(0); };
    EXPECT_TRUE(clipOf("bgm_ward")->isGenerated());
    EXPECT_EQ(clipOf("bgm_ward")->dataFrames(), 0) << "music stands in as silence";
    EXPECT_TRUE(clipOf("pop")->isGenerated());
    EXPECT_GT(clipOf("pop")->dataFrames(), 0) << "effects stand in as a short tone";
    EXPECT_GT(clipOf("click")->dataFrames(), 0);
    EXPECT_FALSE(clipOf("ding")->isGenerated()) << "the WAV beside the listing is used";
    EXPECT_NEAR(clipOf("ding")->length(), 0.05f, 1e-3);
}

TEST_F(SoundTableFileTest, LocalizedRowsTakeTheClipsOfTheLanguageBundleOnceItIsLoaded) {
    BundleClips::SetLookup(nullptr);  // the localization module's own bundle from here on
    ASSERT_TRUE(Engine::SceneManager::LoadSceneNow("Ward"));
    SoundSourceData* table = Manager()->CurrentSoundSourceData();
    EXPECT_TRUE(table->GetSoundSourceByKey("narr_hello")->clips.empty()) << "indexed before the bundle";

    LoadEnglishBundle();
    // The result is read through the pointer taken before, so this relies on Load giving back the
    // same table object for the same path; a fresh copy would leave the old rows without clips.
    Manager()->InitSoundSourceData(Engine::Resources::Load<SoundSourceData>("Sound/Tables/Ward"));
    std::vector<std::string> names;
    for (const auto& clip : table->GetSoundSourceByKey("narr_hello")->clips) names.push_back(clip->name());
    EXPECT_EQ(names, (std::vector<std::string>{"ward_hello_1", "ward_hello_2"}));
}

struct BadTableCase {
    const char* name;
    std::string text;
    std::string logged;  // a part of the error
    friend void PrintTo(const BadTableCase& c, std::ostream* os) { *os << c.name; }
};

class BadTables : public SoundTableFileTest, public ::testing::WithParamInterface<BadTableCase> {};

TEST_P(BadTables, AreRefusedNamingTheFault) {
    // Calls Read with the text directly, so no file is needed; the name given here is what the
    // expected messages quote.
    EXPECT_EQ(SoundTableFile::Read(GetParam().text, "Sound/Tables/Bad.sound.json", "Bad"), nullptr);
    EXPECT_TRUE(LoggedContaining(GetParam().logged)) << (logs().empty() ? "nothing logged" : logs()[0].text);
}

// Three cases fail in the parser, before a row is looked at: cut-off text, 1e999, which is beyond
// the range of a double, and 300 nested brackets against a limit of 256. For overlap, 4294967295
// is above the largest 32-bit int and 1.5 is not whole, yet both end in the same message. Type
// names are case-sensitive, and loop does not take 1 for true. Cases built with OneRowTable carry
// one fault each.
INSTANTIATE_TEST_SUITE_P(
    Sound, BadTables,
    ::testing::Values(
        BadTableCase{"NotJson", "{\"soundSourceList\": [", "not valid JSON"},
        BadTableCase{"NumberOutOfRange", R"({"soundSourceList": [{"volume": 1e999}]})",
                     "Bad.sound.json: not valid JSON: number overflow parsing '1e999'"},
        BadTableCase{"NestedTooDeep",
                     "{\"soundSourceList\": [{\"key\": " + std::string(300, '[') + std::string(300, ']') + "}]}",
                     "Bad.sound.json: not valid JSON: nested deeper than 256 levels"},
        BadTableCase{"NoRowList", "{\"rows\": []}", "\"soundSourceList\""},
        BadTableCase{"UnknownTopMember", "{\"soundSourceList\": [], \"extra\": 1}", "unknown member \"extra\""},
        BadTableCase{"RowNotAnObject", "{\"soundSourceList\": [3]}", "soundSourceList[0]: expected a row object"},
        BadTableCase{"ColumnMissing",
                     R"({"soundSourceList": [{"category1": "", "category2": "", "type": "UI", "localize": false,
                         "fileName": "a", "ext": "", "delay": 0, "loop": false, "volume": 1, "overlap": -1,
                         "key": "a"}]})",
                     "soundSourceList[0] (a): the column \"interval\" is missing"},
        BadTableCase{"ChannelInLowerCase", OneRowTable(R"({"type": "effect"})"), "type: expected \"Bgm\""},
        BadTableCase{"ChannelAsNumber", OneRowTable(R"({"type": 2})"), "type: expected"},
        BadTableCase{"UnknownRowMember", OneRowTable(R"({"sound": "x"})"), "unknown member \"sound\""},
        BadTableCase{"VolumeAsText", OneRowTable(R"({"volume": "loud"})"), "volume: expected a number"},
        BadTableCase{"OverlapOutOfRange", OneRowTable(R"({"overlap": 4294967295})"), "overlap: expected an integer"},
        BadTableCase{"OverlapNotWhole", OneRowTable(R"({"overlap": 1.5})"), "overlap: expected an integer"},
        BadTableCase{"LoopAsNumber", OneRowTable(R"({"loop": 1})"), "loop: expected true or false"},
        BadTableCase{"ClipsNotAList", OneRowTable(R"({"clips": "Sound/Effect/pop1"})"), "clips: expected a list"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundTableFileTest, AClipPathThatLoadsNothingIsLoggedAndTheRowStays) {
    auto table = SoundTableFile::Read(OneRowTable(R"({"clips": ["Sound/Effect/pop1", "Sound/Effect/nowhere"]})"),
                                      "t.sound.json", "t");
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->soundSourceList.size(), 1u);
    // One path loads and one does not, which tells dropping a single clip from dropping the whole
    // list.
    EXPECT_EQ(table->soundSourceList[0]->clips.size(), 1u);
    EXPECT_TRUE(Logged("t.sound.json: soundSourceList[0] (pop): clip 'Sound/Effect/nowhere' not found."));
}

TEST_F(SoundTableFileTest, WritingAndReadingBackKeepsEveryColumn) {
    auto table = Engine::Resources::Load<SoundSourceData>("Sound/Tables/Ward");
    ASSERT_NE(table, nullptr);
    const std::string text = SoundTableFile::Write(*table);
    // A second table is read from the text rather than comparing texts, so a value lost or rounded
    // on either way shows in the row fields.
    auto back = SoundTableFile::Read(text, "back", "back");
    ASSERT_NE(back, nullptr) << text;
    ASSERT_EQ(back->soundSourceList.size(), table->soundSourceList.size());
    for (size_t i = 0; i < table->soundSourceList.size(); ++i) {
        const SoundSource& a = *table->soundSourceList[i];
        const SoundSource& b = *back->soundSourceList[i];
        EXPECT_EQ(a.category1, b.category1);
        EXPECT_EQ(a.category2, b.category2);
        EXPECT_EQ(a.type, b.type);
        EXPECT_EQ(a.localize, b.localize);
        EXPECT_EQ(a.fileName, b.fileName);
        EXPECT_EQ(a.ext, b.ext);
        // Exact equality is meant: the short decimal form must read back to the very same float.
        EXPECT_EQ(a.delay, b.delay);
        EXPECT_EQ(a.loop, b.loop);
        EXPECT_EQ(a.interval, b.interval);
        EXPECT_EQ(a.volume, b.volume);
        EXPECT_EQ(a.overlap, b.overlap);
        EXPECT_EQ(a.key, b.key);
        EXPECT_EQ(a.idx, b.idx);
        EXPECT_EQ(a.clips, b.clips) << a.key << ": the same cached clips, by path";
    }
    EXPECT_NE(text.find("\n  {\"category1\":\"ward\",\"category2\":\"effect\",\"type\":\"Effect\",\"localize\":false,"
                        "\"fileName\":\"pop1~2\",\"ext\":\"wav\",\"delay\":0.25,"),
              std::string::npos)
        << "one row a line, columns in sheet order, floats in their short form:\n"
        << text;
    EXPECT_NE(text.find("\"volume\":0.7,"), std::string::npos) << "0.7f, not 0.699999988079071:\n" << text;
}

TEST_F(SoundTableFileTest, SaveWritesTheFileOnlyWhileAuthoring) {
    const fs::path dir = fs::temp_directory_path() / ("sound_save_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "Sound/Tables");
    // The test works on a copy, because Save overwrites the table file it was read from.
    fs::copy_file(FIXTURE_ASSETS + "/clips.json", dir / "clips.json");
    fs::copy_file(FIXTURE_ASSETS + "/Sound/Tables/Ward.sound.json", dir / "Sound/Tables/Ward.sound.json");
    UseAssets(dir.string());
    const auto read = [&] { return *Engine::ReadWholeFile((dir / "Sound/Tables/Ward.sound.json").string()); };
    const std::string original = read();

    auto table = Engine::Resources::Load<SoundSourceData>("Sound/Tables/Ward");
    ASSERT_NE(table, nullptr);
    // The edit stays in memory at first; comparing the whole file text afterwards would reveal
    // even a write that changed nothing but layout.
    table->soundSourceList[1]->volume = 0.5f;
    table->Save();
    EXPECT_EQ(read(), original) << "the running game never writes its tables";

    SoundSourceData::SetAuthoring(true);
    table->Save();
    auto saved = SoundTableFile::Read(read(), "saved", "saved");
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->soundSourceList[1]->volume, 0.5f);
    EXPECT_EQ(saved->soundSourceList.size(), table->soundSourceList.size());
    fs::remove_all(dir);
}

TEST_F(SoundTableFileTest, SaveReplacesTheFileWholeOrNotAtAll) {
    const fs::path dir = fs::temp_directory_path() / ("sound_atomic_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    UseAssets(FIXTURE_ASSETS);
    auto table = Engine::Resources::Load<SoundSourceData>("Sound/Tables/Ward");
    ASSERT_NE(table, nullptr);
    SoundSourceData::SetAuthoring(true);

    // An absolute path, as a tool outside the assets folder gives it.
    table->sourceFile = (dir / "Ward.sound.json").string();
    // Just the destination has moved: the rows still come from the fixture, whose own file is not
    // written.
    EXPECT_TRUE(table->Save());
    auto saved = SoundTableFile::Read(*Engine::ReadWholeFile(table->sourceFile), "saved", "saved");
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->soundSourceList.size(), table->soundSourceList.size());
    EXPECT_FALSE(fs::exists(table->sourceFile + ".saving")) << "nothing is left beside the table";

    // Where the table cannot be put (a folder stands there), what stood there stays untouched.
    fs::create_directories(dir / "Taken.sound.json" / "inside");
    // A file cannot take the place of a folder, least of all one that holds something, so putting
    // the table there fails without needing special permissions.
    table->sourceFile = (dir / "Taken.sound.json").string();
    // Cleared so the message checked below can come from this save alone.
    ClearLogs();
    EXPECT_FALSE(table->Save());
    EXPECT_TRUE(Logged("Could not write the sound table " + table->sourceFile));
    EXPECT_TRUE(fs::is_directory(dir / "Taken.sound.json" / "inside"));
    EXPECT_FALSE(fs::exists(table->sourceFile + ".saving"));
    fs::remove_all(dir);
}

// The game's own tables: each loads, keeps every column, has unique keys, and every clip it
// names is a recording under assets/ or listed in the clip manifest with a sound that suits its
// channel.
TEST_F(SoundTableFileTest, TheGamesTablesLoadAndEveryClipTheyNameExists) {
    UseAssets(HOSPITAL_ASSETS_DIR);
    LoadEnglishBundle();
    const std::vector<std::string> paths = Engine::Resources::PathsUnder(typeid(SoundSourceData), "");
    // Without this a wrong assets folder would give no tables, and the loop would pass having
    // checked nothing.
    ASSERT_FALSE(paths.empty());
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        // The error count at the end of the loop body then belongs to this table alone, load and
        // Init included.
        ClearLogs();
        auto table = Engine::Resources::Load<SoundSourceData>(path);
        ASSERT_NE(table, nullptr);
        std::set<std::string> keys;
        for (const auto& row : table->soundSourceList) {
            SCOPED_TRACE(row->key);
            EXPECT_FALSE(row->key.empty());
            // insert gives false for a key that is already in the set; a second row with that key
            // would never be played by it.
            EXPECT_TRUE(keys.insert(row->key).second) << "duplicate key";
            if (row->type == ESoundType::Effect) {
                EXPECT_NE(row->overlap, 0);
            }
            EXPECT_GT(row->volume, 0.0f);
            if (row->localize) {
                const auto names = Util::ExpandFileName(row->fileName);
                // A failed ASSERT ends the whole test here, so later tables go unchecked; it
                // guards the dereference and the loop, which would pass over an empty list in
                // silence.
                ASSERT_TRUE(names.has_value());
                ASSERT_FALSE(names->empty());
                for (const std::string& name : *names)
                    EXPECT_NE(BundleClips::GetAudioClipByName(name), nullptr) << name;
            } else {
                // These clips were loaded with the table, so an empty list means no path was given
                // or none could be loaded.
                EXPECT_FALSE(row->clips.empty());
            }
        }
        // Puts the bundle's clips on the localized rows, so the loop below checks them too;
        // duplicate keys would also log an error here.
        table->Init();
        // A clip we have no recording of sounds as its channel asks: music a tune, narration a
        // babble, effects a blip, buttons a click; none is silent.
        const std::map<ESoundType, Engine::EGeneratedTone> suits = {
            {ESoundType::Bgm, Engine::EGeneratedTone::Tune},
            {ESoundType::Narration, Engine::EGeneratedTone::Babble},
            {ESoundType::Effect, Engine::EGeneratedTone::Tone},
            {ESoundType::UI, Engine::EGeneratedTone::Click},
        };
        for (const auto& row : table->soundSourceList) {
            for (const auto& clip : row->clips) {
                if (!clip->isGenerated()) continue;
                // at throws for a channel that is not in the map, so a new sound type needs an
                // entry there.
                EXPECT_EQ(clip->generatedTone(), suits.at(row->type)) << row->key << " " << clip->name();
                EXPECT_GT(clip->dataFrames(), 0) << row->key << " " << clip->name();
            }
        }
        EXPECT_EQ(CountLogged(Engine::ELogType::Error), 0) << (logs().empty() ? "" : logs()[0].text);
    }
}

}  // namespace
}  // namespace Tovix::Module::Sound
