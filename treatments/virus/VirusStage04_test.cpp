// The X-ray monitor and the laser gun, in the cure's scene: the monitor's entry, guide and drag
// onto the virus spot, then the gun's beam on the viruses of the kind the dish showed.
#include "treatments/virus/VirusStage04.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/platform/headless/HeadlessInput.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "modules/input/UserInput.h"
#include "stage/common/Common.h"
#include "stage/framework/StageManager.h"
#include "stage/tools/MonitorEvent.h"
#include "treatments/virus/CureGun.h"
#include "treatments/virus/Monitor.h"
#include "treatments/virus/VirusSceneTest.h"

namespace {

using Engine::Vector3;
using Engine::Headless::HeadlessInput;
using StageTesting::AtTimes;
using VirusTesting::FRAME;

// Scene paths the tests look up by name. The press is taken by TOUCH while PICTURE is what moves
// on screen, so the tests ask one about input and the other about place.
constexpr const char* SCANNER = "VirusStage04/Scanner";
constexpr const char* TOUCH = "VirusStage04/Scanner/MonitorTouch";
constexpr const char* PICTURE = "VirusStage04/Scanner/MonitorPicture";
constexpr const char* SPOT = "VirusStage04/Scanner/Spot";
constexpr const char* WINDOW = "VirusStage04/Scanner/Window";
constexpr const char* GUN = "VirusStage04/Gun/Carried/Laser";
constexpr const char* GUN_TIP = "VirusStage04/Gun/Carried/Laser/Tip";
// The check sound, 2 s, then 4 s along the path.
constexpr double ARRIVED = Monitor::ENTRY_AFTER + Monitor::ENTRY_TIME;

// The bone place is the world point less the arm's own place (2.04, -1.1), times 2.22. One unit up
// and right therefore gives (2.22, 2.22), and 24 / 2.22 units to the right gives 24, the x of
// OFF_SCREEN.
TEST(MonitorBoneTest, AWorldPointBecomesAPlaceOfTheArmsBone) {
    struct Case {
        const char* name;
        Vector3 world, bone;
    } cases[] = {
        {"the arm's own place", Vector3(2.04f, -1.1f, 0), Vector3::zero},
        {"one unit up and right", Vector3(3.04f, -0.1f, 0), Vector3(2.22f, 2.22f, 0)},
        {"the waiting place, off to the right", Vector3(2.04f + 24 / 2.22f, -1.1f - 0.4f / 2.22f, 0),
         Monitor::OFF_SCREEN},
    };
    for (const Case& c : cases) {
        const Vector3 got = Monitor::WordlToBoneLocalPosition(c.world);
        EXPECT_LT(Vector3::Distance(got, c.bone), 1e-4) << c.name;
    }
}

class MonitorTest : public VirusTesting::VirusSceneTest {
protected:
    void SetUp() override {
        VirusSceneTest::SetUp();
        Begin(4);
    }
    // Queues a press, `moves` moves and, unless `release` is false, a release, then steps as many
    // frames as were queued. Each move is worked out from `from`, so 12 moves of 0.25 end 3 units
    // away.
    void DragBy(const Vector3& from, const Vector3& step, int moves, bool release = true) {
        HeadlessInput::PressWorld(from);
        for (int i = 1; i <= moves; ++i) HeadlessInput::MoveWorld(from + step * static_cast<float>(i));
        if (release) HeadlessInput::ReleaseWorld(from + step * static_cast<float>(moves));
        StepFrames(HeadlessInput::queuedFrames());
    }
    // The bone's own x and y, not a world place, so it compares directly with Monitor::OFF_SCREEN.
    Vector3 BonePlace() {
        const Engine::Bone* bone = Part<Engine::SkeletonAnimation>("VirusStage04/Scanner/Arm")->FindBone("monitor");
        return Vector3(bone->x, bone->y, 0);
    }
};

TEST_F(MonitorTest, TheMonitorSwingsInAlongItsPathWhileThePatientOpensTheArms) {
    auto* patient = Part<Engine::SkeletonAnimation>("VirusStage04/Patient0");
    auto* input = Part<Tovix::Module::Input::UserInput>(TOUCH);
    EXPECT_EQ(BonePlace(), Monitor::OFF_SCREEN);
    EXPECT_TRUE(AtTimes(StartsOf("virus_scan_donna_check"), {FRAME}));
    // Two frames past the entry time, because the sound is expected one frame after it.
    StepTo(Monitor::ENTRY_AFTER + 2 * FRAME);
    EXPECT_EQ(patient->CurrentAnimationName(0), "game03_virus/openarms");
    EXPECT_TRUE(AtTimes(StartsOf(Monitor::APPEAR_KEY), {Monitor::ENTRY_AFTER + FRAME}));
    EXPECT_FALSE(input->Interactable()) << "not before it has arrived";
    StepTo(ARRIVED + 2 * FRAME);
    EXPECT_TRUE(input->Interactable());
    EXPECT_TRUE(Part<MonitorEvent>(PICTURE)->soundPlay) << "it beeps from now on";
    EXPECT_LT(Vector3::Distance(Where(PICTURE), Where(TOUCH)), 0.05f) << "the picture arrives where it is touched";
    EXPECT_TRUE(AtTimes(StartsOf(Monitor::GUIDE_KEY), {ARRIVED + FRAME}));
    // Every 4.8 s: a 0.8 s wiggle and a 4 s pause.
    StepTo(ARRIVED + 10);
    // Each round starts one frame later than a plain 4.8 s beat, so the third guide comes at 9.6 s
    // plus three frames. The fourth would be due after 14 s, outside the 10 s stepped here.
    EXPECT_TRUE(
        AtTimes(StartsOf(Monitor::GUIDE_KEY), {ARRIVED + FRAME, ARRIVED + 4.8 + 2 * FRAME, ARRIVED + 9.6 + 3 * FRAME}));
}

TEST_F(MonitorTest, TheMoveSoundComesEveryTwoUnitsOfTravelCountedAcrossDragsAndALetGoRestartsTheGuide) {
    // By now the first guide's 0.8 s wiggle is over and the next is not due until 4.8 s after
    // arrival, so the drag starts from a resting monitor.
    StepTo(ARRIVED + 1.5);
    // Up and back, clear of the patient's spot.
    const Vector3 start = Where(TOUCH);
    // 12 moves of 0.25 make 3 units: the 2-unit mark is passed once and 1 unit is left over for
    // the next drag.
    DragBy(start, Vector3(0, 0.25f, 0), 12);
    EXPECT_EQ(StartsOf(Monitor::MOVE_KEY).size(), 1u);
    // Once the sound is over: it plays one at a time.
    StepSeconds(0.5);
    EXPECT_LT(Vector3::Distance(Where(PICTURE), start + Vector3(0, 3, 0)), 1e-3) << "it follows the finger";
    const double released = Now();
    // Back the other way: a drag shorter than 2 units sounds, for the first drag's travel counts on.
    DragBy(start + Vector3(0, 3, 0), Vector3(0, -0.25f, 0), 7);
    // 7 moves of 0.25 are 1.75 units, too few for a sound alone. With the unit left over they make
    // 2.75, which passes the mark once more.
    EXPECT_EQ(StartsOf(Monitor::MOVE_KEY).size(), 2u) << "the travel of the first drag counts on";
    const double again = Now();
    StepTo(again + 5);
    const size_t guides = StartsOf(Monitor::GUIDE_KEY).size();
    // The pause is counted from the end of the second drag. The guide after this one would be 4.8
    // s later, beyond the 5 s stepped, so the last recorded start is the restarted one.
    EXPECT_TRUE(AtTimes({StartsOf(Monitor::GUIDE_KEY).back()}, {again + 4})) << "4 s after " << released;
    EXPECT_GE(guides, 2u);
}

// Drags the monitor to the spot, notes the moment it is found, then checks everything that follows
// against that moment: settling, the patient's cry, the mark, the zoom and the start of the gun's
// step.
TEST_F(MonitorTest, OnTheSpotTheMonitorSettlesAndTheCloseUpOpens) {
    StepTo(ARRIVED + 1.5);
    auto* input = Part<Tovix::Module::Input::UserInput>(TOUCH);
    const Vector3 from = Where(TOUCH), to = Where(SPOT);
    Press(from);
    double found = -1;
    for (int i = 1; i <= 6 && found < 0; ++i) {
        // One sixth of the way per move and one frame stepped after each, so `found` is exact to
        // the frame. The loop ends early once the touch stops taking input.
        HeadlessInput::MoveWorld(Vector3::Lerp(from, to, i / 6.0f));
        StepFrames(1);
        // Found: the press ends at once.
        if (!input->Interactable()) found = Now();
    }
    // The later times are all measured from `found`; left at -1 they would mean nothing, so the
    // test stops here.
    ASSERT_GT(found, 0);
    EXPECT_FALSE(Part<MonitorEvent>(PICTURE)->soundPlay);
    HeadlessInput::ReleaseWorld(Where(SPOT));
    StepTo(found + 3);
    EXPECT_TRUE(AtTimes(StartsOf(Monitor::FOUND_KEY), {found + Monitor::SETTLE}));
    EXPECT_TRUE(AtTimes(StartsOf(Monitor::MARK_KEY), {found + 1.4}));
    EXPECT_TRUE(AtTimes(StartsOf("virus_scan_donna_surprise"), {found + 1.1 + FRAME}));
    EXPECT_TRUE(AtTimes(StartsOf(Monitor::ZOOM_KEY), {found + 2}));
    EXPECT_TRUE(AtTimes({StepAt("Gun")}, {found + Monitor::DONE_AFTER}));
    // The spot can be found before the finger has gone the whole way, so the picture has to cover
    // the remaining distance without the drag.
    EXPECT_LT(Vector3::Distance(Where(PICTURE), Where(SPOT)), 1e-3);
    EXPECT_LT(Vector3::Distance(Where("VirusStage04/Scanner/Window"), Vector3(Monitor::WINDOW_X, Monitor::WINDOW_Y, 0)),
              1e-3);
    EXPECT_FLOAT_EQ(At("VirusStage04/Scanner/Window")->localScale().x, 1);
    EXPECT_NEAR(Part<Engine::SpriteRenderer>("Tint")->color.a, Monitor::DIM, 1e-4);
    EXPECT_TRUE(StartsOf(Monitor::GUIDE_KEY).size() == 1u) << "no guide after the spot is found";
    EXPECT_EQ(Part<Engine::SkeletonAnimation>("VirusStage04/Patient0")->CurrentAnimationName(0), "game03_virus/idle");
}

class CureGunTest : public VirusTesting::VirusSceneTest {
protected:
    static constexpr int KIND = 1;
    // Begins at the gun with viruses of KIND and leaves the gun pressed, so each test starts with
    // the laser in hand and only has to move it.
    void SetUp() override {
        VirusSceneTest::SetUp();
        Begin(4, 1, 1, 1, {KIND});
        // Opened as the monitor leaves it.
        At(WINDOW)->SetLocalScale(Vector3(1, 1, 1));
        At(WINDOW)->SetPosition(Vector3(Monitor::WINDOW_X, Monitor::WINDOW_Y, 0));
        StepTo(2.0);
        HeadlessInput::PressWorld(Where(GUN));
        StepFrames(HeadlessInput::queuedFrames());
        // Aim and Off subtract this offset from their target, because the finger moves the gun
        // while it is the tip that must reach the virus.
        tipOffset = Where(GUN_TIP) - Where(GUN);
    }
    CureGun* Gun() { return Part<CureGun>("VirusStage04/Gun"); }
    std::string Slot(int i) { return "VirusStage04/Scanner/Window/Bacteria/Slot" + std::to_string(i); }
    // The beam's tip on slot `i`'s place for `frames` frames.
    void Aim(int i, int frames = 1) {
        // The move takes one frame itself, so `frames` - 1 idle frames bring the total to
        // `frames`.
        HeadlessInput::MoveWorld(Where(Slot(i)) - tipOffset);
        HeadlessInput::Idle(frames - 1);
        StepFrames(HeadlessInput::queuedFrames());
    }
    // Holds the tip at (-2, 0), which the tests use as a place with no virus, to break the beam
    // without letting go of the gun.
    void Off(int frames = 1) {
        HeadlessInput::MoveWorld(Vector3(-2, 0, 0) - tipOffset);
        HeadlessInput::Idle(frames - 1);
        StepFrames(HeadlessInput::queuedFrames());
    }
    Vector3 tipOffset;
};

TEST_F(CureGunTest, FiveVirusesOfTheKindFromTheDishComeUpAndTheGunHasTheHandsHeldSize) {
    StepSeconds(1);
    int shown = 0;
    for (int i = 0; i < CureGun::SLOTS; ++i) {
        Engine::Transform* virus = At(Slot(i) + "/Virus");
        const bool up = virus->localScale().x > 0.7f;
        const auto& order = Gun()->randIndex;
        // The first FIRST_SHOWN entries of randIndex name the slots that start with a virus up.
        // When `i` is not among them, find returns the end of that range and the slot must still
        // be small.
        const bool first =
            std::find(order.begin(), order.begin() + CureGun::FIRST_SHOWN, i) != order.begin() + CureGun::FIRST_SHOWN;
        EXPECT_EQ(up, first) << "slot " << i;
        shown += up;
        EXPECT_EQ(virus->gameObject()->GetComponent<Engine::SkeletonAnimation>()->skeletonData().name, "virus_1");
    }
    EXPECT_EQ(shown, CureGun::FIRST_SHOWN);
    EXPECT_FLOAT_EQ(At(GUN)->localScale().x, CureGun::HELD_SCALE);
    EXPECT_TRUE(AtTimes(StartsOf("narr_hospital_042_virus"), {2 * FRAME})) << "doctor 1's line";
}

TEST_F(CureGunTest, AVirusDiesAfterASecondOfUnbrokenBeamAndALiftResetsTheSecond) {
    StepSeconds(1);
    const int target = Gun()->randIndex[0];
    // The cases run in order on the same gun and virus, each building on the beam time the one
    // before it left.
    struct Case {
        const char* name;
        int frames;
        bool lift;  // one frame off before it
        int count;
    } cases[] = {
        {"most of a second", 55, false, 0},
        {"a frame off, then most of a second again", 55, true, 0},
        {"the rest of the second after that", 7, false, 1},
    };
    for (const Case& c : cases) {
        // Without the reset, 55 and 55 frames would add up to well over a second and kill the
        // virus. With it the count starts again, and 55 + 7 = 62 unbroken frames finally do.
        if (c.lift) Off(1);
        Aim(target, c.frames);
        EXPECT_EQ(Gun()->count, c.count) << c.name;
    }
    EXPECT_EQ(StartsOf(CureGun::DIE_KEY).size(), 1u);
    EXPECT_FALSE(Part<Engine::Collider2D>(Slot(target) + "/Virus")->enabled()) << "a dying virus is hit no more";
    // KIND is 1, so KillEffect gives child 5 of the effect manager, and its first child must have
    // been switched on.
    EXPECT_TRUE(At("EffectManager")->GetChild(CureGun::KillEffect(KIND))->GetChild(0)->gameObject()->activeSelf());
    EXPECT_EQ(Part<Engine::SkeletonAnimation>(Slot(target) + "/Virus")->CurrentAnimationName(0), "die");
    StepFrames(1);
    EXPECT_EQ(Part<Engine::SkeletonAnimation>(GUN)->CurrentAnimationName(0), "idle") << "no virus under the beam";
}

TEST_F(CureGunTest, TwoVirusesUnderTheTipBothCountAndTheFirstInSlotOrderDiesFirst) {
    StepSeconds(1);
    // randIndex is in random order, so the two slots are sorted: `a` is the lower and must die
    // first.
    const int a = std::min(Gun()->randIndex[0], Gun()->randIndex[1]);
    const int b = std::max(Gun()->randIndex[0], Gun()->randIndex[1]);
    At(Slot(b))->SetPosition(Where(Slot(a)));
    // Two viruses under the tip add two frames' time each frame, so 32 frames count as 64 and pass
    // the second.
    Aim(a, 32);
    EXPECT_EQ(Gun()->count, 1) << "twice the time a frame";
    EXPECT_FALSE(Part<Engine::Collider2D>(Slot(a) + "/Virus")->enabled());
    // Only `b` is left to be hit, so time runs at the single rate: 58 more frames fall short of a
    // second and the 5 after them complete it.
    Aim(a, 58);
    EXPECT_EQ(Gun()->count, 1);
    Aim(a, 5);
    EXPECT_EQ(Gun()->count, 2) << "the timer restarts for the other";
}

// Kills the viruses in randIndex order. Five are up at first, and kills one to three raise entries
// 5, 6 and 7, so all eight slots have had their virus before the last kills.
TEST_F(CureGunTest, EachOfTheFirstThreeKillsBringsOneMoreAndTheEighthEndsTheCure) {
    StepSeconds(1);
    std::vector<int> order(Gun()->randIndex.begin(), Gun()->randIndex.end());
    double last = -1;
    for (int k = 0; k < CureGun::SLOTS; ++k) {
        // 62 frames are just over the second a kill needs, and the frame off then clears the beam
        // time before the next slot.
        Aim(order[k], 62);
        Off(1);
        EXPECT_EQ(Gun()->count, k + 1);
        if (k < 3) {
            StepSeconds(1);
            // After kill `k` + 1 the newcomer is entry `k` + FIRST_SHOWN. The second stepped
            // before this lets it grow past 0.7.
            EXPECT_GT(At(Slot(order[k + CureGun::FIRST_SHOWN]) + "/Virus")->localScale().x, 0.7f)
                << "after kill " << k + 1;
        }
        // Ends up as the time of the eighth death, from which the whole ending is measured.
        last = StartsOf(CureGun::DIE_KEY).back();
    }
    EXPECT_FALSE(Part<Tovix::Module::Input::UserInput>(GUN)->Interactable()) << "the eighth kill ends the press";
    EXPECT_TRUE(Object(SCANNER)->activeSelf()) << "the monitor stays in view";
    StepTo(last + CureGun::FINISH_AFTER + 0.9);
    EXPECT_TRUE(At("EffectManager")->GetChild(0)->GetChild(0)->gameObject()->activeSelf())
        << "the praise, once the monitor has left";
    StepTo(last + 5);
    EXPECT_TRUE(AtTimes(StartsOf(CureGun::GONE_KEY), {last + CureGun::FINISH_AFTER}));
    EXPECT_TRUE(AtTimes(StartsOf("narr_hospital_020_virus"), {last + CureGun::FINISH_AFTER + FRAME}));
    EXPECT_TRUE(AtTimes(StartsOf("virus_laser_tom_joy"), {last + CureGun::FINISH_AFTER + FRAME}));
    EXPECT_NEAR(Where(SCANNER).x, 30, 1e-3) << "the monitor leaves at the very end";
    EXPECT_NEAR(Where(GUN).x, 10, 1e-3);
    EXPECT_EQ(Part<Engine::SkeletonAnimation>("VirusStage04/Patient1")->CurrentAnimationName(0),
              CureGun::JOY_ANIMATION);
    // Stage 5 is expected FADE_IN later than DONE_AFTER, since the gun's way onward is a fade and
    // not a direct change of stage.
    EXPECT_TRUE(AtTimes({StageAt(5)}, {last + CureGun::DONE_AFTER + StageManager::FADE_IN}));
}

// Kinds 0 to 2 map to effects 7, 5 and 6, which is not their own order. A kind outside that range,
// below or above, gives -1 for no effect.
TEST(CureGunKindTest, EachKindHasItsKillEffect) {
    struct Case {
        int kind, effect;
    } cases[] = {{0, 7}, {1, 5}, {2, 6}, {3, -1}, {-1, -1}};
    for (const Case& c : cases) EXPECT_EQ(CureGun::KillEffect(c.kind), c.effect) << "kind " << c.kind;
}

}  // namespace
