// A map scene's controller: its opening, the celebrations of a new medal and of the whole
// collection, the map buttons, the way back to the lobby, the reset and the developers' controls.
#include "hub/sticker_book/StickerBookManager.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/platform/device/Device.h"
#include "engine/platform/headless/HeadlessInput.h"
#include "engine/render/ParticleSystem.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "hub/sticker_book/Sticker.h"
#include "hub/sticker_book/StickerBoard.h"
#include "hub/sticker_book/StickerBookSounds.h"
#include "hub/sticker_book/StickerBookTest.h"
#include "hub/sticker_book/StickerContents.h"
#include "hub/sticker_book/StickerDataManager.h"
#include "hub/sticker_book/StickerPanel.h"
#include "hub/sticker_book/StickerResourceData.h"
#include "hub/sticker_book/StickerSlot.h"
#include "modules/core/CustomUIButton.h"
#include "modules/input/UserInput.h"
#include "modules/localize/LocalizeResourceManager.h"
#include "modules/screen_effect/Fade.h"
#include "modules/screen_effect/ScreenEffectManager.h"
#include "shell/popup/Home.h"
#include "shell/popup/PopupManager.h"
#include "stage/common/Common.h"
#include "stage/framework/GameData.h"
#include "stage/tools/EffectManager.h"

namespace {

using namespace StickerBookTesting;
using Engine::PlayerPrefs;
using Engine::Vector2;
using Engine::Vector3;
using Headless = Engine::Headless::HeadlessInput;
using Sounds = Scripts::StickerBookSounds;
using State = Scripts::StickerBookEnum::StickerState;
using Tovix::Module::Popup::PopupManager;

// Screen pixels of the buttons (1280 x 720, origin top left).
const Vector2 BACK_BUTTON(70, 60);
const Vector2 RESET_BUTTON(1210, 60);
// Numbers count from 1, as in the scene names: button 1 is at x 490 and button 4 at 790.
Vector2 MapButton(int number) { return Vector2(390 + 100 * static_cast<float>(number), 55); }

// Repeats the values in the manager's source, where they are local to that file; both places have
// to change together.
constexpr int NEW_MEDAL_EFFECT = 0;
constexpr int CELEBRATION_EFFECT = 1;

// Opens map scenes and works them through taps at screen positions, with small readers for what
// the tests compare: the scene, the animations, the strip, the white and the running effects.
class MapSceneTest : public StickerBookTest {
protected:
    // The back button needs a lobby to load, so a scene with a single object is registered under
    // the lobby's name.
    void SetUp() override {
        StickerBookTest::SetUp();
        Engine::SceneManager::RegisterScene("05.Lobby", [] { Engine::GameObject::Create("Lobby"); });
    }

    // Press and release come without a frame between them; the two frames after let the tap take
    // effect before the test looks.
    void Tap(Vector2 screen) {
        Headless::Press(screen);
        Headless::Release(screen);
        StepFrames(2);
    }
    static std::string Scene() { return Engine::SceneManager::GetActiveScene()->name(); }
    // Reads track 0. No skeleton and no running animation both give "", so a comparison fails
    // instead of the test crashing.
    static std::string Playing(Engine::SkeletonAnimation* sk) {
        auto entry = sk ? sk->GetCurrent(0) : nullptr;
        return entry ? entry->animationName() : "";
    }
    static float StripX() { return Contents()->transform()->position().x; }
    // 0 is a clear screen, and higher values are whiter.
    static float WhiteAlpha() {
        return Tovix::Module::ScreenEffect::ScreenEffectManager::Instance()->Fade()->image()->color.a;
    }
    // The running instances of one of the scene's effects.
    static std::vector<Engine::GameObject*> Running(int effect) {
        std::vector<Engine::GameObject*> on;
        // Each effect has its own child under the manager, at the index that is the effect's
        // number.
        Engine::Transform* pool = EffectManager::Instance()->transform()->GetChild(effect);
        // Instances that are not active are not playing and are left out.
        for (Engine::Transform* t : pool->children())
            if (t->gameObject()->activeSelf()) on.push_back(t->gameObject());
        return on;
    }
    // Follows the same path, first child of the first child, as the manager's delayed call, so it
    // reads the very system whose looping is ended.
    static Engine::ParticleSystem* CompleteSparkles() {
        Engine::Transform* t = Manager()->completeParticle->transform()->GetChild(0)->GetChild(0);
        return t->gameObject()->GetComponent<Engine::ParticleSystem>();
    }
    // Writes to the store alone and tells no board, so a map has to be opened afterwards to show
    // the sticker. The order 10 + id gives each sticker its own layer, from the board's first
    // layer up.
    static void PlaceInStore(int map, int id, const Vector3& at) {
        Store()->Attach(map, id, at, Vector3(0.3f, 0.3f, 0.3f), 10 + id, false);
    }
};

// Follows the ordinary opening through time, from the first frame to the strip at rest.
TEST_F(MapSceneTest, AMapOpensWithItsMusicLampBoardAndTheStripsSlideAndClearsTheWhite) {
    ASSERT_TRUE(Engine::SceneManager::LoadSceneNow("StickerMap01"));
    // Taken right after the load, as the times of the samples below count from it.
    const double start = Now();
    StepFrames(1);
    EXPECT_EQ(StartsOf(Sounds::BGM).size(), 1u);
    EXPECT_EQ(Playing(Manager()->skLamp.Get()), "on");
    EXPECT_EQ(Playing(Manager()->skBoard.Get()), "basic");
    EXPECT_TRUE(Panel()->playedSlideTween());
    EXPECT_EQ(Panel()->sceneType, "StickerMap01");
    EXPECT_EQ(Board()->sceneType, "StickerMap01");
    // The strip swings to -2, then to 2, and comes home to 0. The times must rise, since each step
    // continues from the one before.
    struct Sample {
        double at;
        float x;
    } samples[] = {{1.2, -2}, {2.8, 2}, {3.8, 0}};
    for (const Sample& s : samples) {
        // Looks one frame past each turning point; the tolerance covers the little the strip has
        // moved by then.
        StepTo(start + s.at + StageTesting::FRAME);
        EXPECT_NEAR(StripX(), s.x, 0.06f) << s.at;
    }
    // A short margin after the last sample, so the slide can report that it has ended.
    StepFrames(2);
    EXPECT_FALSE(Panel()->playedSlideTween());
    EXPECT_EQ(Playing(Manager()->skLamp.Get()), "on_idle") << "the lamp is on and glows";
    EXPECT_FLOAT_EQ(WhiteAlpha(), 0);
    EXPECT_FALSE(Manager()->completeParticle->activeSelf());
}

// Opens the same map twice with everything owned: the crowned board, the narration and its effect
// come both times, the celebration just the first.
TEST_F(MapSceneTest, TheWholeCollectionPutsTheCrownOnTheBoardAndTheLastMedalIsCelebratedOnce) {
    // Ids 0 to 14 are the whole catalogue of 15, which makes the owned and total counts equal.
    for (int id = 0; id < 15; ++id) Own({id});
    // The narration is a recording of the language pack.
    PutInBundle({Sounds::COMPLETE_NARRATION}, 3.0);
    // The second visit starts from -1, the value that the first one leaves behind.
    struct Visit {
        const char* name;
        int rewardEffect;
        bool celebrated;
    } visits[] = {{"right after the last medal", 14, true}, {"a later visit", -1, false}};
    for (const Visit& v : visits) {
        SCOPED_TRACE(v.name);
        GameData::Instance()->rewardEffect = v.rewardEffect;
        // Emptied for each visit, so that the counts below are of this opening alone.
        soundStarts.clear();
        OpenMap(1, false);
        EXPECT_EQ(Playing(Manager()->skBoard.Get()), "special");
        EXPECT_FALSE(Panel()->playedSlideTween()) << "no opening slide";
        EXPECT_EQ(StartsOf(Sounds::COMPLETE_NARRATION).size(), 1u);
        EXPECT_EQ(StartsOf(Sounds::COMPLETE_EFFECT).size(), 1u);
        EXPECT_EQ(GameData::Instance()->rewardEffect, -1);
        EXPECT_EQ(Manager()->completeParticle->activeSelf(), v.celebrated);
        EXPECT_EQ(Running(CELEBRATION_EFFECT).size(), v.celebrated ? 1u : 0u);
        // A later visit has no confetti to follow any further.
        if (!v.celebrated) continue;
        EXPECT_TRUE(CompleteSparkles()->main.loop);
        // Just past the five seconds after which the looping is ended.
        StepSeconds(5.1);
        EXPECT_FALSE(CompleteSparkles()->main.loop) << "the confetti stops after five seconds";
        // The instance is still active at this point: its looping is switched off, but the effect
        // is not removed.
        ASSERT_EQ(Running(CELEBRATION_EFFECT).size(), 1u);
        EXPECT_FALSE(Running(CELEBRATION_EFFECT)[0]->GetComponentInChildren<Engine::ParticleSystem>()->main.loop);
    }
}

// The effect's position comes from the lobby's map, although another map is being opened.
TEST_F(MapSceneTest, ANewMedalShinesWhereItsStickerLiesOnTheLobbysMap) {
    Own({5, 6});
    OpenMap(1);
    PlaceInStore(0, 5, Vector3(1.5f, 1, 0));
    // A second sticker on the same map shows that the medal's id is matched: with rewardEffect 5,
    // only sticker 5's place may shine.
    PlaceInStore(0, 6, Vector3(-2, 0.5f, 0));
    GameData::Instance()->rewardEffect = 5;
    // The number is set before the map opens because Start reads it once and clears it.
    OpenMap(2, false);
    const auto shining = Running(NEW_MEDAL_EFFECT);
    ASSERT_EQ(shining.size(), 1u);
    EXPECT_EQ(shining[0]->transform()->position(), Vector3(1.5f, 1, 0));
    EXPECT_EQ(GameData::Instance()->rewardEffect, -1);
    EXPECT_EQ(Playing(Manager()->skBoard.Get()), "basic");
    EXPECT_TRUE(Panel()->playedSlideTween());
}

// Compares the button of the map on screen, which must do nothing, with the button of another.
TEST_F(MapSceneTest, MapButtonsLeadThroughWhiteToTheirMapAndTheShownMapsButtonDoesNothing) {
    OpenMap(1);
    Tap(MapButton(1));
    // Long enough for a whole change of map, had the tap begun one.
    StepSeconds(2);
    EXPECT_EQ(Scene(), "StickerMap01");
    EXPECT_FLOAT_EQ(WhiteAlpha(), 0) << "no fade";

    Tap(MapButton(3));
    // Halfway through the fade: the screen is whitening, but the old scene must still be there.
    StepSeconds(0.5);
    EXPECT_GT(WhiteAlpha(), 0.3f) << "fading to white";
    EXPECT_EQ(Scene(), "StickerMap01");
    // 1.2 seconds after the tap the fade is over and its callback has loaded the scene.
    StepSeconds(0.7);
    EXPECT_EQ(Scene(), "StickerMap03");
    // Button 3 stands for map id 2, since ids count from 0.
    EXPECT_EQ(Panel()->mapId, 2);
    StepSeconds(1.2);
    EXPECT_FLOAT_EQ(WhiteAlpha(), 0) << "the new map cleared it";
}

// Leaves while the opening slide is still running, so there is a tween to stop.
TEST_F(MapSceneTest, TheBackButtonLeadsToTheLobbyOnceStoppingTheMapsSoundsAndTweens) {
    OpenMap(1, false);
    // The strip is still on its way to its first turning point, which it reaches about 1.2 seconds
    // after the load.
    StepSeconds(1);
    // A value set by hand, so that any change made on the way to the lobby would show.
    GameData::Instance()->preScene = "102.Stomachache";
    Tap(BACK_BUTTON);
    // Read after the tap's two frames, when the tweens have been killed; three more frames must
    // not move it.
    const float strip = StripX();
    EXPECT_TRUE(Manager()->isMoveToLobby());
    StepFrames(3);
    EXPECT_FLOAT_EQ(StripX(), strip) << "the opening slide was stopped";
    // A second press during the fade, which the manager's flag has to turn away.
    Manager()->OnClickBackButton();
    StepSeconds(1.2);
    EXPECT_EQ(Scene(), "05.Lobby");
    EXPECT_EQ(GameData::Instance()->preScene, "102.Stomachache") << "not a scene change the lobby records";
    StepSeconds(1.2);
    EXPECT_FLOAT_EQ(WhiteAlpha(), 0);
}

// Asks twice, and confirms only the second time.
TEST_F(MapSceneTest, TheResetAsksFirstAndTakesOffOnlyThisMapsStickers) {
    auto* texts = Tovix::Module::Localize::LocalizeResourceManager::Instance();
    // The question's texts are compared word for word below, so the language data has to be loaded
    // first.
    ASSERT_TRUE(texts->LoadStreamingAssetDefault());
    texts->LoadTextDataFromBundle("mirafu_text");
    Own({3, 4, 5});
    OpenMap(1);
    PlaceInStore(0, 3, Vector3(1, 1, 0));
    PlaceInStore(0, 4, Vector3(-1, 1, 0));
    // Sticker 3 lies on a second map as well, to show that the reset keeps to the map on screen.
    PlaceInStore(1, 3, Vector3(2, 0, 0));
    // Closing comes first because it must leave both stickers in place; confirming empties the
    // map.
    struct Answer {
        const char* name;
        bool confirm;
    } answers[] = {{"closed without an answer", false}, {"confirmed", true}};
    for (const Answer& a : answers) {
        SCOPED_TRACE(a.name);
        // Opened afresh for each answer, so that the board loads the placements written straight
        // to the store.
        OpenMap(1);
        ASSERT_EQ(Board()->Stickers().size(), 2u);
        Tap(RESET_BUTTON);
        StepSeconds(0.5);
        ASSERT_EQ(PopupManager::Instance()->ActiveCount(), 1);
        auto* question = dynamic_cast<Tovix::Module::Popup::Home*>(PopupManager::Instance()->Top());
        ASSERT_TRUE(question);
        EXPECT_EQ(question->titleText->text, "Take all the stickers off this map?");
        EXPECT_EQ(question->confirmText->text, "OK");
        // While the question is open, both the carousel and each placed sticker must refuse
        // touches.
        EXPECT_FALSE(Panel()->interactable);
        for (Scripts::Sticker* s : Board()->Stickers()) EXPECT_FALSE(s->userInput->Interactable());
        if (a.confirm) {
            // Completes the button's press directly, without a tap at its position.
            question->confirmButton->OnComplete();
        } else {
            question->exitButton->OnComplete();
        }
        // Gives the popup time to close before it is counted.
        StepSeconds(1);
        EXPECT_EQ(PopupManager::Instance()->ActiveCount(), 0);
        EXPECT_TRUE(Panel()->interactable);
        EXPECT_EQ(Board()->Stickers().size(), a.confirm ? 0u : 2u);
        for (Scripts::Sticker* s : Board()->Stickers()) EXPECT_TRUE(s->userInput->Interactable());
        EXPECT_EQ(Store()->GetAttachedStickerByMap(0).size(), a.confirm ? 0u : 2u);
        // With its sticker off the map, a slot goes back to Basic, from where it can be pulled out
        // again; otherwise it stays Used.
        EXPECT_EQ(SlotOf(3)->state, a.confirm ? State::Basic : State::Used);
        EXPECT_EQ(SlotOf(4)->state, a.confirm ? State::Basic : State::Used);
    }
    EXPECT_TRUE(Store()->IsAttaced(3, 1)) << "the other map keeps its stickers";
    EXPECT_EQ(Store()->GetOwnStickerIdList(), (std::vector<int32_t>{3, 4, 5})) << "and the child keeps them all";
}

// First checks that the controls are hidden, then runs them one after another on a single store.
TEST_F(MapSceneTest, TheDevelopersControlsShowInDebugBuildsOnlyAndWorkTheStore) {
    OpenMap(1);
    EXPECT_FALSE(Manager()->stickerIdInput->gameObject()->activeInHierarchy()) << "never on a child's screen";

    // Set before the map is opened again, so that the new scene comes up as a debug build.
    Engine::Device::SetDebugBuild(true);
    OpenMap(1);
    ASSERT_TRUE(Manager()->stickerIdInput->gameObject()->activeInHierarchy());
    // The steps build on each other: 3 is added, the unreadable "three" adds 0, deleting 3 leaves
    // "0 ", and the last adds the whole catalogue without reading the field.
    struct Step {
        const char* name;
        const char* typed;
        void (Scripts::StickerBookManager::*control)();
        std::string list;
    } steps[] = {
        {"acquire one", "3", &Scripts::StickerBookManager::AcqurieStickerById, "3 "},
        {"an id that is no number is 0", "three", &Scripts::StickerBookManager::AcqurieStickerById, "0 3 "},
        {"delete one", "3", &Scripts::StickerBookManager::DeleteOwnItemById, "0 "},
        {"acquire all", "", &Scripts::StickerBookManager::AcquireAllSticker, "0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 "},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        Manager()->stickerIdInput->SetText(s.typed);
        // Without this, a list printed by an earlier step could satisfy the check.
        ClearLogs();
        (Manager()->*s.control)();
        EXPECT_TRUE(Logged(s.list));
    }
    EXPECT_TRUE(Logged("0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 "));
    // A key that has nothing to do with stickers shows that all preferences are wiped, and the
    // owned list with them.
    PlayerPrefs::SetInt("resultExp", 5);
    Manager()->DeletePlayerPrefabsAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("resultExp"));
    EXPECT_TRUE(Store()->GetOwnStickerIdList().empty());
}

}  // namespace

namespace {

// The catalogue builders, over pictures named as the art comes.
class CatalogueBuilderTest : public StickerBookTest {
protected:
    // Reads a picture folder of its own, whose file names and counts the expectations below rely
    // on.
    std::string AssetsDir() const override { return STICKER_BOOK_TESTDATA; }
};

// Runs the three builders in the order they need: the entries first, then the big and the reward
// pictures that are added to them.
TEST_F(CatalogueBuilderTest, BuildTheCatalogueFromThePicturesNamesNumbersAndKinds) {
    // No scene is opened: the builders use nothing of the manager but its catalogue.
    auto* manager = Engine::GameObject::Create("Builder")->AddComponent<Scripts::StickerBookManager>();
    manager->stickerResourceData = std::make_shared<Scripts::StickerResourceData>();
    // Seven blank entries, more than the pictures make, so that any left over would show in the
    // size.
    manager->stickerResourceData->datas.resize(7);
    manager->LoadAutoResourceData();
    EXPECT_TRUE(Logged("loose: not a sticker picture's name."));
    const auto& entries = manager->stickerResourceData->datas;
    ASSERT_EQ(entries.size(), 3u) << "the old entries are replaced";
    // The numbers 00, 02, 01 are not in rising order, while the ids are 0, 1, 2: an id is the
    // place in loading order.
    const char* names[] = {"bear00", "moon02", "star01"};
    for (size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(entries[i].id, static_cast<int32_t>(i));
        EXPECT_EQ(entries[i].name, names[i]);
        // All three kinds must have reached the same entry; the name endings below show that none
        // was mixed up.
        ASSERT_TRUE(entries[i].basic && entries[i].used && entries[i].empty);
        EXPECT_TRUE(entries[i].basic->name.ends_with("_basic"));
        EXPECT_TRUE(entries[i].used->name.ends_with("_use"));
        EXPECT_TRUE(entries[i].empty->name.ends_with("_empty"));
    }

    // Big pictures from the seventh on, for as many entries as there are; the lobby's pictures
    // from the third entry on.
    manager->LoadAutoResourceBigData();
    manager->LoadAutoResourceGetData();
    ASSERT_EQ(entries[0].bigs.size(), 1u);
    EXPECT_EQ(entries[0].bigs[0]->name, "big_06");
    EXPECT_EQ(entries[1].bigs[0]->name, "big_07");
    // The eighth big picture is the last, so nothing is left for the third entry.
    EXPECT_TRUE(entries[2].bigs.empty());
    // The first two entries get no reward picture; the first picture goes to the third.
    EXPECT_FALSE(entries[0].reward || entries[1].reward);
    ASSERT_TRUE(entries[2].reward);
    EXPECT_EQ(entries[2].reward->name, "pop_00");
}

}  // namespace
