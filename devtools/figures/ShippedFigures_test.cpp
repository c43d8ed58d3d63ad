// The doctors and patients as the game ships them: made from their descriptions, loading and
// playing without a warning, holding what their scenes ask of them, drawn with looks a child
// recognises, showing their mood on their face, and leaning toward a tool without leaving their
// heads; and the openings' sound tables holding every key the openings and endings play.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "devtools/figures/FigureSet.h"
#include "devtools/figures/FigureSources.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Resources.h"
#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/testing/EngineTest.h"
#include "stage/framework/GameData.h"

namespace {

namespace fs = std::filesystem;
using Figures::Json;

// The first column of a row is the cure's index, the same reading ReadSources uses.
bool Emergency(const GameData& tables, int cure) {
    for (const auto& row : tables.emergencyList)
        if (row[0] == cure) return true;
    return false;
}

// The skeleton files of the set, as asset paths ("Figures/rou/rou_cold").
std::vector<std::string> SkeletonPaths(const Figures::FigureSet& set) {
    // The looks also lie under Figures/ and end in ".json", so they are excluded by folder. The
    // five characters cut from the end are that extension, because assets are loaded without it.
    std::vector<std::string> out;
    for (const auto& f : set.files)
        if (f.path.starts_with("Figures/") && !f.path.starts_with("Figures/Looks/") && f.path.ends_with(".json"))
            out.push_back(f.path.substr(0, f.path.size() - 5));
    return out;
}

// Gives each test an engine with the game's assets installed, an empty scene and a freshly made
// set. The set holds texts in memory, while the tests load figures by asset path; the first test
// ties the two together by comparing the set with the assets folder.
class ShippedFigures : public Engine::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::RegisterContentTypes(Engine::TypeRegistry::Instance());
        Engine::InstallAssets(HOSPITAL_ASSETS_DIR);
        Engine::InstallContent();
        // The scene's builder does nothing, so the figures a test shows are the only things it
        // adds.
        Engine::SceneManager::RegisterScene("Figures", [] {});
        ASSERT_TRUE(Engine::SceneManager::LoadSceneNow("Figures"));
        set = Figures::MakeFigureSet(HOSPITAL_ASSETS_DIR, tables);
        // A fault in the descriptions fails the test without stopping it, so the whole list is
        // printed.
        for (const std::string& e : set.errors) ADD_FAILURE() << e;
        // Drops what the set-up logged, so that ExpectNoWarnings sees only lines from the test
        // itself.
        ClearLogs();
    }

    // The caller destroys the component's game object when done; otherwise the figure stays in the
    // scene and is stepped along with the next ones.
    Engine::SkeletonAnimation* Show(const std::string& path) {
        Engine::GameObject* go = Engine::GameObject::Create(path);
        auto* sk = go->AddComponent<Engine::SkeletonAnimation>();
        sk->SetSkeletonDataAsset(path);
        return sk;
    }

    // Counts any line that is not a plain log as a failure, then clears the log, so the next call
    // reports only what came after this one.
    void ExpectNoWarnings() {
        for (const auto& line : logs())
            if (line.type != Engine::ELogType::Log) ADD_FAILURE() << line.text;
        ClearLogs();
    }

    const GameData tables;
    Figures::FigureSet set;
};

// Fails when a description, the glyph table or a game table was changed without running the maker
// again, and also when an old file was left behind.
TEST_F(ShippedFigures, TheFilesInTheTreeAreWhatTheDescriptionsMake) {
    ASSERT_FALSE(set.files.empty());
    for (const std::string& d : Figures::Differences(set, HOSPITAL_ASSETS_DIR))
        ADD_FAILURE() << d << " (run build/devtools/figures/figure-maker)";
}

// Goes by the files of the set, so a new scene is covered without a change here. Problems that
// only show up while playing are caught through the log.
TEST_F(ShippedFigures, EveryFileLoadsAndPlaysEveryAnimationAndSkinWithoutAWarning) {
    const std::vector<std::string> paths = SkeletonPaths(set);
    // The sum is 53: 6 doctor files, 13 lobby files and 34 pairs of patient and cure. It is a
    // lower bound, because scenes of their own add further files.
    EXPECT_GE(paths.size(), 2u * 3 + 13 + 34) << "doctors in three scenes, every patient in the lobby and its cures";
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        Engine::SkeletonAnimation* sk = Show(path);
        ASSERT_TRUE(sk->valid());
        const Engine::SkeletonData& data = sk->skeletonData();
        // Without this, a file that lost its animations would pass, as the loop below would have
        // nothing to check.
        ASSERT_FALSE(data.animations.empty());
        for (const auto& animation : data.animations) {
            EXPECT_GT(animation->duration, 0.2f) << animation->name;
            EXPECT_EQ(animation->name.find('-'), std::string::npos) << "a hyphen reads as a chain: " << animation->name;
            // Every face, mood or plaster an animation shows is one its slot has.
            for (const auto& timeline : animation->attachmentTimelines)
                for (const std::string& name : timeline.names) {
                    // An empty name in a timeline clears the slot, so there is no attachment to
                    // look for.
                    if (name.empty()) continue;
                    bool found = false;
                    // One skin that has the attachment in this slot is enough; it need not be the
                    // default one.
                    for (const auto& skin : data.skins) found = found || skin->Find(timeline.slot, name) != nullptr;
                    EXPECT_TRUE(found) << animation->name << " shows " << name;
                }
            // The animation is really played for two frames, because a fault in applying it may
            // show up only as a log line.
            sk->SetAnimation(0, animation->name, true);
            StepFrames(2);
        }
        for (const auto& skin : data.skins) EXPECT_TRUE(sk->SetSkin(skin->name));
        StepFrames(1);
        ExpectNoWarnings();
        Engine::Destroy(sk->gameObject());
    }
}

// Derives the expected files from the game's tables and not from the set, so a file the maker did
// not make fails at loading. The needs are written out by hand and have to follow when a scene
// starts to play another animation.
TEST_F(ShippedFigures, EveryFigureHasWhatItsScenesAskOfIt) {
    // What each kind of scene plays on a figure, {cure} standing for the cure's name.
    struct Need {
        const char* name;
        bool doctor;
        std::vector<const char*> animations;
    };
    const Need ordinaryPatient = {"a patient in an ordinary cure",
                                  false,
                                  {"common01_op_{cure}/idle", "common01_op_{cure}/talk", "common01_ed_{cure}/ending"}};
    const Need emergencyPatient = {"a patient in an emergency cure",
                                   false,
                                   {"common03_emergency_op_{cure}/pain", "common03_emergency_op_{cure}/tab",
                                    "common03_emergency_op_{cure}/down", "common03_emergency_ed_{cure}/ending"}};
    const Need lobbyPatient = {
        "a patient in the lobby",
        false,
        {"04_contents/standup_{cure}", "04_contents/walk_sick_{cure}", "04_contents/walk_done_{cure}",
         "04_contents/sit_{cure}", "04_contents/idle_1_{cure}", "04_contents/idle_2_{cure}"}};
    // The key is the last part of the file name: "hospital" leads to "pemo_hospital".
    const std::map<std::string, Need> doctorNeeds = {
        {"hospital",
         {"a doctor in the ordinary cures",
          true,
          {"common01_op/idle", "common01_op/idle_2", "common01_op/talk", "common01_ed/talk", "common01_ed/ending"}}},
        {"emergency",
         {"a doctor in the emergency cures", true, {"common03_emergency_ed/talk", "common03_emergency_ed/ending"}}},
        {"lobby",
         {"a doctor in the lobby",
          true,
          {"04_contents/walk", "04_contents/talk", "04_contents/idle", "04_contents/joy", "04_contents/surprise",
           "04_contents_select/happy", "04_contents_select/talk", "04_contents_select/idle"}}},
    };

    // Every file, with the cures whose names fill {cure} in it.
    struct File {
        // `need` points at the constants above or into `doctorNeeds`, which outlive the list.
        std::string path;
        const Need* need;
        std::vector<std::string> cures;
    };
    std::vector<File> files;
    // One file for each patient of a cure, such as "Figures/rou/rou_cold", with that cure as its
    // only name to fill in.
    for (size_t d = 0; d < tables.cureName.size(); ++d)
        for (const std::string& patient : tables.curePati[d])
            files.push_back({"Figures/" + patient + "/" + patient + "_" + tables.cureName[d],
                             Emergency(tables, static_cast<int>(d)) ? &emergencyPatient : &ordinaryPatient,
                             {tables.cureName[d]}});
    // The lobby has one file per patient, which must hold the animations of all that patient's
    // ailments.
    for (size_t p = 0; p < tables.patientList.size(); ++p) {
        std::vector<std::string> ailments;
        // Negative entries are unused places. The remainder does the same as the subtraction in
        // ReadSources: 105 gives cure 5.
        for (int32_t cure : tables.patientCureList[p])
            if (cure >= 0) ailments.push_back(tables.cureName[static_cast<size_t>(cure % 100)]);
        const std::string& patient = tables.patientList[p];
        files.push_back({"Figures/" + patient + "/" + patient + "_lobby", &lobbyPatient, ailments});
    }
    // The doctors' patterns hold no {cure}, so their list of cures stays empty.
    for (const char* doctor : {"pemo", "rask"})
        for (const auto& [scene, need] : doctorNeeds)
            files.push_back({std::string("Figures/") + doctor + "/" + doctor + "_" + scene, &need, {}});
    // An exact count, unlike the bound in the test before: it fails when a cure or patient is
    // added to the tables, a reminder to look over the needs as well.
    EXPECT_EQ(files.size(), 34u + 13u + 6u);

    for (const File& file : files) {
        SCOPED_TRACE(file.path + ", " + file.need->name);
        auto data = Engine::Resources::Load<Engine::SkeletonData>(file.path);
        ASSERT_TRUE(data);
        for (const char* pattern : file.need->animations) {
            // A pattern without {cure} is checked once, with an empty name that replaces nothing.
            // One with it is checked for each ailment, so "04_contents/sit_{cure}" and "skin" ask
            // for "04_contents/sit_skin".
            const std::vector<std::string> cures =
                std::string(pattern).find("{cure}") != std::string::npos ? file.cures : std::vector<std::string>{""};
            for (const std::string& cure : cures) {
                const std::string name = Figures::ReplaceAll(pattern, "{cure}", cure);
                EXPECT_NE(data->FindAnimation(name), nullptr) << name;
            }
        }
        // The tools' eye followers, and the mood slots every animation keys.
        for (const char* bone : {"eye", "mth_eye"}) EXPECT_GE(data->FindBoneIndex(bone), 0) << bone;
        for (const char* slot : {"face", "fx", "sign"}) EXPECT_GE(data->FindSlotIndex(slot), 0) << slot;
        // Glasses and plasters are worn by patients only, so a doctor's file is done here.
        if (file.need->doctor) continue;
        // What the lobby and the endings dress a cured patient with.
        for (const char* skin : {"glasses_circle", "glasses_square", "glasses_heart"})
            EXPECT_NE(data->FindSkin(skin), nullptr) << skin;
        // Four slots with four plasters each make 16 combinations. They are looked up in the
        // default skin, so a plaster can be put on whichever glasses skin is in use.
        for (int band = 0; band < 4; ++band) {
            const int slot = data->FindSlotIndex("bands_" + std::to_string(band));
            // Stops the test, since the negative index of a missing slot must not be used for the
            // lookups below.
            ASSERT_GE(slot, 0) << band;
            for (const char* plaster : {"band_bear", "band_strawberry", "band_star", "band_heart"})
                EXPECT_NE(data->defaultSkin->Find(slot, plaster), nullptr) << band << " " << plaster;
        }
    }
}

// Collects the region names first and checks them afterwards, so a look shared by many figures is
// loaded and reported once.
TEST_F(ShippedFigures, EveryRegionHasALookAndFacesAreGlyphsAChildRecognises) {
    std::set<std::string> regions;
    for (const std::string& path : SkeletonPaths(set)) {
        auto data = Engine::Resources::Load<Engine::SkeletonData>(path);
        ASSERT_TRUE(data) << path;
        for (const auto& skin : data->skins)
            for (const auto& bySlot : skin->attachments)
                for (const auto& [key, attachment] : bySlot) regions.insert(attachment.regionName);
    }
    // Guards the collecting itself: with few or no regions found, the loop below would pass
    // without proving anything.
    EXPECT_GT(regions.size(), 100u);
    for (const std::string& region : regions) {
        SCOPED_TRACE(region);
        auto sprite = Engine::Resources::Load<Engine::Sprite>(region);
        ASSERT_TRUE(sprite);
        // Either form will do for an ordinary region; the stricter demand for a texture follows
        // for the glyphs.
        ASSERT_TRUE(sprite->texture() || sprite->placeholder());
        // Heads, faces, moods, signs, plasters and glasses are glyphs: painted pixels, not boxes.
        const std::string part = region.substr(region.find_last_of('/') + 1);
        // A head lies in its figure's own folder and is known by the last part of its name; the
        // shared looks are known by their owner's folder. For a name without a slash, the position
        // wraps to 0 and `part` is the whole name.
        if (part == "head" || region.find("/common/") != std::string::npos) {
            EXPECT_TRUE(sprite->texture()) << "a glyph in none of the fonts";
        }
    }
    ExpectNoWarnings();
}

// Plays one animation for a set time and reads which attachment a slot then holds. Some cases play
// another animation first, to prove that the new one replaces or clears what the old one left.
TEST_F(ShippedFigures, TheFaceShowsTheMoodOfTheAnimation) {
    struct Case {
        const char* name;
        const char* file;
        const char* before;  // played first, for a mood that must not linger
        const char* animation;
        // The times are picked to fall inside a mouth shape: the cold patient's is shut at 0.1 and
        // open at 0.35, a doctor's open at 0.1 and shut at 0.3. Changing the rhythm of talking
        // means choosing them again.
        double seconds;
        const char* slot;
        const char* shown;  // "" for nothing: the figure's own face
    } cases[] = {
        {"a cold patient sneezes while waiting", "rou/rou_cold", "", "common01_op_cold/idle", 0.5, "face", "face_cold"},
        {"its face is its sign", "rou/rou_cold", "", "common01_op_cold/idle", 0.5, "sign", ""},
        {"a broken bone shows its sign", "jackjack/jackjack_bone", "", "common01_op_bone/idle", 0.5, "sign",
         "sign_bone"},
        {"telling what is wrong, mouth shut", "rou/rou_cold", "", "common01_op_cold/talk", 0.1, "face", "face_cold"},
        {"telling what is wrong, mouth open", "rou/rou_cold", "", "common01_op_cold/talk", 0.35, "face", "face_moan"},
        {"cured at the ending", "bell/bell_cold", "common01_op_cold/idle", "common01_ed_cold/ending", 0.5, "face",
         "face_cured"},
        {"cured, sparkling", "bell/bell_cold", "", "common01_ed_cold/ending", 0.5, "fx", "fx_sparkle"},
        {"cured, the sign gone", "jackjack/jackjack_bone", "common01_op_bone/idle", "common01_ed_bone/ending", 0.5,
         "sign", ""},
        {"a doctor at the desk has its own face", "pemo/pemo_hospital", "common01_ed/ending", "common01_op/idle", 0.5,
         "face", ""},
        {"a doctor talking, mouth open", "rask/rask_hospital", "", "common01_op/talk", 0.1, "face", "face_talk"},
        {"a doctor talking, mouth shut", "rask/rask_hospital", "", "common01_op/talk", 0.3, "face", ""},
        {"a doctor pleased in the lobby", "pemo/pemo_lobby", "", "04_contents/joy", 0.3, "face", "face_joy"},
        {"a doctor hearing the telephone", "rask/rask_lobby", "", "04_contents/surprise", 0.3, "face", "face_surprise"},
        {"a patient waiting with its ailment", "bob/bob_lobby", "", "04_contents/idle_1_skin", 0.5, "face",
         "face_skin"},
        {"a patient walking out cured", "bob/bob_lobby", "04_contents/idle_1_skin", "04_contents/walk_done_love", 0.3,
         "face", "face_cured"},
        {"a patient picked up from the ambulance", "sean/sean_octopus", "common03_emergency_op_octopus/pain",
         "common03_emergency_op_octopus/tab", 0.2, "face", "face_surprise"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::SkeletonAnimation* sk = Show(std::string("Figures/") + c.file);
        ASSERT_TRUE(sk->valid());
        // The first animation runs for 0.3 seconds, long enough to set its mood. For the broken
        // bone it puts "sign_bone" in the slot, and the ending has to empty it.
        if (*c.before) {
            ASSERT_TRUE(sk->SetAnimation(0, c.before, true));
            StepSeconds(0.3);
        }
        ASSERT_TRUE(sk->SetAnimation(0, c.animation, true));
        StepSeconds(c.seconds);
        const Engine::Slot* slot = sk->FindSlot(c.slot);
        // The slot itself must exist, or a misspelt name would look like an empty slot.
        ASSERT_TRUE(slot);
        // A slot without an attachment compares as the empty string, which is how a case asks for
        // nothing to be shown.
        EXPECT_EQ(slot->attachment ? slot->attachment->name : "", c.shown);
        Engine::Destroy(sk->gameObject());
    }
    ExpectNoWarnings();
}

// Puts each follower bone at the tool's position, as a stage does, and measures how far it really
// moves in the world. Both followers of each doctor and patient are tried in the lobby file.
TEST_F(ShippedFigures, TheFaceLeansALittleTowardAToolAndComesBack) {
    const Engine::Vector3 tool(4.0f, 2.5f, 0);
    std::vector<std::string> figures = {"pemo", "rask"};
    figures.insert(figures.end(), tables.patientList.begin(), tables.patientList.end());
    for (const std::string& figure : figures) {
        SCOPED_TRACE(figure);
        Engine::SkeletonAnimation* sk = Show("Figures/" + figure + "/" + figure + "_lobby");
        // Moves the figure away from the origin, so that mixing up world and figure coordinates
        // would show in the result.
        sk->transform()->SetLocalPosition(Engine::Vector3(-1.0f, -2.0f, 0));
        // The rest position is read from the world transforms, which have to take in the move
        // first.
        sk->skeleton().UpdateWorldTransform();
        for (const char* name : {"eye", "mth_eye"}) {
            SCOPED_TRACE(name);
            Engine::Bone* bone = sk->FindBone(name);
            ASSERT_TRUE(bone);
            // Kept in the bone's own coordinates, to put it back exactly after the measurement.
            const float restX = bone->x, restY = bone->y;
            const Engine::Vector3 rest = sk->GetBoneWorldPosition(*bone);
            // As a stage moves the follower: the tool's position in the figure's own space.
            const Engine::Vector2 local = sk->WorldToSkeleton(tool);
            bone->x = local.x;
            bone->y = local.y;
            // Writing x and y has no effect on the world position until the transforms are
            // computed again.
            sk->skeleton().UpdateWorldTransform();
            const Engine::Vector3 moved = sk->GetBoneWorldPosition(*bone);
            // The limits are shares of the distance to the tool. From the figure's origin at (-1,
            // -2) to (4, 2.5) it is about 6.7, so a bone resting there would have to move between
            // about 0.13 and 0.67.
            const float lean = (moved - rest).magnitude(), away = (tool - rest).magnitude();
            EXPECT_GT(lean, 0.02f * away);
            EXPECT_LT(lean, 0.1f * away) << "the face stays on its head";
            // Both vectors are divided by their lengths, so the product is the cosine of the angle
            // between them; above 0.99 means less than about 8 degrees off.
            EXPECT_GT(Engine::Vector3::Dot((moved - rest) / lean, (tool - rest) / away), 0.99f) << "toward the tool";
            // Back to rest before the next follower is tried, and a check that nothing of the lean
            // remains in the skeleton.
            bone->x = restX;
            bone->y = restY;
            sk->skeleton().UpdateWorldTransform();
            EXPECT_LT((sk->GetBoneWorldPosition(*bone) - rest).magnitude(), 1e-4f);
        }
        Engine::Destroy(sk->gameObject());
    }
}

// Maps each key to its sound type. A file that cannot be read is parsed as empty text, which is
// not JSON, so it ends up as a fault and an empty map. For a repeated key the first row counts and
// the second is reported.
std::map<std::string, std::string> TableTypes(const std::string& path, std::vector<std::string>& faults) {
    const Json table =
        Json::parse(Engine::ReadWholeFile(std::string(HOSPITAL_ASSETS_DIR) + "/" + path).value_or(""), nullptr, false);
    std::map<std::string, std::string> types;
    if (table.is_discarded()) faults.push_back(path + " is not JSON");
    for (const Json& row : Figures::List(table, "soundSourceList"))
        if (!types.emplace(row.value("key", ""), row.value("type", "")).second)
            faults.push_back(path + ": a second row " + row.value("key", ""));
    return types;
}

// Reads the tables from the assets folder and works out the keys again from the game's tables,
// without calling MakeOpeningSounds. Only missing rows and wrong types fail; a row nobody asks for
// here does not.
TEST_F(ShippedFigures, TheOpeningsSoundTablesHoldEveryKeyTheOpeningsAndEndingsPlay) {
    std::vector<std::string> faults;
    const auto hospital = TableTypes("Sound/Tables/HospitalOP.sound.json", faults);
    const auto emergency = TableTypes("Sound/Tables/EmergencyOpAndEd.sound.json", faults);
    for (const std::string& f : faults) ADD_FAILURE() << f;
    const std::vector<std::string> doctors = {"pemo", "rask"};
    // Tells a missing row from one of the wrong type, and goes on after either, so one run lists
    // the keys that fail.
    auto expect = [](const std::map<std::string, std::string>& table, const std::string& key, const char* type) {
        auto it = table.find(key);
        if (it == table.end()) {
            ADD_FAILURE() << "no row " << key;
        } else {
            EXPECT_EQ(it->second, type) << key;
        }
    };
    // Written out again on purpose of independence from the maker: 19 and "bone" must give
    // "narr_hospital_019_bone".
    auto line = [](int number, const std::string& stage) {
        char text[32];
        std::snprintf(text, sizeof text, "narr_hospital_%03d_", number);
        return text + stage;
    };
    for (size_t d = 0; d < tables.cureName.size(); ++d) {
        const std::string& s = tables.cureName[d];
        SCOPED_TRACE(s);
        if (!Emergency(tables, static_cast<int>(d))) {
            // Greeting 17, praise 19, ending 21: one line per doctor, the base plus the doctor's index.
            for (int i = 0; i < 2; ++i)
                for (int base : {17, 19, 21}) expect(hospital, line(base + i, s), "Narration");
            for (const std::string& doctor : doctors) {
                expect(hospital, s + "_open_" + doctor + "_agree", "Narration");
                expect(hospital, s + "_end_" + doctor, "Narration");
            }
            // Unlike the doctors' keys, these differ from cure to cure, since only the cure's own
            // patients speak.
            for (const std::string& patient : tables.curePati[d]) {
                expect(hospital, s + "_open_" + patient, "Narration");
                expect(hospital, s + "_end_" + patient, "Narration");
            }
            expect(hospital, s + "_open_speech", "Effect");
            continue;
        }
        // Asked for again with each emergency cure, though the table holds a single row for each
        // effect.
        for (const char* effect :
             {"car_go_back", "car_go_out", "character_select", "character_set", "character_put_01"})
            expect(emergency, effect, "Effect");
        for (const std::string& doctor : doctors) {
            expect(emergency, s + "_narr_" + doctor, "Narration");
            expect(emergency, s + "_narr_ed_" + doctor, "Narration");
            expect(emergency, s + "_end_" + doctor, "Narration");
        }
        for (const std::string& patient : tables.curePati[d]) {
            // The intro keys carry the patient's name but not the cure's, so a patient with two
            // emergency cures shares them.
            for (const char* part : {"", "_scream", "_lay"}) expect(emergency, "intro_" + patient + part, "Narration");
            expect(emergency, s + "_end_" + patient, "Narration");
        }
    }
}

}  // namespace
