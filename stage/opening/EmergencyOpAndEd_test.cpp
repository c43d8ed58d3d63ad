// An emergency cure of two stages, the opening and the ending being one object, played on the
// headless clock with a child's drags: the ambulance's arrival, the stretcher rolling out, the
// patient dragged onto it (or beside it and back), the ride away, and the ending that pays 7.
#include "stage/opening/EmergencyOpAndEd.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/platform/headless/HeadlessInput.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "modules/input/UserInput.h"
#include "stage/common/Common.h"
#include "stage/framework/GameData.h"
#include "stage/framework/StageManager.h"
#include "stage/opening/CureEnding.h"
#include "stage/opening/OpeningTest.h"

namespace {

using Engine::Vector3;
using Engine::Headless::HeadlessInput;
using OpeningTesting::Near;
using Tovix::Module::Input::UserInput;

constexpr double NARRATION = 2.0;  // every line of the stand-in language pack
// The stretcher, its drop zone and its marker all hang below the ambulance, so their world
// positions change as it drives. The tests therefore read the drop zone's position just before
// they use it.
constexpr const char* AMBULANCE = "Emergency/OP/AmbulancePlace/Ambulance";
constexpr const char* BED = "Emergency/OP/AmbulancePlace/Ambulance/BedPlace/Bed";
constexpr const char* DROP = "Emergency/OP/AmbulancePlace/Ambulance/BedPlace/Bed/Drop";
constexpr const char* MARKER = "Emergency/OP/AmbulancePlace/Ambulance/BedPlace/Bed/Marker";
// Where a child takes the patient: the middle of its body, above its feet.
const Vector3 GRIP(0, 1.5f, 0);

// Plays the emergency cure with drags made from queued headless input. Play comes first in each
// test, as it loads the scene and fills `manager`, the names used in the paths and `opened`, from
// which the arrival times are counted. A drag is then a Carry followed by a LetGo at the same feet
// position.
class EmergencyOpAndEdTest : public OpeningTesting::CureSceneTest {
protected:
    // The octopus cure with doctor `doc` and patient `pati`, its opening entered.
    void Play(int doc, int pati) {
        // Both indexes are set before the scene loads, because the opening chooses its figures by
        // them. The two names below follow the same order, so index 1 means "rask" and "sean".
        Common::docIndex = doc;
        Common::patiIndex = pati;
        doctor = doc == 0 ? "pemo" : "rask";
        patient = pati == 0 ? "nico" : "sean";
        // Cleared so that the 7 found after the ending can come from this cure alone.
        Common::SetPrefsData(GameData::RESULT_EXP_KEY, 0);
        // The narration lines get a known length before anything asks for them; the ending's times
        // are worked out as a line's start plus NARRATION.
        PutInBundle({"octopus_narr_pemo", "octopus_narr_rask", "octopus_narr_ed_pemo", "octopus_narr_ed_rask"},
                    NARRATION);
        ASSERT_TRUE(LoadCure("EmergencyCure.scene.json", "octopus", "nico", "sean"));
        // One frame enters the opening. The clock is read straight after it, so ARRIVE_DELAY and
        // what follows count from `opened`.
        StepFrames(1);
        opened = Now();
        manager = StageManager::Instance();
        ASSERT_NE(manager, nullptr);
    }
    std::string Body() const { return "Emergency/OP/Patients/" + patient + "/Body"; }
    Engine::Transform* BodyAt() const { return Find(Body())->transform(); }
    // False when the body has no UserInput as well as when its touch is switched off.
    bool Touchable() const {
        auto* touch = Get<UserInput>(Body());
        return touch && touch->Interactable();
    }
    float MarkerAlpha() const { return Get<Engine::SpriteRenderer>(MARKER)->color.a; }
    // The patient taken and carried so that its feet come to `feet`, still held.
    void Carry(const Vector3& feet) {
        // Press, moves and release all use the same GRIP offset, so the drag's length equals the
        // way the feet have to go. With feet at (0, 0) the press is at (0, 1.5), and ending at (4,
        // 1.5) brings the feet to (4, 0).
        const Vector3 from = BodyAt()->position() + GRIP;
        HeadlessInput::PressWorld(from);
        // The moves are queued here, a quarter of the way at a time, and take effect while the
        // frames below are stepped. The last one has i = 4 and lands exactly on the target.
        for (int i = 1; i <= 4; ++i) HeadlessInput::MoveWorld(Vector3::Lerp(from, feet + GRIP, i / 4.0f));
        StepFrames(HeadlessInput::queuedFrames());
    }
    // Meant to get the same `feet` as the Carry before it, so that the release adds no movement of
    // its own.
    void LetGo(const Vector3& feet) {
        HeadlessInput::ReleaseWorld(feet + GRIP);
        StepFrames(HeadlessInput::queuedFrames());
    }
    // Waits for the stretcher to be out, the patient touchable.
    void WaitForTheStretcher() {
        // The stretcher is due 1 + 1.2 + 0.5 + 0.8 = 3.5 s after the opening, so a limit of 6 s
        // leaves room.
        ASSERT_TRUE(StepUntil([this] { return Touchable(); }, 6));
    }
    // A drop on the stretcher, and the patient lying on it.
    double LayOnTheStretcher() {
        // Read once and used for both calls, so that press and release agree on the target. This
        // helper returns the time of release and so cannot use ASSERT macros, which need a void
        // function.
        const Vector3 onBed = Find(DROP)->transform()->position();
        Carry(onBed);
        LetGo(onBed);
        const double released = Now();
        // The flight takes 0.3 s, and 0.05 s more lets its end be handled before the caller looks.
        StepTo(released + EmergencyOpAndEd::FLY + 0.05);
        return released;
    }

    StageManager* manager = nullptr;
    std::string doctor, patient;
    double opened = 0;
};

// Follows one cure from the ambulance's arrival to the lobby. Most expected times are built from
// the start of an earlier step plus the stage's own constants, so changing a constant moves the
// expectation with it.
TEST_F(EmergencyOpAndEdTest, TheAmbulanceBringsTheStretcherAndTakesThePatientAway) {
    Common::stageName = "cold";  // the last ordinary cure
    Play(0, 0);
    EXPECT_EQ(Common::docName, "pemo");
    EXPECT_EQ(Common::patiName, "nico");
    EXPECT_EQ(Common::stageName, "cold") << "the emergency keys use the stage's own name";
    EXPECT_TRUE(Shown(Body()));
    EXPECT_FALSE(Shown("Emergency/OP/Patients/sean"));
    EXPECT_FALSE(Shown("Emergency/ED"));
    EXPECT_TRUE(Shown(Body() + "/Pain"));
    ASSERT_TRUE(StepUntilStarted("intro_nico", 0.1));

    // The patient cannot be taken while the ambulance arrives.
    StepTo(opened + 1.5);
    // A full drag is tried at 1.5 s, while the ambulance is still moving in, and the patient must
    // not move at all.
    const Vector3 standing = BodyAt()->position();
    Carry(standing + Vector3(2, 1, 0));
    LetGo(standing + Vector3(2, 1, 0));
    EXPECT_EQ(BodyAt()->position(), standing);
    // FirstStart is negative for a sound that has not been played, so this says the patient was
    // never picked up.
    EXPECT_LT(FirstStart("character_select"), 0);

    EXPECT_TRUE(Near(FirstStart("car_go_back"), opened + EmergencyOpAndEd::ARRIVE_DELAY));
    EXPECT_EQ(Playing(AMBULANCE), "run");
    // 1 s of waiting and 1.2 s of driving put the arrival 2.2 s after the opening.
    const double arrived = opened + EmergencyOpAndEd::ARRIVE_DELAY + EmergencyOpAndEd::ARRIVE;
    StepTo(arrived + 0.05);
    EXPECT_NEAR(Find(AMBULANCE)->transform()->localPosition().x, 0, 1e-4);
    EXPECT_EQ(Playing(AMBULANCE), "open");
    ASSERT_TRUE(StepUntilStarted("octopus_narr_pemo", 1));
    EXPECT_TRUE(Near(FirstStart("octopus_narr_pemo"), arrived + EmergencyOpAndEd::BED_DELAY));
    WaitForTheStretcher();
    // Touch comes on when the stretcher has finished rolling out, 0.5 + 0.8 = 1.3 s after the
    // arrival, and not when it starts to.
    EXPECT_TRUE(Near(Now(), arrived + EmergencyOpAndEd::BED_DELAY + EmergencyOpAndEd::BED_OUT));
    EXPECT_NEAR(Find(BED)->transform()->localPosition().x, 0, 1e-4);
    EXPECT_EQ(Get<Engine::SkeletonAnimation>(BED)->timeScale, 0) << "the stretcher stands still";
    EXPECT_EQ(Playing(AMBULANCE), "idle");

    // Held, the patient is scared and the stretcher's marker blinks.
    const Vector3 onBed = Find(DROP)->transform()->position();
    Carry(onBed);
    EXPECT_GE(FirstStart("character_select"), 0);
    EXPECT_GE(FirstStart("intro_nico_scream"), 0);
    EXPECT_EQ(Playing(Body()), "common03_emergency_op_octopus/tab");
    EXPECT_FALSE(Shown(Body() + "/Pain"));
    // The blink changes the marker's alpha over time, so some frames have to pass before it can be
    // seen.
    StepFrames(20);
    EXPECT_GT(MarkerAlpha(), 0.3f);
    LetGo(onBed);
    const double released = Now();
    // Exactly zero right after the release: the blink has to be stopped as well as the colour
    // cleared, or a later frame would show the marker again.
    EXPECT_EQ(MarkerAlpha(), 0);
    EXPECT_FALSE(Touchable());
    EXPECT_EQ(BodyAt()->localScale(), Vector3(-1, 1, 1)) << "mirrored to lie down";

    // Laid on the stretcher.
    ASSERT_TRUE(StepUntilStarted("character_set", 1));
    const double laid = FirstStart("character_set");
    EXPECT_TRUE(Near(laid, released + EmergencyOpAndEd::FLY));
    EXPECT_TRUE(Near(FirstStart("intro_nico_lay"), laid));
    EXPECT_NEAR((BodyAt()->position() - onBed).magnitude(), 0, 1e-3);
    // The engine may report the same turn as -90 or 270. The remainder by 360 makes both count:
    // 270 - (-90) is 360, which leaves 0.
    EXPECT_NEAR(std::remainder(BodyAt()->localEulerAngles().z - EmergencyOpAndEd::LAID_ANGLE, 360.0f), 0, 0.01);
    EXPECT_EQ(Playing(Body()), "common03_emergency_op_octopus/down");
    EXPECT_EQ(Get<Engine::SkeletonAnimation>(Body())->sortingOrder, EmergencyOpAndEd::LAID_SORTING);
    // The effect manager's children are pools found by effect number, and the instances are the
    // children of a pool.
    Engine::Transform* drops = Find("EffectManager")->transform()->GetChild(EmergencyOpAndEd::DROP_EFFECT);
    ASSERT_GE(drops->childCount(), 1);
    EXPECT_TRUE(drops->GetChild(0)->gameObject()->activeSelf());
    EXPECT_NEAR((drops->GetChild(0)->position() - onBed).magnitude(), 0, 1e-3);
    // The stretcher's animation runs backwards as it is pushed back in.
    auto* bed = Get<Engine::SkeletonAnimation>(BED);
    EXPECT_EQ(bed->timeScale, -1);
    // With a time scale of -1 the track time has to fall, which shows that the animation really
    // runs and is not merely set to.
    const double before = bed->GetCurrent(0)->trackTime;
    StepFrames(6);
    EXPECT_LT(bed->GetCurrent(0)->trackTime, before);

    // Both go into the ambulance, which closes and drives off; then the white fade to the ending.
    const Vector3 bedAt = Find(BED)->transform()->position();
    ASSERT_TRUE(StepUntilStarted("car_go_out", 1));
    EXPECT_TRUE(Near(FirstStart("car_go_out"), laid + EmergencyOpAndEd::LOAD_DELAY));
    StepTo(FirstStart("car_go_out") + EmergencyOpAndEd::LOAD + 0.05);
    // The patient is not a child of the stretcher, so its own way is checked separately: both must
    // travel the same 5 units, or the patient would slide off.
    EXPECT_NEAR(Find(BED)->transform()->position().x - bedAt.x, EmergencyOpAndEd::LOAD_DISTANCE, 1e-3);
    EXPECT_NEAR(BodyAt()->position().x - onBed.x, EmergencyOpAndEd::LOAD_DISTANCE, 1e-3);
    EXPECT_EQ(Playing(AMBULANCE), "close");
    // Waits for the stretcher to go and then looks at the patient without another step, so the
    // patient must be hidden no later than the stretcher.
    ASSERT_TRUE(StepUntil([this] { return !Shown(BED); }, 1));
    EXPECT_FALSE(Shown(Body()));
    ASSERT_TRUE(StepUntil([this] { return entered.size() == 2; }, 5));
    EXPECT_NEAR(Find(AMBULANCE)->transform()->localPosition().x, EmergencyOpAndEd::DRIVE_OFF_X, 1e-4);
    // Loading ends 0.5 + 0.8 = 1.3 s after the patient is laid down.
    const double loaded = laid + EmergencyOpAndEd::LOAD_DELAY + EmergencyOpAndEd::LOAD;
    const double closed = 0.5, runOnce = 0.4;  // the ambulance's "close" and "run"
    // From there the door's 0.5 s, one run of 0.4 s, the drive of 0.8 s and the delay of 1.5 s
    // make 3.2 s, and the ending is entered once the fade in is over too.
    EXPECT_TRUE(Near(entered[1].at, loaded + closed + runOnce + EmergencyOpAndEd::DRIVE_OFF +
                                        EmergencyOpAndEd::FADE_DELAY + StageManager::FADE_IN));

    // The ending pays 7, and the doctor sends the cured patient back to the lobby.
    EXPECT_EQ(Common::GetPrefsData(GameData::RESULT_EXP_KEY), 7);
    EXPECT_EQ(GameData::Instance()->resultExp, 7);
    EXPECT_FALSE(Shown("Emergency/OP"));
    EXPECT_TRUE(Shown("Emergency/ED/Doctors/pemo"));
    EXPECT_FALSE(Shown("Emergency/ED/Doctors/rask"));
    EXPECT_TRUE(Shown("Emergency/ED/Patients/nico/Body"));
    EXPECT_EQ(Playing("Emergency/ED/Doctors/pemo"), "common03_emergency_ed/talk");
    ASSERT_TRUE(StepUntilStarted("octopus_narr_ed_pemo", 0.1));
    // The patient's goodbye and the narration start together, while the doctor's goodbye waits for
    // the narration to end.
    EXPECT_TRUE(Near(FirstStart("octopus_end_nico"), FirstStart("octopus_narr_ed_pemo")));
    ASSERT_TRUE(StepUntilStarted("octopus_end_pemo", 3));
    EXPECT_TRUE(Near(FirstStart("octopus_end_pemo"), FirstStart("octopus_narr_ed_pemo") + NARRATION));
    EXPECT_EQ(Playing("Emergency/ED/Doctors/pemo"), "common03_emergency_ed/ending");
    ASSERT_TRUE(StepUntil([this] { return !moves.empty(); }, 3));
    EXPECT_EQ(moves[0].scene, "05.Lobby");
    EXPECT_EQ(moves[0].type, UISetter::ScreenEffectType::LoadingAnimation);
    EXPECT_TRUE(Near(moves[0].at, FirstStart("octopus_end_pemo") + CureEnding::LEAVE_DELAY));
    ASSERT_TRUE(StepUntil([] { return Engine::SceneManager::GetActiveScene()->name() == "05.Lobby"; }, 5));
    EXPECT_EQ(Common::stageName, "cold");
}

// Checks that a missed drop leaves the patient ready for another try: it is untouchable while it
// returns, then back in its place, upright and in pain, and a second drag can still finish the
// job.
TEST_F(EmergencyOpAndEdTest, ADropBesideTheStretcherSendsThePatientBackToBeTakenAgain) {
    Play(1, 1);
    EXPECT_EQ(Common::docName, "rask");
    EXPECT_EQ(Common::patiName, "sean");
    WaitForTheStretcher();
    // The point has to miss the drop zone, or the release would lay the patient down instead.
    const Vector3 beside = BodyAt()->position() + Vector3(6.5f, 1.5f, 0);
    Carry(beside);
    LetGo(beside);
    const double released = Now();
    EXPECT_FALSE(Touchable());
    ASSERT_TRUE(StepUntilStarted("character_put_01", 0.1));
    // 0.2 s into a flight of 0.3 s, so the patient must still refuse touches; 0.05 s after its end
    // it accepts them again.
    StepTo(released + EmergencyOpAndEd::FLY - 0.1);
    EXPECT_FALSE(Touchable()) << "on its way back";
    StepTo(released + EmergencyOpAndEd::FLY + 0.05);
    EXPECT_NEAR(BodyAt()->localPosition().magnitude(), 0, 1e-4);
    EXPECT_NEAR(std::remainder(BodyAt()->localEulerAngles().z, 360.0f), 0, 0.01);
    EXPECT_TRUE(Touchable());
    EXPECT_EQ(Playing(Body()), "common03_emergency_op_octopus/pain");
    EXPECT_TRUE(Shown(Body() + "/Pain"));
    EXPECT_LT(FirstStart("character_set"), 0);

    // The same patient is taken a second time, which works only if the way back restored its
    // touch.
    LayOnTheStretcher();
    EXPECT_GE(FirstStart("character_set"), 0);
    EXPECT_GE(FirstStart("intro_sean_lay"), 0);
    EXPECT_EQ(Playing(Body()), "common03_emergency_op_octopus/down");
}

// Skips while the ambulance has yet to arrive, so the ending has to pay and dress the patient
// without the drag having happened.
TEST_F(EmergencyOpAndEdTest, TheEndingPays7AndDressesThePatientAlsoAfterASkip) {
    Play(0, 1);
    // Written once the opening has been entered, as the treatment's steps would leave it. The list
    // names a slot and then its attachment, so bands_1 gets band_strawberry.
    manager->endingSlot = "bands_1,band_strawberry,";
    manager->endingSkin = "glasses_circle";
    manager->SkipButton();
    ASSERT_TRUE(StepUntil([this] { return entered.size() == 2; }, 2));
    EXPECT_EQ(Common::GetPrefsData(GameData::RESULT_EXP_KEY), 7);
    auto* body = Get<Engine::SkeletonAnimation>("Emergency/ED/Patients/sean/Body");
    ASSERT_NE(body, nullptr);
    ASSERT_NE(body->skeleton().skin(), nullptr);
    EXPECT_EQ(body->skeleton().skin()->name, "glasses_circle");
    const Engine::Slot* band = body->FindSlot("bands_1");
    ASSERT_NE(band, nullptr);
    ASSERT_NE(band->attachment, nullptr);
    EXPECT_EQ(band->attachment->name, "band_strawberry");
    EXPECT_TRUE(manager->endingSkin.empty());
    EXPECT_TRUE(manager->endingSlot.empty());
}

}  // namespace
