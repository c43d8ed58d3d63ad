// The figure maker on a copy of the shipped descriptions: what a cure's description adds (the
// recipe's own example), that it changes no file but its cure's, the faults it names, and how the
// check and the write treat the files in the tree.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "devtools/figures/FigureSet.h"
#include "devtools/figures/FigureSources.h"
#include "engine/assets/Resources.h"
#include "engine/skeleton/SkeletonJson.h"
#include "stage/framework/GameData.h"

namespace {

namespace fs = std::filesystem;
using Figures::FigureSet;
using Figures::Json;

// An unreadable file gives an empty string. RecipeExample then finds no fence in it, and the first
// test's check for an empty example fails.
std::string ReadText(const fs::path& file) { return Engine::ReadWholeFile(file.string()).value_or(""); }

// The example description of the recipe in assets/Figures/README.md, so the recipe is what works.
std::string RecipeExample() {
    const std::string readme = ReadText(fs::path(HOSPITAL_ASSETS_DIR) / "Figures/README.md");
    const std::string open = "```json\n";
    const size_t start = readme.find(open);
    // When the opening fence is not found, start is npos and start + 8 wraps round to 7, which
    // find still accepts; the check below looks at both results before substr uses either. The
    // newline belongs to the closing mark, so the example ends without one.
    const size_t end = readme.find("\n```", start + open.size());
    if (start == std::string::npos || end == std::string::npos) return "";
    return readme.substr(start + open.size(), end - start - open.size());
}

// Gives each test an assets folder of its own in the temporary directory, with the shipped
// descriptions but no cure's or scene's. Tests add those, build the set in memory with Make and
// look files up through ByPath; the tree in HOSPITAL_ASSETS_DIR is only read.
class FigureMakerTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test's name and the fixture's address together keep the folders of tests that run at
        // the same time apart. An address can come back in a later run, hence the remove_all
        // first: files left by an aborted run would otherwise mix with this one's.
        _dir = fs::temp_directory_path() / ("figure-maker-" + std::string(info->name()) + "-" +
                                            std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        fs::remove_all(_dir);
        fs::create_directories(_dir / "Figures" / "Source" / "cures");
        fs::create_directories(_dir / "looks");
        // directory_iterator does not go into subfolders, and the test for regular files passes
        // over them, so the shipped cures stay behind and the cures folder starts empty. That lets
        // a test compare a set without any cure description with one that has just its own.
        for (const auto& entry : fs::directory_iterator(fs::path(HOSPITAL_ASSETS_DIR) / "Figures" / "Source"))
            if (entry.is_regular_file())
                fs::copy_file(entry.path(), _dir / "Figures" / "Source" / entry.path().filename());
        fs::copy_file(fs::path(HOSPITAL_ASSETS_DIR) / "looks" / "figures.json", _dir / "looks" / "figures.json");
    }
    void TearDown() override { fs::remove_all(_dir); }

    void WriteCure(const std::string& cure, const std::string& text) {
        // The stream is a temporary, closed at the end of this statement, so the whole text is in
        // the file before a following Make reads it. A second call for the same cure replaces the
        // file.
        std::ofstream(_dir / "Figures" / "Source" / "cures" / (cure + ".json"), std::ios::binary) << text;
    }
    FigureSet Make() { return Figures::MakeFigureSet(_dir.string(), _tables); }

    static std::map<std::string, std::string> ByPath(const FigureSet& set) {
        std::map<std::string, std::string> out;
        for (const auto& f : set.files) out[f.path] = f.text;
        return out;
    }

    GameData _tables;
    fs::path _dir;
};

TEST_F(FigureMakerTest, TheRecipesExampleGivesTheCuresPatientsItsAnimationsSlotsSkinsAndEvents) {
    const std::string example = RecipeExample();
    ASSERT_FALSE(example.empty()) << "the recipe has an example";
    WriteCure("cold", example);
    const FigureSet set = Make();
    for (const std::string& e : set.errors) ADD_FAILURE() << e;
    const auto files = ByPath(set);
    for (const char* patient : {"bell", "rou"}) {
        SCOPED_TRACE(patient);
        const std::string path = std::string("Figures/") + patient + "/" + patient + "_cold.json";
        ASSERT_TRUE(files.contains(path));
        const Engine::SkeletonLoadResult read = Engine::SkeletonJson::ReadText(files.at(path), path);
        ASSERT_TRUE(read) << read.error;
        const Engine::SkeletonData& data = *read.data;
        for (const char* animation : {"game01_cold/idle", "game01_cold/nose", "game01_cold/joy",
                                      "common01_op_cold/idle", "common01_op_cold/talk", "common01_ed_cold/ending"})
            EXPECT_NE(data.FindAnimation(animation), nullptr) << animation;
        const Engine::Animation* nose = data.FindAnimation("game01_cold/nose");
        ASSERT_NE(nose, nullptr);
        ASSERT_EQ(nose->events.size(), 1u);
        EXPECT_FLOAT_EQ(nose->events[0].time, 0.6f);
        EXPECT_EQ(nose->events[0].data->name, "nose");
        EXPECT_FLOAT_EQ(nose->duration, 1.2f);
        // The runny nose is drawn just in front of the face; each patient has its own arm band.
        EXPECT_EQ(data.FindSlotIndex("runny_nose"), data.FindSlotIndex("face") + 1);
        EXPECT_GE(data.FindSlotIndex(std::string("arm_band_") + patient), 0);
        for (const char* skin : {"apple", "lemon", "grape", "glasses_circle"})
            EXPECT_NE(data.FindSkin(skin), nullptr) << skin;
    }
    EXPECT_TRUE(files.contains("Figures/Looks/cold/runny_nose.sprite.json"));
}

// Makes the set twice, without and with the recipe as the cold's description, and compares them
// path by path. The skeletons bell_cold and rou_cold are in both sets, because a cure's patients
// get their files even without a description, so they count as changed by their text; the cure's
// looks count as new paths.
TEST_F(FigureMakerTest, ACureChangesNoFileButItsOwn) {
    const auto before = ByPath(Make());
    WriteCure("cold", RecipeExample());
    const FigureSet with = Make();
    ASSERT_TRUE(with.errors.empty()) << with.errors.front();
    const auto after = ByPath(with);
    std::set<std::string> changed;
    for (const auto& [path, text] : after)
        if (!before.contains(path) || before.at(path) != text) changed.insert(path);
    // Going through the first set as well catches a file that disappears, which the loop over the
    // second cannot see.
    for (const auto& [path, text] : before) EXPECT_TRUE(after.contains(path)) << path << " went away";
    std::set<std::string> expected = {"Figures/bell/bell_cold.json", "Figures/rou/rou_cold.json"};
    for (const char* look : {"runny_nose", "arm_band", "apple", "lemon", "grape"})
        expected.insert(std::string("Figures/Looks/cold/") + look + ".sprite.json");
    // Equality works both ways: it fails on a change outside the cold's files and also when an
    // expected file stays as it was. No doctor is among them, since a doctor gets a file for a
    // cure only when the description has a doctors member.
    EXPECT_EQ(changed, expected);
}

TEST_F(FigureMakerTest, AnAnimationLastsItsDurationAndItsMotionIsStretchedToIt) {
    // The virus has index 2, so {prefix} becomes game03_virus and the names looked up below are
    // game03_virus/rest and game03_virus/talk.
    WriteCure("virus", R"({"patients": {"all": {"animations": {
        "{prefix}/rest": {"motion": "lie", "mood": "calm", "duration": 2.5},
        "{prefix}/talk": {"motion": "talk", "mood": "talk", "duration": 2.0}}}}})");
    const FigureSet set = Make();
    ASSERT_TRUE(set.errors.empty()) << set.errors.front();
    const Json file = Json::parse(ByPath(set).at("Figures/donna/donna_virus.json"));
    const auto read = Engine::SkeletonJson::ReadText(file.dump(), "donna_virus");
    ASSERT_TRUE(read) << read.error;
    // "lie" keys its bones only at the start: the animation still lasts as long as it says.
    EXPECT_FLOAT_EQ(read.data->FindAnimation("game03_virus/rest")->duration, 2.5f);
    // The talk's head nods at a quarter of the motion and its mouth opens at a quarter of the mood.
    const Json& talk = file["animations"]["game03_virus/talk"];
    // Entry 1 is the second key: 0.25 of the motion times a duration of 2.0 gives 0.5 seconds.
    EXPECT_DOUBLE_EQ(talk["bones"]["head"]["rotate"][1]["time"].get<double>(), 0.5);
    EXPECT_DOUBLE_EQ(talk["slots"]["face"]["attachment"][1]["time"].get<double>(), 0.5);
    EXPECT_TRUE(talk["slots"]["face"]["attachment"][1]["name"].is_null());
}

// Each case breaks one rule in a small description and asks for two things: no files at all, and a
// fault whose text holds the given part. Matching only a part leaves the rest of the line, such as
// the file name in front, free to change.
TEST_F(FigureMakerTest, FaultsInADescriptionAreNamedAndNothingIsMade) {
    struct Case {
        const char* name;
        const char* cure;
        const char* text;
        const char* said;  // a part of the fault's line
    } cases[] = {
        {"outside the prefix", "cold", R"({"patients": {"all": {"animations": {"game1_cold/joy": {"duration": 1}}}}})",
         "neither under the cure's prefix \"game01_cold/\""},
        {"a hyphen in a name", "cold", R"({"patients": {"all": {"animations": {"{prefix}/a-b": {"duration": 1}}}}})",
         "hyphen"},
        {"no duration", "cold", R"({"patients": {"all": {"animations": {"{prefix}/joy": {"motion": "jump"}}}}})",
         "needs a duration"},
        {"unknown motion", "cold",
         R"({"patients": {"all": {"animations": {"{prefix}/joy": {"motion": "hop", "duration": 1}}}}})",
         "no motion \"hop\""},
        {"unknown member", "cold",
         R"({"patients": {"all": {"animations": {"{prefix}/joy": {"durtion": 1, "duration": 1}}}}})",
         "unknown member \"durtion\""},
        {"unknown look", "cold",
         R"({"patients": {"all": {"slots": [{"name": "tear", "bone": "eye"}], "attachments": {"tear": {"tear": {"look": "tears"}}}}}})",
         "no look \"tears\""},
        {"slot on a missing bone", "cold", R"({"patients": {"all": {"slots": [{"name": "tear", "bone": "nose"}]}}})",
         "bone \"nose\" not found"},
        {"a slot after a missing one", "cold",
         R"({"patients": {"all": {"slots": [{"name": "tear", "bone": "eye", "after": "nose"}]}}})",
         "should follow \"nose\""},
        {"an attachment no skin has", "cold",
         R"({"patients": {"all": {"animations": {"{prefix}/joy": {"duration": 1, "keys": {"slots": {"face": {"attachment": [{"name": "face_sad"}]}}}}}}}})",
         "shows \"face_sad\" in slot \"face\""},
        {"an event never declared", "cold",
         R"({"patients": {"all": {"animations": {"{prefix}/nose": {"duration": 1, "events": [{"time": 0.5, "name": "nose"}]}}}}})",
         "unknown event \"nose\""},
        {"a timeline kind that does not exist", "cold",
         R"({"patients": {"all": {"animations": {"{prefix}/joy": {"duration": 1, "keys": {"bones": {"head": {"rotation": []}}}}}}}})",
         "no timeline \"rotation\""},
        {"not the cure's patient", "cold", R"({"patients": {"tom": {}}})", "tom is not one of this cure's patients"},
        {"no such cure", "flu", R"({})", "no cure is called flu"},
        {"an emergency cure without a prefix", "octopus",
         R"({"patients": {"all": {"animations": {"ink": {"duration": 1}}}}})", "has no animation prefix"},
        {"a value of the wrong kind", "cold",
         R"({"patients": {"all": {"animations": {"{prefix}/joy": {"duration": 1, "mood": 3}}}}})",
         "a value of the wrong kind"},
        {"not JSON", "cold", R"({"patients": )", "not a JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Descriptions of earlier cases must go first: flu.json would add its fault to the later
        // cases and could alone keep their sets empty, so their check for no files would prove
        // nothing.
        for (const auto& entry : fs::directory_iterator(_dir / "Figures" / "Source" / "cures"))
            fs::remove(entry.path());
        WriteCure(c.cure, c.text);
        const FigureSet set = Make();
        EXPECT_TRUE(set.files.empty());
        bool said = false;
        for (const std::string& e : set.errors) said = said || e.find(c.said) != std::string::npos;
        EXPECT_TRUE(said) << (set.errors.empty() ? "no fault at all" : set.errors.front());
    }
}

// A scene that is no cure (the intro): a table of scenes.json beside the cure scenes' gives each
// doctor a file named after it, and scenes/<scene>.json adds slots and skins as a cure's does.
TEST_F(FigureMakerTest, ASceneOfItsOwnGivesEachDoctorItsFileWithItsDescriptionsSkins) {
    fs::create_directories(_dir / "Figures" / "Source" / "scenes");
    auto writeScene = [&](const std::string& scene, const std::string& text) {
        std::ofstream(_dir / "Figures" / "Source" / "scenes" / (scene + ".json"), std::ios::binary) << text;
    };
    // This adds a slot and a skin but no animations: a scene has no prefix to name new ones under,
    // as the last case below shows. The slot follows head, so its index has to be head's plus one.
    writeScene("intro", R"({"looks": {"cap": {"glyph": "🧢", "size": [64, 64]}},
        "doctors": {"all": {"slots": [{"name": "cap", "bone": "head", "after": "head"}],
                            "skins": {"capped": {"cap": {"cap": {"look": "cap", "y": 0.9, "width": 0.5, "height": 0.3}}}}}}})");
    FigureSet set = Make();
    for (const std::string& e : set.errors) ADD_FAILURE() << e;
    const auto files = ByPath(set);
    for (const char* doctor : {"pemo", "rask"}) {
        SCOPED_TRACE(doctor);
        const std::string path = std::string("Figures/") + doctor + "/" + doctor + "_intro.json";
        ASSERT_TRUE(files.contains(path));
        const Engine::SkeletonLoadResult read = Engine::SkeletonJson::ReadText(files.at(path), path);
        ASSERT_TRUE(read) << read.error;
        for (const char* animation :
             {"clothing/walk_r", "clothing/idle", "clothing/joy", "ending/run_r", "ending/pose"})
            EXPECT_NE(read.data->FindAnimation(animation), nullptr) << animation;
        EXPECT_NE(read.data->FindSkin("capped"), nullptr);
        EXPECT_EQ(read.data->FindSlotIndex("cap"), read.data->FindSlotIndex("head") + 1);
    }
    EXPECT_TRUE(files.contains("Figures/Looks/intro/cap.sprite.json"));
    EXPECT_FALSE(files.contains("Figures/rou/rou_intro.json")) << "the intro has no patients";

    // As in the cases for cures, each runs alone in the folder. The lobby does have a table in
    // scenes.json, yet it belongs to the cure scenes, so a description for it is refused just like
    // one for the unknown garden.
    struct Case {
        const char* name;
        const char* scene;
        const char* text;
        const char* said;
    } cases[] = {
        {"a scene scenes.json lacks", "garden", R"({})", "scenes.json has no scene of its own called garden"},
        {"a cure scene's table", "lobby", R"({})", "scenes.json has no scene of its own called lobby"},
        {"no such figure", "intro", R"({"doctors": {"mira": {}}})", "mira is no doctor or patient of the game"},
        {"an animation the scene lacks", "intro",
         R"({"doctors": {"all": {"animations": {"clothing/dance": {"duration": 1}}}}})", "has no animation prefix"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& entry : fs::directory_iterator(_dir / "Figures" / "Source" / "scenes"))
            fs::remove(entry.path());
        writeScene(c.scene, c.text);
        set = Make();
        EXPECT_TRUE(set.files.empty());
        bool said = false;
        for (const std::string& e : set.errors) said = said || e.find(c.said) != std::string::npos;
        EXPECT_TRUE(said) << (set.errors.empty() ? "no fault at all" : set.errors.front());
    }
}

// Writes a set, damages the tree in three ways and writes the same set again. The set is made only
// once, so whatever Differences reports comes from the tree.
TEST_F(FigureMakerTest, TheCheckNamesWhatDiffersAndTheWriteLeavesTheTreeAsMade) {
    const FigureSet set = Make();
    ASSERT_TRUE(set.errors.empty()) << set.errors.front();
    std::vector<std::string> errors;
    ASSERT_TRUE(Figures::WriteFigureSet(set, _dir.string(), errors));
    EXPECT_TRUE(Figures::Differences(set, _dir.string()).empty());

    // One added space is enough for "differs", as files are compared by their whole text.
    // rou_flu.json is left over because flu is no cure and the set has no such path; the removed
    // look is missing.
    std::ofstream(_dir / "Figures/rou/rou_cold.json", std::ios::app) << " ";
    std::ofstream(_dir / "Figures/rou/rou_flu.json") << "{}";
    fs::remove(_dir / "Figures/Looks/common/face_joy.sprite.json");
    // Missing and differing files come first, in the set's order by path, where Looks sorts before
    // rou because capitals come before small letters in byte order. Left over files follow as a
    // group of their own.
    const std::vector<std::string> expected = {"missing Figures/Looks/common/face_joy.sprite.json",
                                               "differs Figures/rou/rou_cold.json",
                                               "left over Figures/rou/rou_flu.json"};
    EXPECT_EQ(Figures::Differences(set, _dir.string()), expected);
    // The descriptions and the recipe are the maker's sources, never left over.
    EXPECT_FALSE(Figures::MadeByFigureMaker("Figures/Source/body.json"));
    EXPECT_FALSE(Figures::MadeByFigureMaker("Figures/README.md"));

    // This write brings back the missing look, rewrites rou_cold.json and removes rou_flu.json. It
    // reuses errors, which has to be empty still for the result to be true.
    ASSERT_TRUE(Figures::WriteFigureSet(set, _dir.string(), errors));
    EXPECT_TRUE(Figures::Differences(set, _dir.string()).empty());
    // The search for left over files walks the whole Figures folder, so this checks that the
    // removal passed over the sources.
    EXPECT_TRUE(fs::exists(_dir / "Figures/Source/body.json"));
}

}  // namespace
