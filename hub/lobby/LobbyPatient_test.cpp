// The waiting room: who sits where with what, the patient back from a cure walking out dressed
// with what it got and a new one coming in, patients acting up in pairs, and a tap to a cure.
#include "hub/lobby/LobbyPatient.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "hub/lobby/LobbyManager.h"
#include "hub/lobby/LobbyPatientManager.h"
#include "hub/lobby/LobbyTest.h"
#include "stage/common/Common.h"
#include "stage/framework/GameData.h"
#include "stage/tools/EffectManager.h"

namespace {

using namespace LobbyTesting;

// The greeting is over and the lobby may be touched.
constexpr double TOUCHABLE = 1 + GREETING_CLIP + 0.3;

// A missing slot and a bare slot both give "", which is what an empty string in the expected bands
// stands for.
std::string Attachment(LobbyPatient* figure, const std::string& slot) {
    Engine::Slot* s = figure->sk->FindSlot(slot);
    return s && s->attachment ? s->attachment->name : std::string();
}

bool ParentShown(LobbyPatient* figure) { return figure->transform()->parent()->gameObject()->activeSelf(); }

// Adds up booleans, counting direct children only.
int Active(Engine::Transform* pool) {
    int active = 0;
    for (Engine::Transform* child : pool->children()) active += child->gameObject()->activeSelf();
    return active;
}

class LobbyPatientTest : public LobbyTest {};

// With no saved places, Init draws all five patients itself; the checks compare each figure with
// the place written for it.
TEST_F(LobbyPatientTest, TheFirstVisitSeatsFiveWaitingPatientsWithFiveDifferentAilmentsAndKeepsTheirPlaces) {
    OpenLobby();
    StepFrames(8);
    const std::vector<LobbyPatient*> seated = Seated();
    std::set<int> ailments;
    const GameData* game = GameData::Instance();
    ASSERT_TRUE(game->savePati.has_value());
    for (int seat = 0; seat < 5; ++seat) {
        LobbyPatient* figure = seated[static_cast<size_t>(seat)];
        ASSERT_NE(figure, nullptr) << "seat " << seat;
        EXPECT_GE(figure->disease, 0);
        EXPECT_LT(figure->disease, 14) << "no emergency ailment waits";
        ailments.insert(figure->disease);
        const int charId = (*game->savePati)[static_cast<size_t>(seat)].charId;
        EXPECT_EQ(game->patientList[static_cast<size_t>(charId)], figure->gameObject()->name());
        EXPECT_EQ((*game->savePati)[static_cast<size_t>(seat)].disease, figure->disease);
        EXPECT_EQ(figure->sk->CurrentAnimationName(0), figure->AniName("idle_1"));
        EXPECT_LT(charId, 9);
    }
    // A set drops repeats, so five entries mean that no two patients share an ailment.
    EXPECT_EQ(ailments.size(), 5u);

    // The next visit seats the same patients in the same places.
    std::vector<std::string> names;
    // Names are kept and not pointers, because the figures are looked up afresh after the second
    // opening. That opening finds savePati filled and takes the restoring branch of Init.
    for (LobbyPatient* figure : seated) names.push_back(figure->gameObject()->name());
    OpenLobby();
    StepFrames(8);
    for (int seat = 0; seat < 5; ++seat)
        EXPECT_EQ(Seated()[static_cast<size_t>(seat)]->gameObject()->name(), names[static_cast<size_t>(seat)]);
}

// Only the drawing of patients applies this rule, so every round must go through it. With five of
// nine figures seated at random, the two would meet in roughly 28 percent of rounds, so forty
// seeds would very likely show a broken rule.
TEST_F(LobbyPatientTest, LalaSmallAndMarthaNeverWaitTogether) {
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        Engine::Random::InitState(seed);
        // Without saved places Init draws again, and with an empty queue it shuffles again from
        // the new seed; leaving either in place would repeat the earlier outcome.
        GameData::Instance()->savePati.reset();
        GameData::Instance()->patiSequenceList.clear();
        OpenLobby();
        StepFrames(8);
        EXPECT_FALSE(ParentShown(Figure("lala_small")) && ParentShown(Figure("martha"))) << "seed " << seed;
    }
}

// Every case sets up what a cure leaves behind, opens the lobby and follows two walks: the
// returning patient going out, and the newcomer taking seat 2.
TEST_F(LobbyPatientTest, APatientBackFromACureWalksOutDressedAndANewOneSitsDownInTheFreedSeat) {
    struct Case {
        const char* name;
        const char* patient;
        const char* scene;
        std::vector<int32_t> tempList;
        int resultExp;
        bool waiting;  // sat in the lobby before
        const char* walk;
        std::vector<std::string> bands;
        std::string skin;
        bool trail;
    } cases[] = {
        {"thorn plasters in slot order",
         "bell",
         "107.Thorn",
         {2, 1},
         5,
         true,
         "walk_done",
         {"band_star", "band_strawberry", "band_bear", "band_bear"},
         "default",
         true},
        {"square glasses from the eyes cure",
         "elon",
         "108.Eyes",
         {1},
         5,
         true,
         "walk_done",
         {"", "", "", ""},
         "glasses_square",
         true},
        {"round glasses when the list is empty",
         "tom",
         "108.Eyes",
         {},
         5,
         true,
         "walk_done",
         {"", "", "", ""},
         "glasses_circle",
         true},
        {"not cured: still unwell, no trail",
         "rou",
         "101.Cold",
         {},
         0,
         true,
         "walk_sick",
         {"", "", "", ""},
         "default",
         false},
        {"bob back from the love emergency",
         "bob",
         "204.Love",
         {},
         7,
         true,
         "walk_done",
         {"", "", "", ""},
         "default",
         true},
        {"an emergency patient comes from the ambulance",
         "sean",
         "202.Octopus",
         {0, 3, 9},
         7,
         false,
         "walk_done",
         {"band_bear", "band_heart", "", "band_bear"},
         "default",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameData* game = GameData::Instance();
        const auto& names = game->patientList;
        // Gives the same number as CharId, the patient's position in patientList, which is what a
        // saved place holds.
        const int id = static_cast<int>(std::find(names.begin(), names.end(), c.patient) - names.begin());
        // Seat 2 holds the patient (or stays empty); others wait there with ailments of their own.
        std::vector<SaveChar> places = {{3, 3}, {5, 2}, {-1, -1}, {6, 4}, {8, 13}};
        // Disease 0 is just a filler here: Init replaces it with the ailment taken from the scene
        // name.
        if (c.waiting) places[2] = {id, 0};
        game->savePati = places;
        game->SetNextScene(c.scene);
        // A name in patiName is what makes Init treat this visit as a return, so it has to be set
        // before the lobby opens, like the scene, the list and the result.
        Common::patiName = c.patient;
        Common::tempList = c.tempList;
        Store(GameData::RESULT_EXP_KEY, c.resultExp);
        OpenLobby();
        StepFrames(8);
        LobbyPatient* figure = Figure(c.patient);
        ASSERT_TRUE(figure->IsWalking());
        EXPECT_EQ(figure->sk->CurrentAnimationName(0), figure->AniName(c.walk));
        // A negative x scale mirrors the figure.
        EXPECT_EQ(figure->transform()->localScale().x, -1) << "facing the way out";
        // Checks the saved place only if the figure had seat 2. The emergency patient never sat,
        // so for it the comparison is -1 with -1 and passes by itself.
        EXPECT_EQ(figure->sitIndex == 2 ? (*game->savePati)[2].charId : -1, -1) << "its place is freed";
        // Each slot takes the list entry at its own position. The expected bands read 0 as bear, 1
        // as strawberry, 2 as star and 3 as heart; 9 leaves the slot bare, and slots past the end
        // of the list get the bear. So {2, 1} gives star, strawberry, bear, bear.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(Attachment(figure, "bands_" + std::to_string(i)), c.bands[static_cast<size_t>(i)]) << i;
        // An empty skin name counts as the default skin, so both forms pass.
        EXPECT_EQ(figure->sk->initialSkinName.empty() ? "default" : figure->sk->initialSkinName, c.skin);
        Engine::Transform* trails = EffectManager::Instance()->transform()->GetChild(1);
        EXPECT_EQ(Active(trails), c.trail ? 1 : 0);
        EXPECT_TRUE(Common::patiName.empty());
        EXPECT_FALSE(game->nextScene.has_value());
        // Just past NEXT_PATIENT_SECONDS, when CreatePati has run and the newcomer is still
        // walking.
        StepSeconds(1.1);
        // A new patient is on the way to the only free seat.
        LobbyPatient* newcomer = nullptr;
        // The returning patient is left out because it may be walking at this moment too.
        for (auto& other : Patients()->patients)
            if (other && other.Get() != figure && other->IsWalking()) newcomer = other.Get();
        ASSERT_NE(newcomer, nullptr);
        // The other four seats are held by the saved patients, so the random draw can only end on
        // seat 2.
        EXPECT_EQ(newcomer->sitIndex, 2);
        StepSeconds(6);
        EXPECT_FALSE(ParentShown(figure)) << "out of the lobby";
        // The ailment has to be given up on leaving, because CheckCure also looks at hidden
        // figures.
        EXPECT_EQ(figure->disease, -1);
        EXPECT_EQ(Seated()[2], newcomer);
        EXPECT_EQ(
            (*game->savePati)[2].charId,
            static_cast<int>(std::find(names.begin(), names.end(), newcomer->gameObject()->name()) - names.begin()));
        EXPECT_FALSE(BlockShown());
        // Gives the next case a fresh lobby within one test. The last SetUp is matched by the
        // TearDown that the framework runs itself.
        TearDown();
        SetUp();
    }
}

// Follows one tap from the pick to the change of scene, with a second tap on another patient in
// between.
TEST_F(LobbyPatientTest, ATapTakesThatPatientToItsCureAndASecondTapDoesNothing) {
    OpenLobby();
    StepSeconds(TOUCHABLE);
    ASSERT_FALSE(BlockShown());
    GameData* game = GameData::Instance();
    // The doctor, the ailment and the scene name are noted before the tap, to be compared once it
    // has changed the shared state.
    const int doctor = game->nowDocter;
    LobbyPatient* picked = Seated()[0];
    const int disease = picked->disease;
    const std::string scene = game->cureScene[static_cast<size_t>(disease)];
    const auto& pair = game->curePati[static_cast<size_t>(disease)];
    // Column 1 is tested first because the loop in MoveScene lets the later match win.
    const int column = pair[1] == picked->gameObject()->name() ? 1 : 0;
    TapFigure(picked);
    EXPECT_EQ(game->nextScene.value_or(""), scene);
    EXPECT_EQ(Common::docIndex, doctor);
    EXPECT_EQ(Common::patiIndex, column);
    EXPECT_TRUE(BlockShown());
    EXPECT_EQ(StartsOf(LobbyPatientManager::SELECT_KEY).size(), 1u);
    const float x = picked->transform()->position().x;
    // Has no effect for two reasons: isFinish is already false, and touch is off for all the
    // figures.
    TapFigure(Seated()[3]);
    EXPECT_EQ(game->nextScene.value_or(""), scene) << "one pick per visit";
    StepSeconds(1.4);
    // At 2 units per second, 1.4 s make 2.8 units; the tolerance allows for movement in whole
    // frames.
    EXPECT_NEAR(picked->transform()->position().x - x, 2 * 1.4, 0.1) << "walks off to the right";
    // At 1.4 s the 1.5 s walk isn't over, so neither the flag nor the scene may have changed yet.
    EXPECT_FALSE(game->normalCure);
    EXPECT_EQ(ActiveScene(), LOBBY);
    ASSERT_TRUE(StepUntilScene(scene, 4));
    EXPECT_TRUE(game->normalCure);
    // Going to a cure doesn't free the seat; that happens when the patient comes back and walks
    // out.
    EXPECT_EQ((*game->savePati)[0].charId >= 0, true) << "its place waits for it";
}

TEST_F(LobbyPatientTest, EveryFiveSecondsTwoSeatedPatientsActUp) {
    OpenLobby();
    StepSeconds(TOUCHABLE);
    // Sounds started earlier are left out of the count.
    const size_t before = soundStarts.size();
    // Brings the total to 5.1 s after opening, just beyond the first IdlePair call.
    StepSeconds(5.0 - TOUCHABLE + 0.1);
    int acting = 0;
    for (LobbyPatient* figure : Seated()) acting += figure->sk->CurrentAnimationName(0) == figure->AniName("idle_2");
    EXPECT_EQ(acting, 2);
    int voices = 0;
    // The voice keys follow IDLE_KEY_FORMAT, so "_idle_2_" picks them out whatever the patient or
    // ailment.
    for (size_t i = before; i < soundStarts.size(); ++i)
        voices += soundStarts[i].key.find("_idle_2_") != std::string::npos;
    EXPECT_EQ(voices, 2);
    // At about 7.1 s the single idle_2 has ended and the queued idle_1 is back, well before the
    // next pair is due at 10 s.
    StepSeconds(2);
    for (LobbyPatient* figure : Seated()) EXPECT_EQ(figure->sk->CurrentAnimationName(0), figure->AniName("idle_1"));
}

}  // namespace
