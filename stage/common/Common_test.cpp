// Touch guides, motions, white fades, real-time delays and sounds that say when they are over.
#include "stage/common/Common.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "modules/screen_effect/Fade.h"
#include "modules/screen_effect/ScreenEffectManager.h"
#include "stage/common/StageTest.h"
#include "stage/common/Util.h"

namespace {

using Engine::Transform;
using Engine::Vector3;
using StageTesting::AtTimes;
using Tovix::Module::ScreenEffect::ScreenEffectManager;
using Tovix::Module::Sound::ESoundType;

// FadeAlpha and Blocked read the screen-effect manager directly, so a test can check the look of a
// fade and its hold on touches separately.
class CommonTest : public StageTesting::StageTest {
protected:
    // The parent is set before the scale, and the scale is local, so a child made with 0.5 is half
    // of whatever its parent's scale makes of it.
    static Transform* MakeTool(const char* name, float scale = 1, Transform* parent = nullptr) {
        Transform* t = Engine::GameObject::Create(name)->transform();
        if (parent) t->SetParent(parent, false);
        t->SetLocalScale(Vector3(scale, scale, scale));
        return t;
    }
    static float FadeAlpha() { return ScreenEffectManager::Instance()->Fade()->image()->color.a; }
    static bool Blocked() { return ScreenEffectManager::Instance()->blockImage()->raycastTarget; }
};

// One round is 4 s of waiting and 0.8 s of pulsing, which is two rises and two falls of 0.2 s
// each. The rounds therefore begin their pulses at 4, 8.8 and 13.6.
TEST_F(CommonTest, WaitingGuidePulsesEveryFourPointEightSecondsWithItsSound) {
    UseTable({Row(ESoundType::Effect, "cold_tissue_guide", 0.5)});
    Transform* tool = MakeTool("Tissue");
    std::vector<double> starts, ends;
    Common::ObjectTouchGuideWaitScaleWave(tool, "cold_tissue_guide", 4, false, 4, -1, NoteTime(starts), NoteTime(ends));

    struct Case {
        const char* name;
        double at;
        float scale;
    } cases[] = {
        {"still waiting", 3.9, 1.0f}, {"first leg up", 4.1, 1.05f},     {"first peak", 4.2, 1.1f},
        {"back down", 4.4, 1.0f},     {"second peak", 4.6, 1.1f},       {"pulse over", 4.8, 1.0f},
        {"waiting again", 8.7, 1.0f}, {"next pulse's peak", 9.0, 1.1f}, {"third pulse's peak", 13.8, 1.1f},
    };
    // StepTo takes a time on the running clock, not a length, so the rows must stay in ascending
    // order.
    for (const Case& c : cases) {
        StepTo(c.at);
        EXPECT_NEAR(tool->localScale().x, c.scale, 1e-3) << c.name;
        EXPECT_NEAR(tool->localScale().y, c.scale, 1e-3) << c.name;
    }
    // The third pulse began at 13.6 and would end at 14.4, so by 14 there are three starts but
    // only two ends.
    StepTo(14);
    EXPECT_TRUE(AtTimes(StartsOf("cold_tissue_guide"), {4.0, 8.8, 13.6}));
    EXPECT_TRUE(AtTimes(starts, {4.0, 8.8, 13.6}));
    EXPECT_TRUE(AtTimes(ends, {4.8, 9.6}));
}

// Turns overlap: A pulses from 0 to 0.8 and C from 0.5 to 1.3. Halfway up its first rise A is at
// (1 + 2.2) / 2 = 1.6, and C, which rests at 0.5, is at (0.5 + 2.2) / 2 = 1.35. Both return to
// their own resting scale.
TEST_F(CommonTest, GroupGuidePulsesActiveChildrenInTurnToTheParentsScale) {
    UseTable({Row(ESoundType::Effect, "pop", 0.1), Row(ESoundType::Effect, "ding", 0.1)});
    Transform* parent = MakeTool("Stickers");
    parent->SetLocalScale(Vector3(2, 1.5f, 1));
    Transform* a = MakeTool("A", 1, parent);
    Transform* b = MakeTool("B", 1, parent);
    Transform* c = MakeTool("C", 0.5f, parent);
    // Hidden before the guide is made, so that C follows A after one interval of 0.5 s, not two.
    b->gameObject()->SetActive(false);
    std::vector<double> ends;
    Common::ObjectTouchGuideWaitScaleWaveOneTime(parent, "pop,ding", true, 0.5f, {}, NoteTime(ends));

    // Both pulse to 1.1 x the parent's x scale (2.2), whatever their own scale; B takes no turn.
    struct Case {
        const char* name;
        double at;
        float a, c;
    } cases[] = {
        {"A rising", 0.1, 1.6f, 0.5f},      {"A at its peak", 0.2, 2.2f, 0.5f}, {"C rising", 0.6, 2.2f, 1.35f},
        {"C at its peak", 0.7, 1.6f, 2.2f}, {"A done", 0.8, 1.0f, 1.35f},       {"C done", 1.3, 1.0f, 0.5f},
    };
    for (const Case& row : cases) {
        StepTo(row.at);
        EXPECT_NEAR(a->localScale().x, row.a, 1e-3) << row.name;
        EXPECT_NEAR(c->localScale().x, row.c, 1e-3) << row.name;
        EXPECT_EQ(b->localScale().x, 1.0f) << row.name;
    }
    // Both keys of the comma list sound at each turn. The first turn is noted at one frame, not at
    // 0, because the journal looks for new sounds only in a frame's commit phase. The end callback
    // runs once, when C, the last child, is done.
    StepTo(2);
    EXPECT_TRUE(AtTimes(StartsOf("pop"), {0.0 + StageTesting::FRAME, 0.5}));
    EXPECT_TRUE(AtTimes(StartsOf("ding"), {0.0 + StageTesting::FRAME, 0.5}));
    EXPECT_TRUE(AtTimes(ends, {1.3}));
}

// With an interval of 1 and a count of 3 the sounds fall at 1, 2 and 3, not at 0, 1 and 2.
// Function pointers let one table drive both makers, which share a signature.
TEST_F(CommonTest, SoundOnlyGuidesWaitBeforeEverySound) {
    struct Case {
        const char* name;
        Engine::Sequence (*make)(const std::string&, float, int);
        const char* key;
        std::vector<double> starts;
    } cases[] = {
        {"guide sound", &Common::ObjectTouchGuideSound, "tick", {1, 2, 3}},
        {"sequence sound", &Common::SequenceSound, "tick", {1, 2, 3}},
        {"guide with no sound", &Common::ObjectTouchGuideSound, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture is torn down and set up again for each row, so clock and journal start over
        // and the expected times can be counted from 0.
        TearDown();
        SetUp();
        UseTable({Row(ESoundType::Effect, "tick", 0.2)});
        c.make(c.key, 1, 3);
        StepTo(5);
        EXPECT_TRUE(AtTimes(StartsOf("tick"), c.starts));
        // A guide without a sound key is a normal case and must not log an error.
        EXPECT_EQ(CountLogged(Engine::ELogType::Error), 0);
    }
}

// A guide stopped in mid-pulse must not leave the tool enlarged. Without a wait, 0.3 s lies on the
// way down from the first peak, so the tool is still above 0.8 when the guide is rewound.
TEST_F(CommonTest, RewoundGuideGivesTheToolItsRestingScale) {
    Transform* tool = MakeTool("Capsule", 0.8f);
    Engine::Sequence guide = Common::ObjectTouchGuideWaitScaleWave(tool, "", 4, false, 0, -1);
    StepTo(0.3);
    ASSERT_GT(tool->localScale().x, 0.8f);
    guide.Rewind();
    guide.Kill();
    // Stepping on after the kill shows that nothing moves the scale again.
    StepTo(1);
    EXPECT_FLOAT_EQ(tool->localScale().x, 0.8f);
}

// Common's delays run on real time, so a time scale of 0 does not hold them, but KillAll ends
// them. Util's delay is the opposite: it stands still with the game and survives KillAll. The
// sound's callback is due at 0.5 + 1.5 = 2.0.
TEST_F(CommonTest, RealTimeDelaysRunThroughAStoppedGameButNotThroughKillAll) {
    struct Case {
        const char* name;
        float timeScale;
        bool killAllAtHalf;
        std::vector<double> common;      // Common.DelayCallback(1)
        std::vector<double> sound;       // Common.PlaySound of a 1.5 s line after 0.5 s
        std::vector<double> afterSound;  // its callback
        std::vector<double> util;        // Util.DelayCallback(1), on game time
    } cases[] = {
        {"running game", 1, false, {1.0}, {0.5}, {2.0}, {1.0}},
        {"stopped game", 0, false, {1.0}, {0.5}, {2.0}, {}},
        {"kill-all before they are due", 1, true, {}, {}, {}, {1.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        UseTable({Row(ESoundType::Narration, "narr_hospital_017_cold", 1.5)});
        Engine::Time::SetTimeScale(c.timeScale);
        std::vector<double> common, afterSound, util;
        Common::DelayCallback(1, NoteTime(common));
        Common::PlaySound("narr_hospital_017_cold", 0.5f, NoteTime(afterSound));
        Util::Instance()->DelayCallback(1, NoteTime(util));
        // 0.4 comes before the earliest due time, the sound's 0.5, so the kill catches everything
        // still pending.
        if (c.killAllAtHalf) {
            StepTo(0.4);
            Engine::Tweens::KillAll();
        }
        StepTo(3);
        EXPECT_TRUE(AtTimes(common, c.common));
        EXPECT_TRUE(AtTimes(StartsOf("narr_hospital_017_cold"), c.sound));
        EXPECT_TRUE(AtTimes(afterSound, c.afterSound));
        EXPECT_TRUE(AtTimes(util, c.util));
    }
}

// The callback is due after the caller's delay plus the clip's length: 0.5 + 2 = 2.5. When the key
// is missing or the sound names no file, there is no clip to wait for, so it runs as soon as the
// delay is over. A flow that hangs on the callback thus goes on without its sound.
TEST_F(CommonTest, PlaySoundCallsBackWhenTheClipIsOverOrAtOnceWhenNothingPlayed) {
    struct Case {
        const char* name;
        const char* key;
        float delay;
        std::vector<double> played;
        std::vector<double> act;
    } cases[] = {
        {"narration line", "narr_hospital_019_cold", 0.5f, {0.5}, {2.5}},
        {"the row's own start delay is not waited for",
         "late_line",
         0,
         {StageTesting::FRAME},
         {2 + StageTesting::FRAME}},
        {"key the table lacks", "narr_missing", 0.5f, {}, {0.5}},
        {"interface sound names no file", "ui_click", 0.5f, {0.5}, {0.5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        auto late = Row(ESoundType::Narration, "late_line", 2);
        // If the row's own delay counted, this line would start about 1 s later and call back
        // after 3 s instead of 2.
        late.delay = 1;
        UseTable({Row(ESoundType::Narration, "narr_hospital_019_cold", 2), late, Row(ESoundType::UI, "ui_click", 1)});
        std::vector<double> act;
        Common::PlaySound(c.key, c.delay, NoteTime(act));
        StepTo(4);
        EXPECT_TRUE(AtTimes(StartsOf(c.key), c.played));
        EXPECT_TRUE(AtTimes(act, c.act));
    }
}

// The distance is a world coordinate to reach, not an amount to move: going up 12 from y = -2 ends
// at y = 12, not 10, and x stays at 3. Down and left negate it. A direction outside 0 to 3 moves
// nothing, yet its callback still comes after 0.8 s.
TEST_F(CommonTest, ToolsLeaveForTheScreenEdgeCoordinate) {
    struct Case {
        const char* name;
        int dir;
        float distance;
        Vector3 end;
    } cases[] = {
        {"up", 0, 12, {3, 12, 0}},
        {"right", 1, 12, {12, -2, 0}},
        {"down", 2, 10, {3, -10, 0}},
        {"left", 3, 13, {-13, -2, 0}},
        {"unknown direction stays", 7, 12, {3, -2, 0}},
    };
    // The rows share one fixture and its clock, so times are measured from `started`.
    for (const Case& c : cases) {
        Transform* tool = MakeTool(c.name);
        tool->SetPosition(Vector3(3, -2, 0));
        std::vector<double> done;
        const double started = Now();
        Common::GoToOutSide(tool, c.dir, c.distance, 0.8f, NoteTime(done));
        StepTo(started + 1);
        EXPECT_NEAR(Vector3::Distance(tool->position(), c.end), 0, 1e-4) << c.name;
        EXPECT_TRUE(AtTimes(done, {started + 0.8})) << c.name;
    }

    Transform* sheet = MakeTool("Sheet");
    sheet->SetPosition(Vector3(1, 1, -1));
    Common::GoToOutSide2(sheet, Vector3(4, 5, 6), 0.8f);
    StepTo(Now() + 1);
    EXPECT_NEAR(Vector3::Distance(sheet->position(), Vector3(4, 5, 0)), 0, 1e-4) << "the depth always becomes 0";
}

// Three legs of 1 s take the alpha from 1 to 0, to 1 and to 0, so an odd count ends invisible. The
// first check comes before any frame: the call itself turns the transparent red hint opaque white.
TEST_F(CommonTest, BlinkStartsOpaqueWhiteAndEndsByItsLegCount) {
    auto* hint = Engine::GameObject::Create("Hint")->AddComponent<Engine::SpriteRenderer>();
    hint->color = Engine::Color(1, 0, 0, 0);
    std::vector<double> done;
    Common::ObjectCommonAnimationAlpha(hint, 1, 3, NoteTime(done));
    EXPECT_EQ(hint->color, Engine::Color::white);
    const struct {
        double at;
        float alpha;
    } samples[] = {{1, 0}, {2, 1}, {3, 0}};
    for (const auto& s : samples) {
        StepTo(s.at);
        EXPECT_NEAR(hint->color.a, s.alpha, 1e-4) << s.at;
    }
    EXPECT_TRUE(AtTimes(done, {3}));
}

// The squash widens x to 1.1 while y drops to 0.9, peaks at 0.65 s and calls back at 0.8 s with
// the scale at rest.
TEST_F(CommonTest, SquashAndIdleMoveFromWhereTheObjectIs) {
    Transform* patient = MakeTool("Patient");
    patient->SetPosition(Vector3(0, -1, 0));
    std::vector<double> squashed;
    Common::ObjectCommonAnimationWave(patient, 1, 0.5f, NoteTime(squashed));
    StepTo(0.65);
    EXPECT_NEAR(patient->localScale().x, 1.1f, 1e-3);
    EXPECT_NEAR(patient->localScale().y, 0.9f, 1e-3);
    StepTo(0.8);
    EXPECT_TRUE(AtTimes(squashed, {0.8}));
    EXPECT_NEAR(patient->localScale().x, 1, 1e-4);

    // The bob starts at 0.8 s from y = -1, so it is 0.2 higher at 1.8 s and back at 2.8 s.
    Common::ObjectCommonAnimationIdle(patient, 0.2f, 1);
    StepTo(1.8);
    EXPECT_NEAR(patient->position().y, -0.8f, 1e-4);
    StepTo(2.8);
    EXPECT_NEAR(patient->position().y, -1, 1e-4);
    // A count of exactly 1 also shows that the finished squash left no tween on the transform.
    EXPECT_EQ(Engine::Tweens::KillTarget(patient), 1) << "the bob runs until its transform's tweens are killed";
}

// The fade to white takes 0.8 s and the way back 1 s, so the callbacks come at 0.8 and 1.8.
// Halfway in, at 0.4 s, the alpha is 0.5.
TEST_F(CommonTest, WhiteFadeChangesTheStageAtWhiteAndClearsAfterwards) {
    std::vector<double> white, clear;
    std::vector<bool> blockedAtWhite;
    Common::FadeInWithWhite(Engine::Action<>::Unowned([&] {
                                white.push_back(Now());
                                blockedAtWhite.push_back(Blocked());
                            }),
                            NoteTime(clear));
    // Checked before any frame has run: touches are blocked from the call itself, not from the
    // first visible change.
    EXPECT_TRUE(Blocked());
    StepTo(0.4);
    EXPECT_NEAR(FadeAlpha(), 0.5f, 1e-3);
    StepTo(2);
    EXPECT_TRUE(AtTimes(white, {0.8}));
    EXPECT_TRUE(AtTimes(clear, {1.8}));
    // The module's fade-out blocks again at once, so the stage switch happens untouchable.
    EXPECT_EQ(blockedAtWhite, std::vector<bool>{true});
    EXPECT_FLOAT_EQ(FadeAlpha(), 0);
    EXPECT_FALSE(Blocked());

    // The halves can also be used apart. The fade in starts at 2 and ends at 2.8; the screen then
    // stays white and blocked until the fade out is asked for at 3, which ends at 3.8. Both halves
    // last 0.8 s here.
    std::vector<double> in, out;
    Common::JustFadeInWhite(NoteTime(in));
    StepTo(3);
    EXPECT_TRUE(Blocked()) << "touches stay blocked after the fade in";
    EXPECT_FLOAT_EQ(FadeAlpha(), 1);
    Common::JustFadeOutWhite(NoteTime(out));
    EXPECT_TRUE(Blocked());
    StepTo(4);
    EXPECT_TRUE(AtTimes(in, {2.8}));
    EXPECT_TRUE(AtTimes(out, {3.8}));
    EXPECT_FALSE(Blocked());
}

// Peaks follow each other by 0.2 s: First at 0.2, Last at 0.4, and the wave is over at 0.6. If the
// hidden child took a turn, Last would only peak at 0.6.
TEST_F(CommonTest, WaveOverChildrenSkipsHiddenOnesAndCallsBackAtTheEnd) {
    Transform* row = MakeTool("Places");
    Transform* first = MakeTool("First", 1, row);
    Transform* hidden = MakeTool("Hidden", 1, row);
    Transform* last = MakeTool("Last", 1, row);
    hidden->gameObject()->SetActive(false);
    std::vector<double> done;
    Common::ObjectWave(row, 0.2f, 1, NoteTime(done));
    StepTo(0.2);
    EXPECT_NEAR(first->localScale().x, 1.1f, 1e-3);
    StepTo(0.4);
    EXPECT_NEAR(last->localScale().x, 1.1f, 1e-3) << "the hidden place takes no turn";
    StepTo(1);
    EXPECT_TRUE(AtTimes(done, {0.6}));
    EXPECT_EQ(hidden->localScale().x, 1);
}

}  // namespace
