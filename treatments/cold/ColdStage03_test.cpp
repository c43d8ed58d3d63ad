// Cold stage 3 played by a child's touches: the bottle's cork, the flavour sticker, the shakes and
// the medicine given to the patient.
#include "treatments/cold/ColdStage03.h"

#include <gtest/gtest.h>

#include "engine/physics2d/Collider2D.h"
#include "engine/platform/headless/HeadlessInput.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/Tweens.h"
#include "treatments/cold/ColdStage03Gauge.h"
#include "treatments/cold/ColdStage03Liquid.h"
#include "treatments/cold/ColdStage03Popup.h"
#include "treatments/cold/ColdWardTest.h"

namespace {

using ColdTesting::ColdWardTest;
using ColdTesting::Touchable;
using Engine::GameObject;
using Engine::Vector2;
using Engine::Vector3;
using Engine::Headless::HeadlessInput;

// All paths start at the ward scene's stage object. The bottle itself carries the cork's collider,
// while the sticker target and the shake area are children with colliders of their own.
constexpr const char* POPUP = "Stage03/DrugPopup";
constexpr const char* BOTTLE = "Stage03/DrugPopup/Panel/LiquidBottle";
constexpr const char* GAUGE = "Stage03/DrugPopup/Panel/GaugeHolder/FlavourGauge";
constexpr const char* SIDE = "Stage03/DrugPopup/Panel/StickerPanel";
constexpr const char* MEDICINE = "Stage03/Hand/Liquid";
// The place in this list equals the index inside each name, because tests use one number for both:
// Sticker(2) is item_2_grape, which must give flavour 2 and the bottle skin "grape".
const char* const STICKERS[] = {"Slot0/item_0_apple", "Slot1/item_1_lemon", "Slot2/item_2_grape"};

// Screen pixels of a world point, origin top left, as the design screen shows it.
Vector2 Screen(const Vector3& world) { return Vector2(640 + 100 * world.x, 360 - 100 * world.y); }

class ColdStage03Test : public ColdWardTest {
protected:
    ColdStage03Popup* Popup() const { return Object(POPUP)->GetComponent<ColdStage03Popup>(); }
    GameObject* Sticker(int i) const { return Object(std::string(SIDE) + "/" + STICKERS[i]); }
    Engine::SkeletonAnimation* BottleLook() const { return Object(BOTTLE)->GetComponent<Engine::SkeletonAnimation>(); }
    // The middle of the cork, where a swipe begins.
    static Vector3 Cork() {
        // The bounds are read at each call, so the point follows the bottle wherever the close-up
        // has put it.
        const auto* cork = Object(BOTTLE)->GetComponent<Engine::Collider2D>();
        return cork->bounds().center;
    }
    // A press at `from` (screen pixels), moves by each offset in turn, and the release.
    static void Swipe(Vector2 from, const std::vector<Vector2>& offsets) {
        // The touches are only queued here; nothing reaches the game until Play steps the frames
        // they need.
        HeadlessInput::Press(from);
        Vector2 at = from;
        // Offsets count from the press, not from the move before: {10, 0}, {20, 0} ends 20 pixels
        // to the right, not 30. The last position is kept in `at`, so the finger lifts where it
        // stopped.
        for (const Vector2& d : offsets) HeadlessInput::Move(at = Vector2(from.x + d.x, from.y + d.y));
        HeadlessInput::Release(at);
    }
    void Play() { StepFrames(HeadlessInput::queuedFrames()); }
    void OpenPopup() {
        // Being shown is not enough: the close-up must also have its spineIdle coroutine running,
        // which the first test later expects to be stopped by a swipe.
        ASSERT_TRUE(StepUntil([this] { return Shown(POPUP) && Popup()->spineIdle; }, 3, "the bottle's close-up"));
    }
    void OpenCork() {
        OpenPopup();
        // Three separate presses, because one press counts once however far it goes. The first
        // move, 10 pixels, is already past the limit of 4.
        for (int i = 0; i < 3; ++i) {
            Swipe(Screen(Cork()), {{10, 0}, {20, 0}});
            Play();
        }
        // The panel has arrived when its x is within 0.001 of -4.8, the same distance as SIDE_IN.
        ASSERT_TRUE(StepUntil([this] { return std::abs(Where(SIDE).x + 4.8f) < 1e-3f; }, 3, "the stickers"));
    }
    void PlaceSticker(int flavour) {
        GameObject* sticker = Sticker(flavour);
        // Path gives four moves from the sticker to the centre of the target, so the release falls
        // on the target itself.
        Drag(sticker,
             Path(sticker,
                  Object(BOTTLE + std::string("/StickerTarget"))->GetComponent<Engine::Collider2D>()->bounds().center));
        // The shake area's collider comes on only after the flavour is in, so waiting for it
        // covers the whole pouring.
        ASSERT_TRUE(StepUntil(
            [] { return Object(BOTTLE + std::string("/ShakeArea"))->GetComponent<Engine::Collider2D>()->enabled(); }, 5,
            "the bottle ready to shake"));
    }
    bool Shakeable() const {
        return Object(BOTTLE + std::string("/ShakeArea"))->GetComponent<Engine::Collider2D>()->enabled();
    }
    void ShakeAll() {
        // The area takes no touches while a shake runs, so each tap first waits for it to come
        // back; a tap sent too early would be lost and the count would stay short.
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(StepUntil([this] { return Shakeable(); }, 3, "the next shake"));
            Tap(Object(BOTTLE));
        }
        // Start emptied the journal, so its second entry is the step that begins when the close-up
        // has shut.
        ASSERT_TRUE(StepUntil([this] { return steps.size() == 2; }, 5, "the medicine"));
    }
};

TEST_F(ColdStage03Test, OnlyARightwardSwipeOfMoreThanFourPixelsFromTheCorkCountsOncePerPress) {
    Start(3);
    OpenPopup();
    // The rows run in order on one close-up and share its tryCount, so adding a counting row
    // changes what the swipes after the loop do.
    struct Case {
        const char* name;
        Vector3 from;  // world, 0 for the cork
        std::vector<Vector2> offsets;
        int counts;
    } cases[] = {
        {"exactly 4 pixels right", {}, {{2, 0}, {4, 0}}, 0},
        {"5 pixels right", {}, {{5, 0}}, 1},
        {"leftward", {}, {{-10, 0}, {-40, 0}}, 0},
        {"upward", {}, {{0, -10}, {0, -40}}, 0},
        {"begun beside the bottle", Vector3(-3, 2.3f, 0), {{10, 0}, {40, 0}}, 0},
        {"one long swipe", {}, {{10, 0}, {30, 0}, {60, 0}, {90, 0}}, 1},
    };
    // The running total goes 0, 1, 1, 1, 1, 2. It has to stay below SWIPES, 3, since the cork must
    // still be closed after every row.
    int counted = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A zero start stands for the cork, so the world origin itself cannot be used as a
        // starting point in the table.
        Swipe(Screen(c.from == Vector3::zero ? Cork() : c.from), c.offsets);
        Play();
        counted += c.counts;
        EXPECT_EQ(Popup()->tryCount, counted);
        EXPECT_EQ(static_cast<int>(StartsOf("cold_drug_cork_open").size()), 0);
        StepTo(Now() + 0.5);
    }
    EXPECT_FALSE(Popup()->spineIdle) << "the cork guide stopped at the first swipe and stays stopped";
    // The cue has already played before the first swipe, so the check compares counts over five
    // quiet seconds instead of expecting none.
    const size_t guides = StartsOf("cold_drug_cork").size();
    StepTo(Now() + 5);
    EXPECT_EQ(StartsOf("cold_drug_cork").size(), guides);

    // Two swipes have counted so far; this single move of 10 pixels is the third and opens the
    // cork.
    Swipe(Screen(Cork()), {{10, 0}});
    Play();
    EXPECT_EQ(StartsOf("cold_drug_cork_open").size(), 1u);
    EXPECT_FALSE(Object(BOTTLE)->GetComponent<ColdStage03Liquid>()->enabled()) << "the open cork takes no more swipes";
    EXPECT_EQ(BottleLook()->CurrentAnimationName(0), "open");
    ASSERT_TRUE(StepUntil([] { return std::abs(Where(SIDE).x + 4.8f) < 1e-3f; }, 3, "the stickers"));
    // Index 1 is the sticker target, which takes over the touches from the cork.
    EXPECT_TRUE(Popup()->hitPoints[1]->enabled());
}

TEST_F(ColdStage03Test, AStickerBesideTheBottleGoesBackAndOneOnItLocksAllThreeAndGivesItsFlavour) {
    // Patient 1 is "rou", whose name also ends the arm band's slot checked below.
    Start(3, 0, 1);
    OpenCork();
    GameObject* apple = Sticker(0);
    // The point lies away from the sticker target, so this release is a miss.
    Drag(apple, Path(apple, Vector3(-2, -2.5f, 0)));
    EXPECT_TRUE(SoundsInOrder({"cold_drug_sticker_select", "cold_drug_sticker_put"}));
    // After 0.3 s the sticker must stand at the origin of its own slot again, since its position
    // is local to that slot.
    StepTo(Now() + 0.3);
    EXPECT_NEAR(apple->transform()->localPosition().x, 0, 1e-3);
    EXPECT_NEAR(apple->transform()->localPosition().y, 0, 1e-3);
    EXPECT_EQ(apple->GetComponent<Engine::SkeletonAnimation>()->sortingOrder, ColdStage03Popup::REST_ORDER);
    EXPECT_TRUE(Popup()->sequenceGuide.IsActive()) << "the sticker guide starts again";

    PlaceSticker(2);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Touchable(Sticker(i))) << i;
    auto* gauge = Object(GAUGE)->GetComponent<ColdStage03Gauge>();
    // One dropped sticker must reach four places alike: the gauge's index, its icon and colour,
    // the close-up's liquidIndex and the bottle's skin.
    EXPECT_EQ(gauge->fruitIndex, 2);
    EXPECT_TRUE(Shown(std::string(GAUGE) + "/Icons/grape"));
    EXPECT_FALSE(Shown(std::string(GAUGE) + "/Icons/apple"));
    EXPECT_EQ(gauge->gaugeColor->color, gauge->colors[2]);
    EXPECT_EQ(Popup()->liquidIndex, 2);
    EXPECT_EQ(BottleLook()->skeleton().skin()->name, "grape");
    EXPECT_FALSE(Shown(SIDE)) << "the stickers left with the chosen one";

    ShakeAll();
    auto* medicine = Object(MEDICINE)->GetComponent<Engine::SkeletonAnimation>();
    // The flavour has left the close-up here: the medicine in the hand and the patient both wear
    // the skin the sticker gave the bottle.
    EXPECT_EQ(medicine->skeleton().skin()->name, "grape");
    EXPECT_EQ(Patient("Stage03")->skeleton().skin()->name, "grape");
    EXPECT_NE(Patient("Stage03")->FindSlot("arm_band_rou")->attachment, nullptr) << "the band of stage 2 is still worn";
    EXPECT_EQ(medicine->CurrentAnimationName(0), "non_lid");
}

TEST_F(ColdStage03Test, EachShakeRaisesTheGaugeAndTheThirdClosesThePopupOneSecondAfterItsWaveSettles) {
    Start(3);
    OpenCork();
    PlaceSticker(1);
    // The bar's world height after each shake: 1.2 higher every time, with 0 as the full gauge.
    const float levels[] = {-2.4f, -1.2f, 0};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(StepUntil([this] { return Shakeable(); }, 3, "the next shake"));
        Tap(Object(BOTTLE));
        EXPECT_FALSE(Shakeable()) << "no second shake while this one runs";
        // This second tap comes while the first shake still runs, so tryCount must be i + 1 and
        // not i + 2.
        Tap(Object(BOTTLE));
        EXPECT_EQ(Popup()->tryCount, i + 1);
        // By 0.9 s the bar has stopped and the wave has given way to its idle, so both can be read
        // at rest.
        StepTo(Now() + 0.9);
        EXPECT_NEAR(Where(std::string(GAUGE) + "/Bar").y, levels[i], 1e-3);
        EXPECT_EQ(BottleLook()->CurrentAnimationName(0), "wave_" + std::to_string(i + 1) + "_idle");
    }
    EXPECT_FALSE(Touchable(Object(BOTTLE)));
    // wave_3 lasts 0.6 s; its idle starts then, and the popup shuts a second later in 0.6 s.
    const double third = StartsOf("cold_drug_bottle").back();
    ASSERT_TRUE(StepUntil([this] { return steps.size() == 2; }, 5, "the medicine"));
    // The wave is set in its press's frame and already moves in that frame's skeleton step.
    ASSERT_EQ(StartsOf("cold_drug_popup_disappear").size(), 1u);
    // 0.6 s of wave and 1 s of CLOSE_WAIT make 1.6 s from the shake's sound to the closing sound.
    EXPECT_NEAR(StartsOf("cold_drug_popup_disappear").front() - third, 1.6, 0.02);
    // The 0.6 s of shrinking come on top: 1.6 + 0.6 = 2.2 s until the next step begins.
    EXPECT_NEAR(steps[1].at - third, 2.2, 0.03);
    EXPECT_FALSE(Shown(POPUP));
}

TEST_F(ColdStage03Test, TheMedicineMissingTheMouthBobsAndTheDrinkAsksForTheEndingOnce) {
    Start(3, 1, 0);
    OpenCork();
    PlaceSticker(0);
    ShakeAll();
    GameObject* medicine = Object(MEDICINE);
    ASSERT_TRUE(WaitTouchable(medicine));
    // The press is held on purpose, so the open mouth and the larger medicine can be checked
    // before anything is released.
    Press(medicine);
    EXPECT_EQ(Animation("Stage03"), "game01_cold/openmouth");
    EXPECT_NEAR(medicine->transform()->localScale().x, ColdStage03::HELD_MEDICINE, 1e-4);
    HeadlessInput::MoveWorld(Vector3(-3, 1, 0));
    HeadlessInput::ReleaseWorld(Vector3(-3, 1, 0));
    Play();
    EXPECT_NEAR(medicine->transform()->localScale().x, ColdStage03::REST_MEDICINE, 1e-4);
    EXPECT_EQ(Animation("Stage03"), "game01_cold/idle");
    StepTo(Now() + 0.5);
    // It was dropped at y = 1, so a height above 1.05 can only come from the bobbing.
    EXPECT_GT(medicine->transform()->position().y, 1.05f) << "it bobs where it was dropped";
    StepTo(Now() + 1.5);
    EXPECT_EQ(StartsOf("cold_drug_plate_disappear").size(), 1u);

    // Each patient has a mouth target of its own, found by the patient's name.
    const Vector3 mouth = Where("Stage03/Targets/Mouths/" + PatientName());
    Drag(medicine, Path(medicine, mouth));
    EXPECT_EQ(StartsOf("cold_drug_plate_disappear").size(), 1u) << "the hand went down on the first press only";
    ASSERT_EQ(StartsOf("cold_drug_eat").size(), 1u);
    // The moment of the drink is the zero point for every time checked below.
    const double drunk = StartsOf("cold_drug_eat").front();
    EXPECT_FALSE(medicine->activeSelf());
    EXPECT_EQ(Animation("Stage03"), "game01_cold/eat");
    StepTo(drunk + 0.35);
    EXPECT_TRUE(EffectPlaying(15)) << "the apple's bubbles";
    // The bubbles were seen at 0.35 s; 1.4 s later, at 1.75 s, they must be gone.
    StepTo(drunk + 1.75);
    EXPECT_FALSE(EffectPlaying(15)) << "gone after 1.4 s";
    EXPECT_EQ(Animation("Stage03"), "game01_cold/joy");
    // The fever runs down in 3 s, the gauge leaves in 0.8 s, then the praise and two joys.
    ASSERT_TRUE(StepUntil([this] { return !StartsOf("narr_hospital_020_cold").empty(); }, 5, "the praise"));
    // 3 s of falling fever and 0.8 s for the leaving gauge add up to 3.8 s.
    EXPECT_NEAR(StartsOf("narr_hospital_020_cold").front() - drunk, 3.8, 0.03);
    // Twelve more seconds give the looping joy many chances to ask again; a second request would
    // add a third entry to the journal.
    StepTo(Now() + 12);
    ASSERT_EQ(entered.size(), 2u) << "the joy loops on, the ending is asked for once";
    EXPECT_EQ(entered[1].stage, 4);
    EXPECT_NEAR(entered[1].at - 0.8 - drunk, 5.8, 0.05);
    EXPECT_TRUE(SoundsInOrder({"cold_drug_select", "cold_drug_bell_open", "cold_drug_bell_cold", "cold_drug_bell_joy",
                               "cold_drug_disappear", "narr_hospital_020_cold"}));
}

}  // namespace
