// The temperature gauge's reading and the listening gauge's pass, on the headless clock.
#include "treatments/cold/ColdStage01Gauge.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "stage/common/StageTest.h"
#include "treatments/cold/ColdStage02Gauge.h"

namespace {

using Engine::GameObject;
using Engine::Vector3;
using StageTesting::AtTimes;
using Tovix::Module::Sound::ESoundType;

// Both gauges run on the stage test's clock, and every expected time below is read from Now(), so
// a test must step the clock itself before a tween or callback can be seen.
class ColdGaugesTest : public StageTesting::StageTest {};

// StartUpAni is called at time zero, so the absolute times in the table are also times since the
// call. The 4.5 s are 3 s of rise, 0.5 s until the icon is opaque and 1 s of hold.
TEST_F(ColdGaugesTest, AReadingCallsBackAfterFourAndAHalfSecondsWhileThePanelSlidesOut) {
    UseTable(
        {Row(ESoundType::Effect, "cold_temperature_up", 3), Row(ESoundType::Effect, "cold_temperature_result", 1)});
    GameObject* panel = GameObject::Create("TemperatureGauge");
    panel->transform()->SetLocalPosition(Vector3(0, 0, 0));
    GameObject* red = GameObject::Create("Red", panel->transform());
    red->transform()->SetLocalPosition(Vector3(0, -3.6f, 0));
    auto* icon = GameObject::Create("Icon", panel->transform())->AddComponent<Engine::Image>();
    icon->color.a = 0;
    auto* gauge = panel->AddComponent<ColdStage01Gauge>();
    gauge->red = red->transform();
    gauge->icon = icon;

    // A list rather than a flag, so that a second run of the callback would fail the comparison as
    // well.
    std::vector<double> done;
    std::vector<float> xAtCallback;
    gauge->StartUpAni(Engine::Action<>::Unowned([&] {
        done.push_back(Now());
        xAtCallback.push_back(panel->transform()->localPosition().x);
    }));
    struct Case {
        const char* name;
        double at;
        // The column starts at -3.6 and ends at 0. Halfway through its 3 s an out-quad ease has
        // covered 1 - 0.5 * 0.5 = 0.75 of the way, which leaves -3.6 * 0.25 = -0.9.
        float redY, iconAlpha;
    } cases[] = {
        {"the column rises, out-quad", 1.5, -0.9f, 0},
        {"risen", 3.0, 0, 0},
        {"the icon fades in", 3.5, 0, 1},
        {"held", 4.4, 0, 1},
    };
    for (const Case& c : cases) {
        StepTo(c.at);
        EXPECT_NEAR(red->transform()->localPosition().y, c.redY, 1e-3) << c.name;
        EXPECT_NEAR(icon->color.a, c.iconAlpha, 1e-3) << c.name;
    }
    // The slide begins at 4.5 s and lasts SLIDE, 0.8 s, so it is over at 5.3 s and the panel is at
    // rest by now.
    StepTo(6);
    EXPECT_TRUE(AtTimes(done, {4.5}));
    EXPECT_EQ(xAtCallback, std::vector<float>{0}) << "the slide had not moved yet";
    EXPECT_NEAR(panel->transform()->localPosition().x, ColdStage01Gauge::READ_OUT_X, 1e-3);
    // The icon's object stays active after the reading, so whoever uses the gauge next has to put
    // it away with SetIcon(false).
    EXPECT_TRUE(icon->gameObject()->activeSelf());
    EXPECT_TRUE(AtTimes(StartsOf("cold_temperature_up"), {StageTesting::FRAME}));
    EXPECT_TRUE(AtTimes(StartsOf("cold_temperature_result"), {3.0}));
}

// The medicine's way with the gauge, which later cures reuse: a reset column slides in, runs down
// and the panel leaves with its sound; callers that want no callback pass none.
TEST_F(ColdGaugesTest, AResetColumnSlidesInRunsDownInThreeSecondsAndThePanelLeavesWithItsSound) {
    UseTable({Row(ESoundType::Effect, "cold_drug_disappear", 0.5)});
    GameObject* panel = GameObject::Create("TemperatureGauge");
    // The panel starts where a finished reading leaves it, at READ_OUT_X and not at OUT_X.
    panel->transform()->SetLocalPosition(Vector3(ColdStage01Gauge::READ_OUT_X, 0, 0));
    GameObject* red = GameObject::Create("Red", panel->transform());
    // A height that is neither of SetGauge's two levels, so both calls below have to move the
    // column.
    red->transform()->SetLocalPosition(Vector3(0, -120, 0));
    auto* icon = GameObject::Create("Icon", panel->transform())->AddComponent<Engine::Image>();
    auto* gauge = panel->AddComponent<ColdStage01Gauge>();
    gauge->red = red->transform();
    gauge->icon = icon;

    // The reading of an earlier step is put away before the next use.
    gauge->SetIcon(false);
    EXPECT_FALSE(icon->gameObject()->activeSelf());
    gauge->SetGauge(false);
    EXPECT_EQ(red->transform()->localPosition(), Vector3(0, ColdStage01Gauge::LOW_Y, 0));
    gauge->SetGauge(true);
    EXPECT_EQ(red->transform()->localPosition(), Vector3(0, 0, 0)) << "at the reading level again";

    std::vector<double> in, down, out;
    gauge->MoveIn(NoteTime(in));
    StepTo(1);
    EXPECT_TRUE(AtTimes(in, {0.8}));
    EXPECT_NEAR(panel->transform()->localPosition().x, ColdStage01Gauge::SHOWN_X, 1e-3);

    // One second has already passed on the clock, so this part and the next count from their own
    // start.
    const double start = Now();
    gauge->GaugeDown(NoteTime(down));
    StepTo(start + 1.5);
    const float half = red->transform()->localPosition().y;
    // Only the bounds are checked halfway: the column is on its way from 0 to RUN_DOWN_Y, and the
    // shape of its ease is left open.
    EXPECT_LT(half, 0);
    EXPECT_GT(half, ColdStage01Gauge::RUN_DOWN_Y);
    StepTo(start + 3.2);
    EXPECT_TRUE(AtTimes(down, {start + 3}));
    EXPECT_NEAR(red->transform()->localPosition().y, ColdStage01Gauge::RUN_DOWN_Y, 1e-3);

    const double leave = Now();
    gauge->MoveOut(NoteTime(out));
    StepTo(leave + 1);
    EXPECT_TRUE(AtTimes(out, {leave + 0.8}));
    EXPECT_NEAR(panel->transform()->localPosition().x, ColdStage01Gauge::OUT_X, 1e-3);
    EXPECT_TRUE(AtTimes(StartsOf("cold_drug_disappear"), {leave + StageTesting::FRAME}));

    // Without callbacks the same moves still run.
    gauge->MoveIn();
    gauge->GaugeDown();
    gauge->AppearGauge();
    // The calls above overlap; 3.5 s is enough for the longest of them, the 3 s run down.
    StepTo(Now() + 3.5);
    EXPECT_NEAR(panel->transform()->localPosition().x, ColdStage01Gauge::SHOWN_X, 1e-3);
    gauge->MoveOut();
    StepTo(Now() + 1);
    EXPECT_NEAR(panel->transform()->localPosition().x, ColdStage01Gauge::OUT_X, 1e-3);
}

// The 2.6 s are 0.3 s of popping up, 2 s of filling and 0.3 s of popping away.
TEST_F(ColdGaugesTest, AListeningPassPopsUpFillsAndHidesAfterTwoPointSixSeconds) {
    GameObject* go = GameObject::Create("ListeningGauge");
    GameObject* red = GameObject::Create("Red", go->transform());
    auto* gauge = go->AddComponent<ColdStage02Gauge>();
    gauge->red = red->transform();
    // Hidden before the pass, so StartAni has to switch the object on itself, and at once: the
    // check below comes before any step of the clock.
    go->SetActive(false);
    std::vector<double> done;
    std::vector<bool> shownAtCallback;
    gauge->StartAni(Engine::Action<>::Unowned([&] {
        done.push_back(Now());
        shownAtCallback.push_back(go->activeSelf());
    }));
    EXPECT_TRUE(go->activeSelf());
    // The scale at the two midpoints fits an out-quad ease: 0.75 of the way is covered at half
    // time, giving 0.75 on the way up and 1 - 0.75 = 0.25 on the way down.
    struct Case {
        const char* name;
        double at;
        float scale, redX;
    } cases[] = {
        {"popping up", 0.15, 0.75f, -1.9f},
        {"up and empty", 0.3, 1, -1.9f},
        {"full", 2.3, 1, 0},
        {"popping away", 2.45, 0.25f, 0},
    };
    for (const Case& c : cases) {
        StepTo(c.at);
        EXPECT_NEAR(go->transform()->localScale().x, c.scale, 1e-3) << c.name;
        EXPECT_NEAR(red->transform()->localPosition().x, c.redX, 1e-3) << c.name;
    }
    StepTo(3);
    EXPECT_TRUE(AtTimes(done, {2.6}));
    // The callback runs before the gauge hides itself, so a caller still finds it active there.
    EXPECT_EQ(shownAtCallback, std::vector<bool>{true});
    EXPECT_FALSE(go->activeSelf());

    // The next pass starts from an empty bar again.
    gauge->StartAni({});
    // No step of the clock lies between, so the bar has to be emptied within the call itself.
    EXPECT_NEAR(red->transform()->localPosition().x, -1.9f, 1e-6);
}

}  // namespace
