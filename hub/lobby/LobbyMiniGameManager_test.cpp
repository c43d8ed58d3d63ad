// The side-game slots: one game on offer at a time, a new offer after every third counted cure,
// and each slot's look.
#include "hub/lobby/LobbyMiniGameManager.h"

#include <gtest/gtest.h>

#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "hub/lobby/LobbyManager.h"
#include "hub/lobby/LobbyTest.h"
#include "stage/framework/GameData.h"

namespace {

using namespace LobbyTesting;

// Reads track 0. An object without a skeleton gives an empty name, which fails the comparison
// instead of crashing, but the path itself must exist.
std::string AnimationOf(const std::string& path) {
    auto* sk = LobbyTest::Find(path)->GetComponent<Engine::SkeletonAnimation>();
    return sk ? std::string(sk->CurrentAnimationName(0)) : std::string();
}

// Looks at the object's own switch, so a hidden parent makes no difference.
bool Shown(const std::string& path) { return LobbyTest::Find(path)->activeSelf(); }

// The helpers act out a cure and find the slot on offer, so the tests can speak of visits and
// offers.
class LobbyMiniGameTest : public LobbyTest {
protected:
    // The lobby once after a finished cure.
    void VisitAfterACure() {
        // The payment and the cure flag are both set before the lobby opens, because its start
        // routine reads them to count the cure. Three frames are enough for the count and a new
        // offer.
        Store(GameData::RESULT_EXP_KEY, 5);
        GameData::Instance()->normalCure = true;
        OpenLobby();
        StepFrames(3);
    }
    // Gives the offered slot or -1. It goes on after the first find, so a second offer at the same
    // time is reported too.
    static int Offered() {
        int offered = -1;
        for (int slot = 0; slot < LobbyMiniGameManager::SLOT_COUNT; ++slot)
            if (LobbyMiniGameManager::OnOffer(slot)) {
                EXPECT_EQ(offered, -1) << "one game at a time";
                offered = slot;
            }
        return offered;
    }
};

// The count runs 1, 2, 3 and the first game is offered. The next two cures leave it untouched, and
// after that game is played the count runs 1, 2, 3 again for the second game.
TEST_F(LobbyMiniGameTest, EveryThirdCountedCureOffersTheNextGameOfTheOrderWhileNoneIsOnOffer) {
    UseSettingsFile();
    OpenLobby();
    GameData* game = GameData::Instance();
    ASSERT_TRUE(game->miniGameRand.has_value());
    // The order is random, so it is read from GameData after the first visit has drawn it, and the
    // rows name places in it instead of slots.
    const std::vector<int32_t> order = *game->miniGameRand;
    ASSERT_EQ(order.size(), 4u);
    struct Visit {
        const char* name;
        bool finishOfferFirst;  // the game on offer is played before this cure
        int wantOffer;          // position in the order, -1 none
    } visits[] = {
        {"one cure", false, -1},
        {"two cures", false, -1},
        {"the third cure offers the first game", false, 0},
        {"cures while it is on offer do not count", false, 0},
        {"nor this one", false, 0},
        {"played; one cure", true, -1},
        {"two", false, -1},
        {"the third offers the second game", false, 1},
    };
    for (const Visit& v : visits) {
        SCOPED_TRACE(v.name);
        // The same two calls, in the same order, that end a side game: the offers are withdrawn
        // first, then the looks are refreshed from the new values.
        if (v.finishOfferFirst) {
            game->ClearMinigameData();
            SideGames()->SetObject();
        }
        VisitAfterACure();
        const int offered = Offered();
        EXPECT_EQ(offered, v.wantOffer < 0 ? -1 : order[static_cast<size_t>(v.wantOffer)]);
        static const std::array<const char*, 4> inputs = {"DrugRoomOffer", "WindowOffer", "FloorOffer",
                                                          "FlowerPotOffer"};
        // With no offer `offered` is -1, which equals no slot, so all four inputs must be hidden.
        for (int slot = 0; slot < 4; ++slot)
            EXPECT_EQ(Shown(std::string("Lobby/SideGames/") + inputs[static_cast<size_t>(slot)]), slot == offered)
                << "slot " << slot;
    }
}

// The last digit matters for the pot alone: 0 and 10 show Plant0, 1 and 11 show Plant1. For the
// window, 11 means no more than being on offer.
TEST_F(LobbyMiniGameTest, EachSlotShowsWhetherItsGameIsOnOffer) {
    struct Case {
        const char* name;
        std::array<int32_t, 4> data;
        const char* door;
        const char* window;
        bool mess;
        const char* plant;
        const char* plantLook;
    } cases[] = {
        {"nothing on offer", {0, 0, 0, 0}, "close", "idle_clean", false, "Plant0", "new"},
        {"the drug room", {10, 0, 0, 1}, "opne", "idle_clean", false, "Plant1", "new"},
        {"the window", {0, 11, 0, 0}, "close", "idle_dirty", false, "Plant0", "new"},
        {"the floor", {0, 0, 10, 1}, "close", "idle_clean", true, "Plant1", "new"},
        {"the pot's second plant", {0, 0, 0, 11}, "close", "idle_clean", false, "Plant1", "old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenLobby();
        // The values are set after the lobby has opened, so that they are exactly the row's when
        // SetObject turns them into looks.
        GameData::Instance()->minigameData = c.data;
        SideGames()->SetObject();
        StepFrames(1);
        EXPECT_EQ(AnimationOf("Lobby/SideGames/DrugRoom"), c.door);
        EXPECT_EQ(AnimationOf("Lobby/SideGames/Window"), c.window);
        EXPECT_EQ(Shown("Lobby/SideGames/Floor/Mess"), c.mess);
        EXPECT_EQ(Shown("Lobby/SideGames/Floor/Clean"), !c.mess);
        const std::string other = std::string(c.plant) == "Plant0" ? "Plant1" : "Plant0";
        EXPECT_TRUE(Shown(std::string("Lobby/SideGames/FlowerPot/") + c.plant));
        EXPECT_FALSE(Shown("Lobby/SideGames/FlowerPot/" + other));
        EXPECT_EQ(AnimationOf(std::string("Lobby/SideGames/FlowerPot/") + c.plant), c.plantLook);
        // The guide belongs to the floor's game, so it may run just in the row where the mess is
        // shown.
        EXPECT_EQ(SideGames()->sequenceGuide.IsActive(), c.mess) << "the basket's guide";
    }
}

// From 0 the offer makes 10 and switches it to 11; from 1 it makes 11 and switches it to 10. The
// plant differs from the one before each time.
TEST_F(LobbyMiniGameTest, ThePotShowsItsOtherPlantOnEveryOffer) {
    OpenLobby();
    GameData* game = GameData::Instance();
    // With the pot in every place of the order, each call is sure to offer it.
    game->miniGameRand = std::vector<int32_t>{3, 3, 3, 3};
    struct Step {
        int32_t before, after;
    } steps[] = {{0, 11}, {1, 10}, {0, 11}};
    for (const Step& s : steps) {
        game->minigameData[3] = s.before;
        SideGames()->SetRandGame(0);
        EXPECT_EQ(game->minigameData[3], s.after) << "from " << s.before;
    }
    // Three offers move the place from 0 to 3 although place 0 was asked for each time: the step
    // does not depend on the argument.
    EXPECT_EQ(game->miniGameIndex, 3) << "each offer moves on in the order";
}

// The window is slot 1 among the offers but number 0 among the games played over the lobby, hence
// PlaySideGame(0) next to OnOffer(1).
TEST_F(LobbyMiniGameTest, AFinishedSideGameWithdrawsTheOfferAndTheSlotShowsItDone) {
    UseSettingsFile();
    OpenLobby();
    GameData* game = GameData::Instance();
    game->minigameData = {0, 11, 0, 0};
    SideGames()->SetObject();
    // Taps reach the offer once the greeting has ended and the lobby is no longer blocked.
    StepSeconds(1 + GREETING_CLIP + 0.5);
    // A tap at the offer's position tests the way from the input to the opened game, which a
    // direct OnClick would pass by.
    Tap(Find("Lobby/SideGames/WindowOffer")->transform()->position());
    EXPECT_TRUE(Find("Lobby/SideGameHosts/Window")->activeSelf()) << "the window's game opens over the lobby";
    ASSERT_TRUE(PlaySideGame(0));
    EXPECT_FALSE(LobbyMiniGameManager::OnOffer(1));
    // The withdrawal takes 10 off and keeps the last digit, so 11 becomes 1.
    EXPECT_EQ(game->minigameData[1], 1);
    EXPECT_EQ(AnimationOf("Lobby/SideGames/Window"), "idle_clean");
    EXPECT_FALSE(Shown("Lobby/SideGames/WindowOffer"));
    // The experience step follows the game's end by 1.5 s; the extra tenth lets it finish before
    // the total is read.
    StepSeconds(1.6);
    EXPECT_EQ(Stored(LobbyManager::ALL_EXP_KEY), 2);
}

}  // namespace
