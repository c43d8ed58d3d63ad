// The emergency telephone: when it rings, for how long, which call, and where answering leads.
#include "hub/lobby/LobbyTelephone.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "hub/lobby/LobbyDoctorManager.h"
#include "hub/lobby/LobbyManager.h"
#include "hub/lobby/LobbyPatient.h"
#include "hub/lobby/LobbyTest.h"
#include "stage/common/Common.h"
#include "stage/framework/GameData.h"

namespace {

using namespace LobbyTesting;

// Past the doctor's greeting, when a visit without a returning patient checks the telephone.
constexpr double CHECKED = 1 + GREETING_CLIP + 0.2;

class LobbyTelephoneTest : public LobbyTest {
protected:
    // One visit of the lobby after a finished cure (a full gauge, so no medal comes between).
    void VisitAfterACure() {
        // These values go in before OpenLobby, which loads the scene and steps its first frame.
        // The 5 matches the pay of an ordinary cure.
        Store(LobbyManager::ALL_EXP_KEY, LobbyManager::FULL_EXP);
        Store(GameData::RESULT_EXP_KEY, 5);
        GameData::Instance()->normalCure = true;
        OpenLobby();
        StepSeconds(CHECKED);
    }
};

TEST_F(LobbyTelephoneTest, ItRingsAtTheChecksAfterTheFourthCountedCureTwicePerCallAndTheCallsGoInTurn) {
    UseSettingsFile();
    struct Visit {
        const char* name;
        bool rings;
        int row;  // after the first call's row
        int countAfter;
    } visits[] = {
        {"first cure", false, 0, 1},
        {"second cure", false, 0, 2},
        {"third cure", false, 0, 3},
        {"fourth cure: a call", true, 0, 4},
        {"the same call again", true, 0, 0},
        {"sixth", false, 0, 1},
        {"seventh", false, 0, 2},
        {"eighth", false, 0, 3},
        {"the next call", true, 1, 4},
        {"once more", true, 1, 0},
    };
    // The row the first call lands on is not fixed in advance, so it is noted at the first ring
    // and later calls are measured from it.
    int first = -1;
    for (const Visit& v : visits) {
        SCOPED_TRACE(v.name);
        // The visits build on one another: nothing is reset inside the loop, so the count and the
        // call's row carry over from one to the next.
        VisitAfterACure();
        GameData* game = GameData::Instance();
        EXPECT_EQ(Telephone()->IsRinging(), v.rings);
        EXPECT_EQ(game->normalCureCountForEmergency, v.countAfter);
        if (v.rings) {
            if (first < 0) first = game->emergencyIndex;
            // The list of six wraps round: if the first call was row 5, the next is (5 + 1) % 6 =
            // 0.
            EXPECT_EQ(game->emergencyIndex, (first + v.row) % 6);
            const int patient = game->emergencyList[static_cast<size_t>(game->emergencyIndex)][1];
            EXPECT_EQ(game->runChar.value_or(""), game->patientList[static_cast<size_t>(patient)]);
            EXPECT_EQ(Doctors()->nowDoc->CurrentAnimationName(0), "04_contents/surprise");
            EXPECT_TRUE(Find("Lobby/CallIcon")->activeSelf());
        }
        // Each visit must use up the stored pay, whether or not the telephone rings, or the next
        // one would count it again.
        EXPECT_EQ(Stored(GameData::RESULT_EXP_KEY), 0);
    }
}

TEST_F(LobbyTelephoneTest, AnUnansweredCallStopsAfterEightSeconds) {
    UseSettingsFile();
    // Three cures already counted make this visit the fourth, the one that rings.
    GameData::Instance()->normalCureCountForEmergency = 3;
    VisitAfterACure();
    ASSERT_TRUE(Telephone()->IsRinging());
    // CHECKED may already have run up to 0.2 s into the ringing, so 7.7 s more still ends short of
    // the 8 s.
    StepSeconds(LobbyTelephone::RING_SECONDS - 0.3);
    EXPECT_TRUE(Telephone()->IsRinging());
    // This brings the total to 8.4 s: the ring ends at 8 s at the latest, and the icon needs
    // another 0.3 s to shrink before it is hidden.
    StepSeconds(0.4 + 0.3);
    EXPECT_FALSE(Telephone()->IsRinging());
    EXPECT_FALSE(Find("Lobby/CallIcon")->activeSelf());
    EXPECT_EQ(Doctors()->nowDoc->CurrentAnimationName(0), "04_contents/idle");
    // The sound marks a call that ran out, and it must start exactly once.
    EXPECT_EQ(StartsOf(LobbyTelephone::DISAPPEAR_KEY).size(), 1u);
}

TEST_F(LobbyTelephoneTest, AnsweringLeadsThroughTheRunToTheCallsCureAndItsPatientComesBackCured) {
    struct Case {
        const char* name;
        int row;
        const char* cureScene;
        const char* patient;
        int patiIndex;
    } cases[] = {
        {"sean's octopus", 0, "202.Octopus", "sean", 1}, {"nico's fire", 1, "203.Fire", "nico", 1},
        {"black's love", 2, "204.Love", "black", 0},     {"nico's octopus", 3, "202.Octopus", "nico", 0},
        {"jackson's fire", 4, "203.Fire", "jackson", 0}, {"bob's love", 5, "204.Love", "bob", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseSettingsFile();
        GameData* game = GameData::Instance();
        game->normalCureCountForEmergency = 3;
        // The visit moves on to the next row before ringing, so the index is set one behind: for
        // row 0 it is 5, and for row 3 it is 2.
        game->emergencyIndex = (c.row + 5) % 6;
        VisitAfterACure();
        ASSERT_TRUE(Telephone()->IsRinging());
        // Noted while the lobby is still open, to compare with what the answer passes on as
        // docIndex.
        const int doctor = game->nowDocter;
        // The emergency cure's 7 points, on a gauge with room for them.
        Store(LobbyManager::ALL_EXP_KEY, 0);
        Tap(Telephone()->transform()->position() + Vector3(0, 0.6f, 0));
        EXPECT_EQ(game->normalCureCountForEmergency, 0);
        EXPECT_FALSE(Telephone()->IsRinging());
        EXPECT_TRUE(Find("Lobby/CallBlock")->activeSelf());
        ASSERT_TRUE(StepUntilScene("201.Run", 4));
        EXPECT_EQ(game->nextScene.value_or(""), c.cureScene);
        EXPECT_EQ(Common::docIndex, doctor);
        // The index picks one of the cure's two patients: for the octopus, sean is 1 and nico is
        // 0.
        EXPECT_EQ(Common::patiIndex, c.patiIndex);
        EXPECT_TRUE(game->normalCure);
        ASSERT_TRUE(StepUntilScene(c.cureScene, 6));
        ASSERT_TRUE(StepUntilScene(LOBBY, 6));
        // A few frames let the reopened lobby place its figures; the patient must be caught while
        // still walking in.
        StepFrames(10);
        LobbyPatient* back = Figure(c.patient);
        ASSERT_NE(back, nullptr);
        EXPECT_TRUE(back->IsWalking());
        EXPECT_EQ(back->sk->CurrentAnimationName(0), back->AniName("walk_done"));
        StepSeconds(CHECKED);
        // The gauge was emptied before the call was answered, so the total is the emergency pay
        // alone: 0 + 7.
        EXPECT_EQ(Stored(LobbyManager::ALL_EXP_KEY), 7);
        // Every case gets a fresh fixture by hand. The closing SetUp also leaves one standing for
        // the TearDown that the test framework runs after the body.
        TearDown();
        SetUp();
    }
}

}  // namespace
