// The drug room as a child plays it, on the shipped "10.Drugroom" and the headless clock: the drug
// shelf, the pouring popup, the potion shelf and the pill stickers, the pay of 2 and the way back to
// the lobby; the drug placed before any touch, the doctor's line, the colour that is poured and
// the one place it fits, and a sticker dropped on the wrong pill.
#include "hub/side_games/DrugRoom.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/platform/headless/HeadlessInput.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "hub/testing/HubSceneTest.h"
#include "modules/sound/Extension.h"
#include "modules/sound/SoundManager.h"
#include "stage/common/Common.h"
#include "stage/framework/GameData.h"

namespace {

using Engine::Vector3;

constexpr const char* DRUG = "DrugRoom/DrugShelf/Plate/Drug";
constexpr const char* POUR_BOTTLE = "DrugRoom/Pouring/Plate/Bottle";
constexpr const char* SHELF_BOTTLE = "DrugRoom/PotionShelf/Plate/Bottle";
constexpr const char* VESSEL = "Popup/Panel/Vessel";
// Each name serves twice: as the sticker object's own name, and after the prefix "Pill_" as the
// name of the pill it belongs on, so "star" goes onto "Pill_star".
const char* const STICKERS[] = {"star", "heart", "moon"};

// Plays the room through touches alone, with one helper for each step. The helpers must be called
// in the order of the steps, because each waits for its own tool to become touchable and that
// happens only when the step before it is done.
class DrugRoomTest : public HubTesting::HubSceneTest {
protected:
    void SetUp() override {
        HubSceneTest::SetUp();
        PutNarrationsInBundle();
    }
    // The doctor is set in the function handed to Open, because the room picks its opening line
    // from nowDocter when it starts.
    void OpenRoom(int doctor = 1) {
        Open("10.Drugroom", [doctor] { GameData::Instance()->nowDocter = doctor; });
    }
    static DrugRoomGame01* Shelf() { return Find<DrugRoomGame01>(); }
    static DrugRoomGame02* Potions() { return Find<DrugRoomGame02>(); }
    static DrugRoomGame03* Pills() { return Find<DrugRoomGame03>(); }

    // Takes the target as a function, so that it is worked out only after the tool has come up and
    // been pressed. A place that was free when the test called may be filled by then. A failed
    // wait leaves only this helper, and the calling test goes on.
    void DragTo(const std::string& tool, const std::function<Vector3()>& where) {
        ASSERT_TRUE(StepUntil([tool] { return Touchable(tool); }, 900)) << tool << " comes up";
        Vector3 pointer = At(tool)->position();
        Press(pointer);
        Glide(pointer, where());
        Release(pointer);
    }
    // The first empty place of a list (its collider still on).
    template <class T>
    static Vector3 FreePlace(const std::vector<Engine::Ref<T>>& places) {
        // Goes through the game object to reach the collider, so the same code serves the drug
        // places, listed as colliders, and the potion places, listed as skeletons. Null entries
        // are skipped, but a listed place without a collider would crash here.
        for (const auto& p : places)
            if (p && p->gameObject()->template GetComponent<Engine::Collider2D>()->enabled())
                return p->transform()->position();
        // The failure is recorded without stopping the test, and the drag then ends at the origin.
        ADD_FAILURE() << "no free place";
        return Vector3::zero;
    }
    // Two drags fill three places, since the game has put the first drug up itself.
    void FillDrugShelf() {
        for (int k = 0; k < 2; ++k) DragTo(DRUG, [] { return FreePlace(Shelf()->collider); });
    }
    void Pour() {
        DragTo(POUR_BOTTLE, [] { return At(VESSEL)->position(); });
    }
    void ShelveBottle() {
        DragTo(SHELF_BOTTLE, [] { return FreePlace(Potions()->collider); });
    }
    static std::string Sticker(const char* name) {
        // Builds the path from the sticker's present parent, so it holds whichever slot the
        // sticker sits in. The path is worked out before DragTo starts waiting, so the sticker
        // must already be in its slot when this is called.
        for (const auto& s : Pills()->stickers)
            if (s->gameObject()->name() == name)
                return "StickerSheet/Places/" + s->parent()->gameObject()->name() + "/" + name;
        return "";
    }
    static Vector3 PillOf(const std::string& name) {
        // Each child of pillParent is a holder and the pill is its first child, so the name is
        // looked for one level down.
        for (int i = 0; i < Pills()->pillParent->childCount(); ++i) {
            Engine::Transform* pill = Pills()->pillParent->GetChild(i)->GetChild(0);
            if (pill->gameObject()->name() == "Pill_" + name) return pill->position();
        }
        ADD_FAILURE() << "no pill " << name;
        return Vector3::zero;
    }
    void StickAll() {
        for (const char* name : STICKERS) DragTo(Sticker(name), [name] { return PillOf(name); });
    }
};

TEST_F(DrugRoomTest, TheFourStepsPayTwoWithdrawTheOffersAndGoBackToTheLobby) {
    GameData::Instance()->minigameData[0] = 10;
    OpenRoom();
    FillDrugShelf();
    ASSERT_TRUE(StepUntil([] { return Touchable(POUR_BOTTLE); }, 900)) << "the popup's bottle";
    // The count includes the drug placed by the game, so two drags give 3.
    EXPECT_EQ(Shelf()->count, 3);
    Pour();
    ShelveBottle();
    StickAll();
    for (const auto& place : Potions()->collider)
        EXPECT_TRUE(place->rendererEnabled) << "every potion place shows a bottle";
    // Both this and the offer are read before the wait for the lobby, which shows that the
    // withdrawal comes with the last sticker and not with the change of scene: the 10 stored above
    // is already 0.
    EXPECT_EQ(Pills()->count, 3);
    EXPECT_EQ(GameData::Instance()->minigameData[0], 0) << "withdrawn by the third sticker";
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == "05.Lobby"; }, 900)) << "back to the lobby";
    EXPECT_EQ(Common::GetPrefsData(GameData::RESULT_EXP_KEY), 2);
    EXPECT_EQ(GameData::Instance()->resultExp, 2);
}

// Opens the room ten times, five seeds for each of two doctors. Seeding comes before opening, so
// the draw of the first place repeats from run to run.
TEST_F(DrugRoomTest, TheFirstDrugIsOnTheShelfBeforeAnyTouchAndTheDoctorSaysTheirLine) {
    std::set<int> placesSeen;
    for (int doctor : {0, 1}) {
        for (uint32_t seed : {1u, 2u, 3u, 5u, 8u}) {
            SCOPED_TRACE(std::to_string(doctor) + " " + std::to_string(seed));
            Engine::Random::InitState(seed);
            // Counts the starts before the room opens, because earlier rounds have played the same
            // line. The number is 14 plus the doctor: doctor 0 gives narr_hospital_014 and doctor
            // 1 gives narr_hospital_015.
            const size_t lines = StartsOf("narr_hospital_01" + std::to_string(4 + doctor)).size();
            OpenRoom(doctor);
            int filled = 0;
            for (int i = 0; i < 3; ++i) {
                auto* place = Shelf()->collider[i].Get();
                // A place counts as filled when its renderer has a sprite; an empty one has none.
                if (place->gameObject()->GetComponent<Engine::SpriteRenderer>()->sprite) {
                    ++filled;
                    placesSeen.insert(i);
                    EXPECT_FALSE(place->enabled()) << "a filled place takes nothing more";
                }
            }
            EXPECT_EQ(filled, 1);
            EXPECT_FALSE(Touchable(DRUG));
            StepFrames(2);
            EXPECT_EQ(StartsOf("narr_hospital_01" + std::to_string(4 + doctor)).size(), lines + 1);
        }
    }
    // One fixed place would pass every check inside the loop, so the places are gathered over all
    // rounds and must come to at least two different ones.
    EXPECT_GT(placesSeen.size(), 1u) << "the place is drawn at random";
}

// Checks the chosen colour at three points: against the shelf, on the popup's bottle and on the
// bottle handed back. With green and yellow shelved, for example, the colour must be 1, which is
// red.
TEST_F(DrugRoomTest, ThePopupPoursTheColourNoShelvedPotionShowsAndItFitsOnlyTheFreePlace) {
    for (uint32_t seed : {1u, 4u, 9u}) {
        SCOPED_TRACE(seed);
        Engine::Random::InitState(seed);
        OpenRoom();
        DrugRoomGame02* potions = Potions();
        // Read while the shelf is still as it was set up, and kept as the value that the later
        // steps must agree with.
        const int colour = potions->BottleColour();
        std::set<std::string> shelved;
        int free = 0;
        for (const auto& place : potions->collider) {
            if (place->gameObject()->GetComponent<Engine::Collider2D>()->enabled()) {
                EXPECT_FALSE(place->rendererEnabled) << "the free place shows no bottle";
                ++free;
                continue;
            }
            shelved.insert(place->initialSkinName);
        }
        EXPECT_EQ(free, 1);
        // Two entries in a set also prove that the shelved potions differ from each other, which
        // is what leaves exactly one colour over.
        EXPECT_EQ(shelved.size(), 2u);
        EXPECT_FALSE(shelved.count(potions->colorName[colour]));
        FillDrugShelf();
        ASSERT_TRUE(StepUntil([] { return Touchable(POUR_BOTTLE); }, 900));
        EXPECT_EQ(Find<DrugPopup>()->index, colour) << "pour effect " << colour + 1;
        EXPECT_EQ(Object(POUR_BOTTLE)->GetComponent<Engine::SkeletonAnimation>()->initialSkinName,
                  potions->colorName[colour]);
        Pour();
        ASSERT_TRUE(StepUntil([] { return Touchable(SHELF_BOTTLE); }, 900));
        EXPECT_EQ(Object(SHELF_BOTTLE)->GetComponent<Engine::SkeletonAnimation>()->initialSkinName,
                  potions->colorName[colour]);
    }
}

// The path taken before the drag is used again afterwards, so the test also relies on the sticker
// going back to the same slot.
TEST_F(DrugRoomTest, AStickerDroppedOnAnotherPillWobblesBackAndCanBeTakenAgain) {
    OpenRoom();
    FillDrugShelf();
    Pour();
    ShelveBottle();
    const std::string star = Sticker("star");
    DragTo(star, [] { return PillOf("heart"); });
    EXPECT_FALSE(Touchable(star));
    // The waits add up to 0.9 seconds, by which time the sticker must be home and open to touch
    // again.
    StepSeconds(0.5 + 0.3 + 0.1);
    EXPECT_TRUE(Touchable(star));
    // The position is relative to the slot, so a length of zero means the sticker is back where it
    // started.
    EXPECT_NEAR(At(star)->localPosition().magnitude(), 0, 0.01f);
    EXPECT_EQ(Pills()->count, 0);
}

// Picks up a drug first so that an effect is sounding, then uses the back button while it still
// plays.
TEST_F(DrugRoomTest, TheBackControlSilencesTheRoomAndLeavesForTheLobbyStoringNothing) {
    OpenRoom();
    ASSERT_TRUE(StepUntil([] { return Touchable(DRUG); }, 900));
    Vector3 pointer = At(DRUG)->position();
    Press(pointer);
    StepFrames(1);
    auto* sounds = Tovix::Module::Sound::SoundManager::Instance();
    ASSERT_TRUE(sounds->Extension()->IsPlaying("medicine_1_select"));
    Release(pointer);
    // The back button in the screen's top left corner.
    Engine::Headless::HeadlessInput::Press(Engine::Vector2(75, 70));
    StepFrames(1);
    // Checked while the back button is still held down, so it is the press that silences the
    // effect, before the release and the change of scene.
    EXPECT_FALSE(sounds->Extension()->IsPlaying("medicine_1_select"));
    Engine::Headless::HeadlessInput::Release(Engine::Vector2(75, 70));
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == "05.Lobby"; }, 300)) << "to the lobby";
    EXPECT_EQ(Common::GetPrefsData(GameData::RESULT_EXP_KEY), 0) << "nothing stored";
    EXPECT_EQ(GameData::Instance()->resultExp, 0);
}

}  // namespace
