// The floor game as a child plays it, on the shipped "FloorCleaning" and the headless clock: the
// rubbish thrown into the basket, the dust piles sucked up by the vacuum, the pay of 2 and the way
// back to the lobby; a missed throw sliding back, the pieces held off while one flies, two piles
// under the nozzle at once, and the vacuum's look when it is let go.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "hub/side_games/FloorSteps.h"
#include "hub/testing/HubSceneTest.h"
#include "stage/common/Common.h"
#include "stage/framework/GameData.h"

namespace {

using Engine::Vector3;

constexpr const char* TRASH = "FloorGame/Popup/Panel/Trash/Slot";
constexpr const char* DUST = "FloorGame/Popup/Panel/Dust/Slot";
constexpr const char* VACUUM = "FloorGame/Vacuum/Carrier/Vacuum";
// Inside the basket once it is in.
const Vector3 IN_THE_BASKET(5.7f, -2.9f, 0);
const Vector3 ON_THE_FLOOR(1.0f, 1.5f, 0);

class FloorGameTest : public HubTesting::HubSceneTest {
protected:
    void SetUp() override {
        HubSceneTest::SetUp();
        PutNarrationsInBundle();
    }
    void OpenGame(const std::function<void()>& before = [] {}) { Open("FloorCleaning", before); }

    static std::string Piece(int k) { return std::string(TRASH) + std::to_string(k) + "/Piece"; }
    static std::string Pile(int k) { return std::string(DUST) + std::to_string(k) + "/Pile"; }
    static FloorVacuum* Vacuum() { return Find<FloorVacuum>(); }
    static Engine::Collider2D* PileCollider(int k) { return Object(Pile(k))->GetComponent<Engine::Collider2D>(); }

    void Throw(int k, const Vector3& to) {
        ASSERT_TRUE(StepUntil([k] { return Touchable(Piece(k)); }, 600)) << "piece " << k;
        Vector3 pointer = At(Piece(k))->position();
        Press(pointer);
        Glide(pointer, to);
        Release(pointer);
    }
    void ThrowAll() {
        for (int k = 0; k < FloorTrash::PIECES; ++k) Throw(k, IN_THE_BASKET);
    }
    // Presses the vacuum and leads its nozzle onto pile `k`.
    void Vacuum(int k) {
        ASSERT_TRUE(StepUntil([] { return Touchable(VACUUM); }, 900)) << "the vacuum, for pile " << k;
        Vector3 pointer = At(VACUUM)->position();
        Press(pointer);
        const Vector3 nozzleFromPointer = At(VACUUM)->GetChild(0)->position() - pointer;
        Glide(pointer, At(Pile(k))->position() - nozzleFromPointer);
        Release(pointer);
    }
};

TEST_F(FloorGameTest, ThrownRubbishAndSuckedDustPayTwoWithdrawTheOfferAndGoBackToTheLobby) {
    OpenGame([] { GameData::Instance()->minigameData[2] = 12; });
    ThrowAll();
    ASSERT_TRUE(StepUntil([] { return Object("FloorGame/Vacuum")->activeSelf(); }, 600)) << "on to the vacuum";
    EXPECT_EQ(Find<FloorTrash>()->num, FloorTrash::PIECES);
    for (int k = 0; k < FloorVacuum::PILES; ++k) Vacuum(k);
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == "05.Lobby"; }, 900)) << "back to the lobby";
    EXPECT_EQ(Common::GetPrefsData(GameData::RESULT_EXP_KEY), 2);
    EXPECT_EQ(GameData::Instance()->resultExp, 2);
    EXPECT_EQ(GameData::Instance()->minigameData[2], 2) << "the offer withdrawn, the variant kept";
}

TEST_F(FloorGameTest, AMissedThrowSlidesBackAndCanBeTakenOnlyOnceItIsHome) {
    OpenGame();
    Throw(0, ON_THE_FLOOR);
    EXPECT_FALSE(Touchable(Piece(0)));
    StepSeconds(0.2);
    EXPECT_FALSE(Touchable(Piece(0))) << "still sliding";
    StepSeconds(0.15);
    EXPECT_TRUE(Touchable(Piece(0)));
    EXPECT_NEAR(At(Piece(0))->localPosition().magnitude(), 0, 0.01f);
    EXPECT_FLOAT_EQ(At(Piece(0))->localScale().x, 1);
    EXPECT_EQ(Find<FloorTrash>()->num, 0);
}

TEST_F(FloorGameTest, WhileAPieceFliesIntoTheBasketNoOtherCanBeTaken) {
    OpenGame();
    Throw(0, IN_THE_BASKET);
    EXPECT_EQ(Find<FloorTrash>()->num, 1);
    EXPECT_FALSE(Touchable(Piece(1)));
    ASSERT_TRUE(StepUntil([] { return !Object(std::string(TRASH) + "0")->activeSelf(); }, 120)) << "landed";
    EXPECT_TRUE(Touchable(Piece(1)));
}

TEST_F(FloorGameTest, TwoPilesUnderTheNozzleGiveOnlyTheFirstAndTheVacuumFliesBesideIt) {
    // The popup is still closed here: the slot is placed in the panel's own units.
    OpenGame([] { At(std::string(DUST) + "1")->SetLocalPosition(At(std::string(DUST) + "0")->localPosition()); });
    ThrowAll();
    ASSERT_TRUE(StepUntil([] { return Touchable(VACUUM); }, 900));
    Vector3 pointer = At(VACUUM)->position();
    Press(pointer);
    const Vector3 nozzleFromPointer = At(VACUUM)->GetChild(0)->position() - pointer;
    const Vector3 pile = At(Pile(0))->position();
    Glide(pointer, pile - nozzleFromPointer);
    EXPECT_FALSE(PileCollider(0)->enabled());
    EXPECT_TRUE(PileCollider(1)->enabled()) << "one pile a move";
    EXPECT_FALSE(Touchable(VACUUM)) << "the press ended";
    StepSeconds(0.35);
    EXPECT_NEAR(At(VACUUM)->position().x, pile.x + 2.6f, 0.01f);
    EXPECT_NEAR(At(VACUUM)->position().y, pile.y + 0.5f, 0.01f);
    ASSERT_TRUE(StepUntil([] { return Vacuum()->count == 1; }, 120));
    EXPECT_TRUE(Touchable(VACUUM)) << "handed back for the next pile";
}

TEST_F(FloorGameTest, LettingGoOfTheVacuumShowsIdleBeforeAnyPileAndMoveIdleAfter) {
    OpenGame();
    ThrowAll();
    ASSERT_TRUE(StepUntil([] { return Touchable(VACUUM); }, 900));
    auto* skeleton = Object(VACUUM)->GetComponent<Engine::SkeletonAnimation>();
    // A press and a short drag that reaches no pile.
    const auto tryAndLetGo = [this, skeleton] {
        Vector3 pointer = At(VACUUM)->position();
        Press(pointer);
        EXPECT_EQ(skeleton->CurrentAnimationName(0), "move");
        Glide(pointer, pointer + Vector3(0, 0.3f, 0));
        Release(pointer);
        return std::string(skeleton->CurrentAnimationName(0));
    };
    EXPECT_EQ(tryAndLetGo(), "idle");
    Vacuum(0);
    ASSERT_TRUE(StepUntil([] { return Vacuum()->count == 1; }, 120));
    EXPECT_EQ(tryAndLetGo(), "move_idle");
}

}  // namespace
