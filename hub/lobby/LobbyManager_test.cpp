// The lobby's experience: what a finished scene pays goes onto the gauge, a full stretch awards
// its medal onto the board and into the sticker store at once, and an app closed at any moment
// neither pays twice nor loses a medal.
#include "hub/lobby/LobbyManager.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/PlayerPrefs.h"
#include "hub/lobby/LobbyBoard.h"
#include "hub/lobby/LobbyGauge.h"
#include "hub/lobby/LobbyTest.h"
#include "hub/sticker_book/StickerDataManager.h"
#include "stage/framework/GameData.h"
#include "stage/tools/EffectManager.h"

namespace {

using namespace LobbyTesting;
using Tovix::Module::StickerBook::Scripts::StickerDataManager;

constexpr const char* ALL_EXP = LobbyManager::ALL_EXP_KEY;
constexpr const char* RESULT_EXP = GameData::RESULT_EXP_KEY;
// The experience step runs 1.5 s after the start routine's fourth step.
constexpr double EXP_STEP = 1.5 + 4 * FRAME;
// A medal's presentation: 1 s, its flight, 2 s of shine, its flight to the board, the bounce.
constexpr double MEDAL_LANDED = 1 + 0.8 + 2 + 0.8 + 0.4 + 0.2;

// The total every stretch of the gauge ends at.
int StretchEnd(int medal) {
    // Adds the lengths of the stretches from 0 up to and including `medal`. With a first and a
    // second stretch of 8 each, StretchEnd(0) is 8 and StretchEnd(1) is 16. The index must be
    // below the size of GameData's `exp`.
    int total = 0;
    for (int i = 0; i <= medal; ++i) total += GameData::Instance()->exp[static_cast<size_t>(i)];
    return total;
}

// Null entries are skipped, and activeSelf reads a medal's own switch, so a hidden parent would
// not lower the count.
int ShownBoardMedals() {
    int shown = 0;
    for (auto& medal : LobbyTest::Board()->medals) shown += medal && medal->gameObject()->activeSelf();
    return shown;
}

// The fixture's helper ties a test to the payment itself rather than to a computed time, which
// lets the checks run in the frame that stores the total.
class LobbyManagerTest : public LobbyTest {
protected:
    // Steps a frame at a time until the stored total changes; false when it does not in time.
    bool StepUntilPaid(int before, double seconds) {
        // The total is read before each step, so on success no further frame has run since the
        // change was seen.
        for (double t = 0; t < seconds; t += FRAME) {
            if (Stored(ALL_EXP) != before) return true;
            StepFrames(1);
        }
        // The loop ends right after a step, so this last read catches a payment made in the final
        // frame.
        return Stored(ALL_EXP) != before;
    }
};

// Each row starts from a stored total and a waiting payment. A payment is cut at the end of the
// current stretch and the rest is dropped: 6 + 5 stops at 8, so 3 points are lost. The gauge
// counts within its stretch, so a total of 11 shows 11 - 8 = 3 of 8.
TEST_F(LobbyManagerTest, WhatAFinishedScenePaysFillsTheGaugeUpToTheEndOfItsStretch) {
    struct Case {
        const char* name;
        int allExp, resultExp;
        int wantAll, wantStoredResult;
        int wantMedal;  // -1: none completes
        float wantCount, wantMax;
    } cases[] = {
        {"a first cure fills 5 of the first 8", 0, 5, 5, 0, -1, 5, 8},
        {"only what the stretch lacks is added", 6, 5, 8, 0, 0, 8, 8},
        {"a side game's 2 points", 9, 2, 11, 0, -1, 3, 8},
        {"the last point completes the last medal", 149, 5, 150, 0, 14, 12, 12},
        {"a full gauge takes nothing and keeps the payment", 150, 5, 150, 5, -1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseSettingsFile();
        // Both values have to be stored before OpenLobby, because the lobby's start routine is
        // what takes them up.
        Store(ALL_EXP, c.allExp);
        Store(RESULT_EXP, c.resultExp);
        OpenLobby();
        StepSeconds(EXP_STEP);
        EXPECT_EQ(Stored(ALL_EXP), c.wantAll);
        EXPECT_EQ(Stored(RESULT_EXP), c.wantStoredResult);
        EXPECT_EQ(GameData::Instance()->allExp, c.wantAll);
        // A wantMax of 0 marks the row with a full gauge, for which no count or maximum is
        // checked.
        if (c.wantMax > 0) {
            EXPECT_FLOAT_EQ(Gauge()->count, c.wantCount);
            EXPECT_FLOAT_EQ(Gauge()->maxCount, c.wantMax);
        }
        // All fifteen stickers are looked at, not just the expected one, so a medal given under a
        // wrong number or in addition also fails. With a wantMedal of -1 no sticker may be owned.
        for (int id = 0; id < 15; ++id) {
            EXPECT_EQ(Store()->IsOwn(id), id == c.wantMedal) << "sticker " << id;
            EXPECT_EQ(Store()->IsAttaced(id, 0), id == c.wantMedal) << "sticker " << id;
        }
        EXPECT_EQ(Manager()->madalEffect, c.wantMedal >= 0);
        // Each row gets a fresh fixture. The closing SetUp also leaves something standing for the
        // TearDown that the test framework runs after the last row.
        TearDown();
        SetUp();
    }
}

// The visits build on one another: no reset stands between them, so each starts at the total the
// last one stored. Each payment is exactly one stretch long, taking the total from 0 to 8 for the
// first medal and to 150 for the fifteenth.
TEST_F(LobbyManagerTest, FifteenStretchesAwardFifteenMedalsEachStoredAtOnceAndLandingOnTheBoard) {
    UseSettingsFile();
    const auto& exp = GameData::Instance()->exp;
    for (int medal = 0; medal < 15; ++medal) {
        SCOPED_TRACE("medal " + std::to_string(medal));
        Store(RESULT_EXP, exp[static_cast<size_t>(medal)]);
        OpenLobby();
        // The total before this visit is the end of the previous stretch, or 0 for the first
        // medal, which has none before it. The extra second is slack for the wait.
        ASSERT_TRUE(StepUntilPaid(medal == 0 ? 0 : StretchEnd(medal - 1), EXP_STEP + 1));
        // Owned and on map 0 in the very frame the total is stored.
        EXPECT_EQ(Stored(ALL_EXP), StretchEnd(medal));
        EXPECT_TRUE(Store()->IsOwn(medal));
        EXPECT_TRUE(Store()->IsAttaced(medal, 0));
        EXPECT_TRUE(BlockShown()) << "the lobby waits for the medal";
        EXPECT_EQ(GameData::Instance()->rewardEffect, medal);
        StepSeconds(MEDAL_LANDED);
        EXPECT_EQ(ShownBoardMedals(), medal + 1);
        // The last medal is left out, since it has no next stretch and leads into the collection's
        // presentation, checked after the loop.
        if (medal < 14) {
            EXPECT_FALSE(BlockShown()) << "the telephone check after landing gives the lobby back";
            EXPECT_EQ(Gauge()->medalIndex, medal + 1) << "the next stretch is shown";
        }
    }
    // The fifteenth medal completes the collection: zoom, white, the mascot's popup, the board's shine.
    StepSeconds(0.8 + 0.8 + 1 + 0.8 + 0.5 + 3 + 0.8 + 0.2);
    EXPECT_TRUE(Find("Lobby/BoardEffect")->activeSelf());
    EXPECT_FALSE(Find("Lobby/Collect")->activeSelf());
    // Exactly one start is wanted, so a narration begun twice fails as well.
    EXPECT_TRUE(StartsOf("narr_contents_mirafu_finish").size() == 1);
    EXPECT_EQ(Store()->GetOwnStickerIdList().size(), 15u);
}

// The second visit shows what the first one saved. Closed before the payment, the 5 points are
// still waiting and are paid now; closed after it, the stored result is 0 and the total must stay.
// In the row with 3 + 5 the medal is complete at 8 and has to survive although its presentation
// was cut short.
TEST_F(LobbyManagerTest, AnAppClosedBeforeOrAfterTheExperienceStepPaysOnceAndKeepsItsMedal) {
    struct Case {
        const char* name;
        int allExp, resultExp;
        double closedAfter;  // seconds past the payment; below 0, that long before it
        int wantAll;
        int wantMedal;
    } cases[] = {
        {"closed in the lobby before it pays", 0, 5, -0.5, 5, -1},
        {"closed before the payment that completes a medal", 6, 5, -0.5, 8, 0},
        {"closed at once", 0, 5, 0, 5, -1},
        {"closed before the new patient sits", 3, 5, 0.5, 8, 0},
        {"closed in the medal's flight", 6, 5, 2.0, 8, 0},
        {"closed as the medal lands", 6, 5, MEDAL_LANDED - 0.3, 8, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseSettingsFile();
        Store(ALL_EXP, c.allExp);
        Store(RESULT_EXP, c.resultExp);
        OpenLobby();
        // Before the payment there is no change to wait for, so the clock is set by time: half a
        // second short of the experience step.
        if (c.closedAfter < 0) {
            StepSeconds(EXP_STEP + c.closedAfter);
            ASSERT_EQ(Stored(ALL_EXP), c.allExp);
            ASSERT_EQ(Stored(RESULT_EXP), c.resultExp) << "the cure's pay waits for the lobby";
        } else {
            ASSERT_TRUE(StepUntilPaid(c.allExp, EXP_STEP + 1));
            StepSeconds(c.closedAfter);
        }
        Restart();
        OpenLobby();
        // Long enough for a payment and a whole medal presentation in the second visit, as the row
        // closed half a second before completing its medal needs both.
        StepSeconds(EXP_STEP + MEDAL_LANDED);
        EXPECT_EQ(Stored(ALL_EXP), c.wantAll);
        EXPECT_EQ(Stored(RESULT_EXP), 0);
        if (c.wantMedal >= 0) {
            EXPECT_TRUE(Store()->IsOwn(c.wantMedal)) << "the medal is kept";
            // Exactly one medal may show, so neither a lost medal nor a second one passes.
            EXPECT_EQ(ShownBoardMedals(), 1) << "and on the board";
            EXPECT_EQ(Gauge()->medalIndex, c.wantMedal + 1);
        }
        TearDown();
        SetUp();
    }
}

// The marker GaugeIn gives the resting place. After three frames the first visit's gauge must
// still be more than 1 unit to its left, while the later visit's gauge must already be there.
TEST_F(LobbyManagerTest, OnlyTheFirstVisitSlidesTheGaugeIn) {
    UseSettingsFile();
    OpenLobby();
    StepFrames(3);
    const float in = Find("Lobby/GaugeIn")->transform()->position().x;
    EXPECT_LT(Gauge()->transform()->position().x, in - 1) << "the first visit slides it";
    StepSeconds(1);
    EXPECT_NEAR(Gauge()->transform()->position().x, in, 0.01);
    EXPECT_EQ(Stored(LobbyManager::GAUGE_CHECK_KEY), 1);
    // The settings are kept between the two visits, so this one finds the stored check at 1 and
    // takes the other path.
    OpenLobby();
    StepFrames(3);
    EXPECT_NEAR(Gauge()->transform()->position().x, in, 0.01) << "later visits put it there at once";
}

// A side game is worth 2 points. From 0 the total becomes 2 and the lobby is freed; from 7 it
// stops at 8, which completes the first medal and keeps the block up until that medal has landed.
TEST_F(LobbyManagerTest, ASideGameGivesTheLobbyBackWhetherOrNotItCompletesAMedal) {
    struct Case {
        const char* name;
        int allExp;
        int wantAll;
        bool medal;
    } cases[] = {
        {"no medal: the lobby is touchable again after the gauge fills", 0, 2, false},
        {"a medal: the lobby waits for it to land", 7, 8, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseSettingsFile();
        Store(ALL_EXP, c.allExp);
        OpenLobby();
        // The greeting blocks the lobby too, so it has to end first; otherwise the block seen
        // after OnClick would prove nothing.
        StepSeconds(1 + GREETING_CLIP + 0.5);
        ASSERT_FALSE(BlockShown()) << "the greeting is over";
        Manager()->OnClick(0);
        EXPECT_TRUE(BlockShown());
        // The window game played to its end, then 1.5 s to the experience step.
        ASSERT_TRUE(PlaySideGame(0));
        EXPECT_TRUE(BlockShown());
        StepSeconds(1.5 + 0.1);
        EXPECT_EQ(Stored(ALL_EXP), c.wantAll);
        EXPECT_EQ(Stored(RESULT_EXP), 0);
        EXPECT_EQ(BlockShown(), c.medal);
        StepSeconds(MEDAL_LANDED);
        EXPECT_FALSE(BlockShown());
        TearDown();
        SetUp();
    }
}

TEST_F(LobbyManagerTest, BackFromTheDrugRoomATrailFliesFromItsDoorToTheGauge) {
    UseSettingsFile();
    Store(RESULT_EXP, 2);
    // A later visit: the gauge is in its place at once.
    Store(LobbyManager::GAUGE_CHECK_KEY, 1);
    // The previous scene is set through OpenLobby's callback so that the start routine finds it.
    OpenLobby([] { GameData::Instance()->preScene = "10.Drugroom"; });
    StepFrames(4);
    const Vector3 door = Find("Lobby/EffectStarts/DrugRoom")->transform()->position();
    Engine::Transform* trails = EffectManager::Instance()->transform()->GetChild(1);
    ASSERT_EQ(trails->childCount(), 1);
    Engine::GameObject* trail = trails->GetChild(0)->gameObject();
    EXPECT_TRUE(trail->activeSelf());
    // Four frames in, the trail may have left the door by less than half a unit, which shows where
    // it started.
    EXPECT_LT(Vector3::Distance(trail->transform()->position(), door), 0.5f);
    StepSeconds(0.8);
    EXPECT_LT(Vector3::Distance(trail->transform()->position(), Gauge()->GetIconTransform()->position()), 0.05f)
        << "it reaches the gauge's icon in 0.7 s";
    // The name is used up by the visit, so a later one does not send a trail from the same door
    // again.
    EXPECT_FALSE(GameData::Instance()->preScene.has_value());
}

}  // namespace
