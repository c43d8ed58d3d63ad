// The test kit and the microscope: the rub-time gauge on its own, then the kit step and the
// microscope as a child plays them in the cure's scene.
#include "treatments/virus/VirusStage02.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/platform/headless/HeadlessInput.h"
#include "engine/render/SpriteRenderer.h"
#include "modules/resolution/ResolutionManager.h"
#include "stage/common/Common.h"
#include "stage/framework/StageManager.h"
#include "treatments/virus/AddTimeGauge.h"
#include "treatments/virus/Kit.h"
#include "treatments/virus/Microscope.h"
#include "treatments/virus/VirusSceneTest.h"

namespace {

using Engine::GameObject;
using Engine::Vector3;
using Engine::Headless::HeadlessInput;
using StageTesting::AtTimes;
using VirusTesting::FRAME;

// Builds the gauge by hand, without the cure's scene, so that AddGauge can be fed exact amounts.
// SetUp makes a new gauge each time it runs, and the test relies on that by calling it again for
// every case.
class AddTimeGaugeTest : public StageTesting::StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        UseTable({Row(Tovix::Module::Sound::ESoundType::Effect, AddTimeGauge::GONE_KEY, 0.5)});
        GameObject* go = GameObject::Create("Gauge");
        GameObject* bar = GameObject::Create("Bar", go->transform());
        gauge = go->AddComponent<AddTimeGauge>();
        gauge->gaugeScale = bar->transform();
        // The two marks lie at -2 and 2, so the marker belongs at -2 + 4 * fill: a fill of 0.25
        // puts it at -1.
        for (float x : {-2.0f, 2.0f}) {
            GameObject* mark = GameObject::Create("Mark", bar->transform());
            mark->transform()->SetLocalPosition(Vector3(x, 0, 0));
            gauge->movePos.emplace_back(mark->transform());
        }
        gauge->gaugePos = GameObject::Create("Marker", bar->transform())->transform();
    }
    AddTimeGauge* gauge = nullptr;
};

TEST_F(AddTimeGaugeTest, TheGaugeIsFullAtItsMaximumAndEndsOnce) {
    struct Case {
        const char* name;
        // Handed to AddEventTime in the order given; the third case lists 0.7 before 0.2 to show
        // that the order of adding does not matter. There the first add of 0.5 meets 0.2, and 0.7
        // is met only when the third add brings the sum to 0.9.
        std::vector<float> events;
        std::vector<float> adds;
        // Fill after each add, and the calls that met an event time.
        std::vector<float> fills;
        std::vector<int> eventCalls;
    } cases[] = {
        {"frame times that add up to the maximum exactly",
         {},
         {0.25f, 0.25f, 0.25f, 0.25f, 0.25f},
         {0.25f, 0.5f, 0.75f, 1, 1},
         {0, 0, 0, 0, 0}},
        {"an add past the maximum", {}, {0.6f, 0.6f, 0.6f}, {0.6f, 1.2f, 1.2f}, {0, 0, 0}},
        {"event times in ascending order, each once",
         {0.7f, 0.2f},
         {0.5f, 0.1f, 0.3f, 0.5f},
         {0.5f, 0.6f, 0.9f, 1.4f},
         {1, 1, 2, 2}},
        {"at most one event time a call", {0.1f, 0.2f}, {0.5f, 0.1f}, {0.5f, 0.6f}, {1, 2}},
    };
    // Each case gets a new scene, because a full gauge has shrunk away and the sound starts
    // counted at the end must belong to this case alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // The maximum is set before Init, and the pop time is waited out before the first add. The
        // marker hangs under the bar, so its world position is right only once the bar has its
        // full size.
        gauge->maxTime = 1;
        gauge->Init();
        StepSeconds(AddTimeGauge::POP + 0.1);
        for (float t : c.events) gauge->AddEventTime(t);
        int eventCalls = 0;
        std::vector<double> ended;
        bool full = false;
        for (size_t i = 0; i < c.adds.size(); ++i) {
            // The gauge's End calls back once it is gone; event times call back at once.
            const double before = Now();
            // One callback serves both the event times and the end, so the clock tells them apart:
            // a call in the same instant as the add is an event, a later one is the end. `before`
            // is captured by value because it belongs to this pass of the loop, while the end may
            // call back in a later one.
            const float fill = gauge->AddGauge(c.adds[i], Engine::Action<>::Unowned([&, before] {
                                                   if (Now() == before) {
                                                       ++eventCalls;
                                                   } else {
                                                       ended.push_back(Now());
                                                   }
                                               }));
            EXPECT_FLOAT_EQ(fill, c.fills[i]) << "add " << i;
            EXPECT_EQ(eventCalls, c.eventCalls[i]) << "add " << i;
            // Checked only up to the add that fills the gauge; after that the bar shrinks and
            // takes the marker with it. The fill may pass 1, as 0.6 + 0.6 does, but the marker
            // stops at the right mark, hence the min.
            if (!full) {
                EXPECT_NEAR(gauge->gaugePos->position().x, -2 + 4 * std::min(fill, 1.0f), 1e-4) << "add " << i;
            }
            // Entered once a case. The remaining adds then go to a gauge that has already ended,
            // which must neither raise the fill nor end it again.
            if (!full && fill >= 1) {
                full = true;
                const double at = Now();
                StepTo(at + 2);
                EXPECT_TRUE(AtTimes(ended, {at + AddTimeGauge::GONE_AFTER + AddTimeGauge::POP}));
                EXPECT_FLOAT_EQ(gauge->gaugeScale->localScale().x, 0) << "shrunk away";
            }
        }
        // Long enough for a second ending to show up in the counts, had one of the late adds
        // started it.
        StepSeconds(3);
        EXPECT_EQ(StartsOf(AddTimeGauge::GONE_KEY).size(), full ? 1u : 0u) << "it ends once";
        EXPECT_EQ(ended.size(), full ? 1u : 0u);
    }
}

constexpr const char* TUBE = "VirusStage02/Kit/Tube";
constexpr const char* SWAB = "VirusStage02/Kit/Tube/Swab";
constexpr const char* TIP = "VirusStage02/Kit/Tube/Swab/Tip";
constexpr const char* AREA = "VirusStage02/Kit/View/TestKit/RubArea";
constexpr double TOUCHABLE = 2.0;
// The tube opens and sets the swab free in 3 s.
constexpr double FREE_AFTER = 3.0;

// Every test starts with the swab free and held: SetUp presses it and does not release it. A test
// that wants a let-go has to release it and press again before rubbing on.
class KitTest : public VirusTesting::VirusSceneTest {
protected:
    void SetUp() override {
        VirusSceneTest::SetUp();
        Begin(2);
        StepTo(TOUCHABLE);
        // The order matters: the tube has to be tapped first, and the swab can be taken only after
        // the tube has opened, so the press on the swab waits 0.2 s beyond that.
        Press(Where(TUBE));
        Release(Where(TUBE));
        StepTo(TOUCHABLE + FREE_AFTER + 0.2);
        Press(Where(SWAB));
        tipOffset = Where(TIP) - Where(SWAB);
    }
    AddTimeGauge* Gauge() { return Part<AddTimeGauge>("VirusStage02/Kit/Gauge"); }
    // The swab follows the pointer itself: moves that keep its tip on the rub area.
    void Rub(int frames, const Vector3& shift = Vector3::zero) {
        // The pointer moves the swab and not its tip, so the tip's offset is taken off the target:
        // swab + offset then lands on the rub area.
        const Vector3 on = Where(AREA) - tipOffset + shift;
        // Back and forth: every frame a move.
        for (int i = 0; i < frames; ++i) HeadlessInput::MoveWorld(on + Vector3(++moves % 2 ? 0.2f : -0.2f, 0, 0));
        StepFrames(HeadlessInput::queuedFrames());
    }
    GameObject* RubEffect() { return At("EffectManager")->GetChild(Kit::RUB_EFFECT)->GetChild(0)->gameObject(); }
    Vector3 tipOffset;
    int moves = 0;
};

TEST_F(KitTest, OnlyMovesWithTheTipOnTheRubAreaCountAndFiveSecondsOfThemFinishTheStep) {
    EXPECT_TRUE(Object("VirusStage02/Kit/Gauge")->activeSelf()) << "the gauge pops in at the first press";
    Rub(120);
    // A pause in the middle: the three seconds without a press must add nothing, and the time
    // rubbed so far must be kept.
    Release(Where(SWAB));
    StepSeconds(3);
    Press(Where(SWAB));
    // Beside the area: nothing counts, the sample mark keeps its shade.
    Rub(120, Vector3(0, -2.5f, 0));
    EXPECT_NEAR(Gauge()->timer, 120 * FRAME, 1e-3);
    const float shade = Part<Engine::SpriteRenderer>("VirusStage02/Kit/View/TestKit/Mark")->color.a;
    // The mark's alpha is the share of the time done: 120 frames are 2 s of 5, so 0.4.
    EXPECT_NEAR(shade, 120 * FRAME / Gauge()->maxTime, 1e-3);
    // Together with the first 120 this makes 299 counted frames, one short of five seconds.
    Rub(179);
    EXPECT_LT(Gauge()->timer, Gauge()->maxTime);
    // Sums of frame times round either way: the gauge fills with the 300th or the 301st.
    double full = -1;
    // Stops at the first frame that fills the gauge and keeps its time, from which the later times
    // are measured. If neither frame fills it, -1 stays and the assertion ends the test.
    for (int i = 0; i < 2 && full < 0; ++i) {
        Rub(1);
        if (Gauge()->timer >= Gauge()->maxTime) full = Now();
    }
    ASSERT_GT(full, 0);
    EXPECT_FALSE(Part<Engine::Collider2D>(AREA)->enabled()) << "the rubbing is over";
    EXPECT_FALSE(RubEffect()->activeSelf());
    StepTo(full + 4);
    EXPECT_TRUE(AtTimes(StartsOf(AddTimeGauge::GONE_KEY), {full + AddTimeGauge::GONE_AFTER}));
    EXPECT_TRUE(
        AtTimes({StepAt("Microscope")}, {full + AddTimeGauge::GONE_AFTER + AddTimeGauge::POP + Kit::ZOOM_TIME}));
    EXPECT_NEAR(Where(SWAB).x, 10, 1e-3) << "the swab has left";
}

TEST_F(KitTest, TheSwabKeepsWithinReachOfTheRubCentreAndAboveTheBottomMargin) {
    const Engine::Vector2 half = Tovix::Module::Resolution::ResolutionManager::Instance()->GameRealSize();
    // The lowest height allowed for the swab, measured up from the lower screen edge at -half.y.
    const float bottom = 0.6f - half.y + Kit::BOTTOM_MARGIN;
    const Engine::Vector2 offset = Common::GetAnglePos(Kit::CENTRE_DISTANCE, Kit::CENTRE_ANGLE, 0, 0);
    // The reach is measured from a point set off from the rub area by a distance and an angle, not
    // from the area itself.
    const Vector3 centre = Where(AREA) + Vector3(offset.x, offset.y, 0);
    struct Case {
        const char* name;
        Vector3 pointer;
    } cases[] = {
        {"far up and right", Vector3(6, 3, 0)},
        {"below the bottom margin", Vector3(centre.x, -3.4f, 0)},
        {"far down and right", Vector3(6, -3.4f, 0)},
        {"close by", centre + Vector3(0.5f, 0.3f, 0)},
    };
    // The cases share one press and run on from each other. Both limits are checked for each,
    // since holding one must not break the other: the third pointer is beyond both.
    for (const Case& c : cases) {
        HeadlessInput::MoveWorld(c.pointer);
        StepFrames(HeadlessInput::queuedFrames());
        const Vector3 at = Where(SWAB);
        EXPECT_LE(Vector3::Distance(at, centre), Kit::REACH + 1e-4) << c.name;
        EXPECT_GE(at.y, bottom - 1e-4) << c.name;
    }
    // Relies on "close by" being the last case, as the swab still stands where that one left it.
    EXPECT_LT(Vector3::Distance(Where(SWAB), centre + Vector3(0.5f, 0.3f, 0)), 1e-3)
        << "within reach it goes where the finger is";
}

TEST_F(KitTest, LettingGoStopsTheRubEffectAndTheNextPressShowsItAgain) {
    Rub(10);
    EXPECT_TRUE(RubEffect()->activeSelf());
    EXPECT_LT(Vector3::Distance(RubEffect()->transform()->position(), Where(TIP)), 0.5f) << "it follows the tip";
    Release(Where(SWAB));
    EXPECT_FALSE(RubEffect()->activeSelf());
    Press(Where(SWAB));
    EXPECT_TRUE(RubEffect()->activeSelf());
    // Ten frames are far from filling the gauge, so hiding the effect must come from the let-go
    // and not from the end of the rubbing.
    EXPECT_TRUE(StartsOf(AddTimeGauge::GONE_KEY).empty());
}

using MicroscopeTest = VirusTesting::VirusSceneTest;

TEST_F(MicroscopeTest, TheMicroscopeZoomsInAndTheSearchFollowsWhileTheZoomRuns) {
    // Begins at step 1, the microscope, without playing the kit.
    Begin(2, 1);
    // No more time is stepped after this, so the four seconds have to cover the zoom and the fade
    // to stage 3 as well.
    StepTo(4);
    const double begun = StepAt("Microscope");
    EXPECT_TRUE(AtTimes(StartsOf(Microscope::APPEAR_KEY), {begun}));
    EXPECT_TRUE(AtTimes(StartsOf(Microscope::ZOOM_KEY), {begun + Microscope::ZOOM_AT}));
    EXPECT_NEAR(Where("VirusStage02/Microscope").y, 0, 1e-4);
    EXPECT_TRUE(AtTimes({StageAt(3)}, {begun + Microscope::DONE_AFTER + StageManager::FADE_IN}));
}

}  // namespace
