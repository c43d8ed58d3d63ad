// A cure scene's row of stages as the manager plays it: entry modes, bad indexes, the white fade
// with its blocked touches, skipping, and what the manager takes from the lobby's choice.
#include "stage/framework/StageManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/platform/headless/HeadlessInput.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "modules/input/UserInput.h"
#include "modules/screen_effect/ScreenEffectManager.h"
#include "modules/sound/SoundManager.h"
#include "stage/common/Common.h"
#include "stage/common/StageTest.h"
#include "stage/framework/BaseLifeCycle.h"
#include "stage/framework/ObjectCommonFunc.h"
#include "stage/framework/StageManagerTypes.h"

namespace {

using Engine::GameObject;
using Engine::Headless::HeadlessInput;
using StageTesting::AtTimes;
using Tovix::Module::ScreenEffect::ScreenEffectManager;
using Tovix::Module::Sound::ESoundType;
using Tovix::Module::Sound::SoundManager;

// One start of a stage, in the order the starts happened; `at` is in seconds on the audio clock.
struct Entry {
    std::string stage;
    int index;  // the Init form's argument: 0 play, 1 ending
    int doc, pati;
    double at;
};

// Notes each start of a stage with the choice it was handed.
class RecordingStage : public BaseLifeCycle {
public:
    using BaseLifeCycle::Init;
    // Static because the stages are created inside MakeManager and the tests hold no pointers to
    // them. All stages of a test write to this one list, so its order is the order of entry across
    // stages.
    static inline std::vector<Entry> entries;
    // Only notes the call and never runs the Action, so a stage here does nothing that could move
    // the scene on by itself.
    void Init(int32_t index, Engine::Action<>) override {
        entries.push_back({name(), index, docIndex, patiIndex, Engine::AudioSettings::dspTime()});
    }
};

// Stands in the manager's prop list; since the manager puts props back through Init, the count
// tells how many entries were attempted.
class CountingProp : public ObjectCommonFunc {
public:
    int resets = 0;
    void Init() override { ++resets; }
};

class StageManagerTest : public StageTesting::StageTest {
protected:
    // The recorded entries are static and outlive a test, so they are emptied here; otherwise the
    // counts of one test would include the stages of the one before.
    void SetUp() override {
        StageTest::SetUp();
        RegisterStageManagerTypes(Engine::TypeRegistry::Instance());
        RecordingStage::entries.clear();
    }

    // A manager over `count` stages "Stage0" ... as a scene would hold it, alive from this call.
    StageManager* MakeManager(int count, int start = 0) {
        GameObject* go = GameObject::Create("StageManager");
        // Kept inactive while the fields are filled, because an active object would wake the
        // manager with an empty stage list and no sound table.
        go->SetActive(false);
        auto* manager = go->AddComponent<StageManager>();
        for (int i = 0; i < count; ++i) {
            // The stage objects are created active and stay so until the manager hides them, so a
            // test that finds a single one shown also proves that the others were switched off.
            GameObject* s = GameObject::Create("Stage" + std::to_string(i));
            s->AddComponent<RecordingStage>();
            manager->stages.emplace_back(s);
        }
        common = GameObject::Create("SkipButton");
        manager->commonObjects.emplace_back(common);
        prop = GameObject::Create("Hand")->AddComponent<CountingProp>();
        manager->objs.emplace_back(prop);
        manager->stage = start;
        // One sound for each of the three channels, so that a test can tell which of them a call
        // silences.
        manager->soundSourceData =
            Table({Row(ESoundType::Bgm, "bgm_hospital", 30), Row(ESoundType::Narration, "narr_hospital_017_cold", 5),
                   Row(ESoundType::Effect, "cold_tissue_select", 5)});
        manager->bgmKey = "bgm_hospital";
        // The manager wakes here, with every field in place. Entering the start stage still waits
        // for the first frame.
        go->SetActive(true);
        return manager;
    }

    // Names of the active stages in list order. It returns all of them rather than the first, so
    // two stages left on together make a comparison fail.
    static std::vector<std::string> Shown(const StageManager* manager) {
        std::vector<std::string> shown;
        for (const auto& s : manager->stages)
            if (s->activeSelf()) shown.push_back(s->name());
        return shown;
    }
    // Touches are held back by the block image: while it is a raycast target, it takes them before
    // the scene does.
    static bool Blocked() { return ScreenEffectManager::Instance()->blockImage()->raycastTarget; }

    GameObject* common = nullptr;
    CountingProp* prop = nullptr;
};

// The mode depends on both position and count: index 2 of 3 and index 1 of 2 start with 1, but
// index 0 of 1 starts with 0, because a lone stage is the opening and not an ending.
TEST_F(StageManagerTest, TheStartStageIsEnteredOnTheFirstFrameInItsMode) {
    struct Case {
        const char* name;
        int count;
        int start;
        int mode;
        bool commonShown;
    } cases[] = {
        {"the opening of three plays", 3, 0, 0, true},       {"a middle stage plays", 3, 1, 0, true},
        {"the last of three is the ending", 3, 2, 1, false}, {"the second of two is the ending", 2, 1, 1, false},
        {"a scene of one stage plays it", 1, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a scene of its own. The framework has already run SetUp for the first
        // case and runs TearDown after the last, so calling them in this order keeps the pairs
        // balanced.
        TearDown();
        SetUp();
        // Doctor 1 and patient 0 differ, so a manager that swapped the two would fail the checks
        // below.
        Common::docIndex = 1;
        Common::patiIndex = 0;
        StageManager* manager = MakeManager(c.count, c.start);
        EXPECT_TRUE(RecordingStage::entries.empty()) << "nothing is entered before the first frame";
        StepFrames(1);
        const std::string name = "Stage" + std::to_string(c.start);
        ASSERT_EQ(RecordingStage::entries.size(), 1u);
        EXPECT_EQ(RecordingStage::entries[0].stage, name);
        EXPECT_EQ(RecordingStage::entries[0].index, c.mode);
        EXPECT_EQ(RecordingStage::entries[0].doc, 1);
        EXPECT_EQ(RecordingStage::entries[0].pati, 0);
        EXPECT_EQ(Shown(manager), std::vector<std::string>{name});
        EXPECT_EQ(manager->stage, c.start);
        EXPECT_EQ(common->activeSelf(), c.commonShown);
        EXPECT_EQ(prop->resets, 1);
    }
}

// Covers both edges of the valid range 0 to 2: -1 lies just below it and 3, the size of the list,
// just above. The message carries the rejected index and then the count.
TEST_F(StageManagerTest, AnIndexOutsideTheListLogsAndLeavesTheStageShown) {
    StageManager* manager = MakeManager(3, 1);
    StepFrames(1);
    struct Case {
        const char* name;
        int index;
        const char* error;
    } cases[] = {
        {"below the list", -1, "index error! -1   3"},
        {"one past the end", 3, "index error! 3   3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Read anew for each case because a rejected call still resets the props: the count goes
        // from 1 to 2 for the first case and from 2 to 3 for the second.
        const int resets = prop->resets;
        manager->SetStage(c.index);
        EXPECT_TRUE(Logged(c.error));
        EXPECT_EQ(Shown(manager), std::vector<std::string>{"Stage1"});
        EXPECT_EQ(manager->stage, 1);
        // Still the single entry made on the first frame; a rejected index starts no stage, not
        // even the current one again.
        EXPECT_EQ(RecordingStage::entries.size(), 1u);
        EXPECT_EQ(prop->resets, resets + 1) << "the props were put back before the check";
    }
}

// The fade takes 0.8 s to reach white and 1 s to clear, 1.8 s together. The probes sit close to
// each side of these moments, so a fade of the wrong length or a block lifted early shows up.
TEST_F(StageManagerTest, FadedEntryCallsBackAtWhiteEntersInThatFrameAndBlocksTouchesForOnePointEightSeconds) {
    StageManager* manager = MakeManager(5);
    // A touchable object a child could press while the fade runs.
    GameObject* tool = GameObject::Create("Tool");
    tool->transform()->SetPosition(Engine::Vector3(2, 1, 0));
    tool->AddComponent<Engine::BoxCollider2D>()->size = Engine::Vector2(1, 1);
    auto* touch = tool->AddComponent<Tovix::Module::Input::UserInput>();
    touch->useClick = true;
    std::vector<double> presses;
    touch->onPress.AddListener(
        Engine::Action<Tovix::Module::Input::UserInput*>::Unowned([&](auto*) { presses.push_back(Now()); }));
    // The first frame enters Stage0. That entry is then cleared, so the list holds only what the
    // fade brings about.
    StepFrames(1);
    RecordingStage::entries.clear();

    const double from = Now();
    std::vector<double> white;
    std::vector<size_t> enteredAtWhite;
    // Noting how many entries exist when the callback runs fixes the order: 0 means the stage had
    // not been entered yet, while 1 would mean the callback came too late.
    manager->SetStageWithFade(3, Engine::Action<>::Unowned([&] {
                                  white.push_back(Now());
                                  enteredAtWhite.push_back(RecordingStage::entries.size());
                              }));
    struct Probe {
        const char* name;
        double after;
        bool blocked;
    } probes[] = {
        {"at once", 0, true},      {"fading in", 0.4, true},          {"just before white", 0.78, true},
        {"fading out", 1.2, true}, {"just before clear", 1.78, true}, {"clear", 1.82, false},
    };
    for (const Probe& p : probes) {
        StepTo(from + p.after);
        EXPECT_EQ(Blocked(), p.blocked) << p.name;
        // A tap on the tool lands only once the white has gone.
        HeadlessInput::PressWorld(tool->transform()->position());
        HeadlessInput::ReleaseWorld(tool->transform()->position());
        StepFrames(2);
        // The count runs over all probes, so a single press that slipped through during the fade
        // would also spoil every later probe.
        EXPECT_EQ(presses.size(), p.blocked ? 0u : 1u) << p.name;
    }
    EXPECT_TRUE(AtTimes(white, {from + 0.8}));
    EXPECT_EQ(enteredAtWhite, std::vector<size_t>{0}) << "the callback runs just before the entry";
    ASSERT_EQ(RecordingStage::entries.size(), 1u);
    EXPECT_EQ(RecordingStage::entries[0].stage, "Stage3");
    EXPECT_TRUE(AtTimes({RecordingStage::entries[0].at}, {from + 0.8})) << "entered in the white frame";
    EXPECT_EQ(Shown(manager), std::vector<std::string>{"Stage3"});
}

TEST_F(StageManagerTest, ASecondFadeWhileOneRunsEntersBothAndKeepsTouchesBlockedUntilTheLastFadeOut) {
    StageManager* manager = MakeManager(4);
    StepFrames(1);
    RecordingStage::entries.clear();
    const double from = Now();
    manager->SetStageWithFade(1);
    StepTo(from + 0.5);
    manager->SetStageWithFade(2);
    // Looks at every frame of the second fade and stops one frame short of its end, where the
    // block may already be lifted. ASSERT ends the test at the first gap instead of reporting each
    // later frame.
    for (double after = 0; after < 1.8 - StageTesting::FRAME; after += StageTesting::FRAME) {
        StepTo(from + 0.5 + after);
        ASSERT_TRUE(Blocked()) << "at " << after << " s after the second fade began";
    }
    // Past the 2.3 s at which the second fade is clear, so the block must be gone.
    StepTo(from + 2.4);
    EXPECT_FALSE(Blocked());
    ASSERT_EQ(RecordingStage::entries.size(), 2u);
    EXPECT_EQ(RecordingStage::entries[0].stage, "Stage1");
    EXPECT_EQ(RecordingStage::entries[1].stage, "Stage2");
    EXPECT_EQ(Shown(manager), std::vector<std::string>{"Stage2"});
}

TEST_F(StageManagerTest, SkipStopsNarrationAndEffectsButNotTheMusicAndFadesToTheNextStage) {
    StageManager* manager = MakeManager(3);
    StepFrames(1);
    auto* sounds = SoundManager::Instance();
    sounds->Extension()->Play("narr_hospital_017_cold");
    sounds->Extension()->Play("cold_tissue_select");
    // Gives the skip a running tween to kill; its target is no stage or prop, so the kill has to
    // reach beyond the manager's own objects.
    GameObject* pulsing = GameObject::Create("Pulsing");
    Common::ObjectCommonAnimationIdle(pulsing->transform(), 0.2f, 1);
    StepFrames(1);
    // Both sounds must be found before the skip, or finding neither afterwards would prove
    // nothing.
    ASSERT_NE(sounds->GetNarrationByKey("narr_hospital_017_cold"), nullptr);
    ASSERT_NE(sounds->GetEffectByKey("cold_tissue_select"), nullptr);

    const double from = Now();
    manager->SkipButton();
    // No frame is stepped between the skip and these checks: sounds and tweens have to stop inside
    // the call, not when the fade reaches white.
    EXPECT_EQ(sounds->GetNarrationByKey("narr_hospital_017_cold"), nullptr);
    EXPECT_EQ(sounds->GetEffectByKey("cold_tissue_select"), nullptr);
    EXPECT_NE(sounds->GetBGMByKey("bgm_hospital"), nullptr);
    EXPECT_FALSE(Engine::Tweens::IsTweeningTarget(pulsing->transform())) << "running tweens are killed";
    // Just after the white at 0.8 s, when the next stage has been entered.
    StepTo(from + 0.9);
    EXPECT_EQ(Shown(manager), std::vector<std::string>{"Stage1"});

    // The first fade is clear at 1.8 s, so this skip runs alone; its white falls at 2.8 s and is
    // looked at from 3 s.
    StepTo(from + 2);
    manager->SkipButton();
    StepTo(from + 3);
    EXPECT_EQ(Shown(manager), std::vector<std::string>{"Stage2"});
    RecordingStage::entries.clear();
    manager->SkipButton();
    // Two seconds after the third skip, longer than a whole fade of 1.8 s. A wrongly begun fade
    // would have made its entry by now, and the second skip's fade, clear at 3.8 s, no longer
    // blocks.
    StepTo(from + 5);
    EXPECT_TRUE(RecordingStage::entries.empty()) << "the last stage is not skipped";
    EXPECT_FALSE(Blocked());
}

// Both cases leave the lobby with patient 0, so a result of 1 can come only from the test switch.
TEST_F(StageManagerTest, TheSceneTakesTheLobbysChoiceItsMusicAndAFreshListOfChoices) {
    struct Case {
        const char* name;
        bool test01;
        int pati;
    } cases[] = {
        {"the lobby's patient", false, 0},
        {"the test switch always takes patient 1", true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Common::docIndex = 0;
        Common::patiIndex = 0;
        // Filled beforehand so that the emptying can be seen.
        Common::tempList = {2, 1};
        // Built by hand because MakeManager wakes its manager before returning, and `aniName` and
        // `test01` have to be set before that.
        GameObject* go = GameObject::Create("StageManager");
        go->SetActive(false);
        auto* manager = go->AddComponent<StageManager>();
        manager->stages.emplace_back(GameObject::Create("Opening"));
        manager->stages[0]->AddComponent<RecordingStage>();
        manager->aniName = "game01_cold";
        manager->test01 = c.test01;
        manager->soundSourceData = Table({Row(ESoundType::Bgm, "bgm_hospital", 30)});
        manager->bgmKey = "bgm_hospital";
        go->SetActive(true);
        // Checked before any frame is stepped, so the emptying must happen on waking and not in a
        // later Start.
        EXPECT_TRUE(Common::tempList.empty()) << "emptied as the manager comes alive";
        EXPECT_EQ(StageManager::Instance(), manager);
        StepFrames(1);
        EXPECT_EQ(Common::aniName, "game01_cold");
        EXPECT_EQ(manager->choicePatient, c.pati);
        ASSERT_EQ(RecordingStage::entries.size(), 1u);
        // The stage has to be handed the switched patient too; it is not enough that the manager's
        // own field changes.
        EXPECT_EQ(RecordingStage::entries[0].pati, c.pati);
        EXPECT_NE(SoundManager::Instance()->GetBGMByKey("bgm_hospital"), nullptr);
    }
}

TEST_F(StageManagerTest, LeavingTheSceneSilencesItAndStopsItsTweens) {
    MakeManager(2);
    StepFrames(1);
    auto* sounds = SoundManager::Instance();
    sounds->Extension()->Play("narr_hospital_017_cold");
    std::vector<double> fired;
    // Due after 1 s, well after the scene is left; if the manager failed to stop it, stepping to 3
    // s would let it fire.
    Engine::Tweens::DelayedCall(1, NoteTime(fired));
    StepFrames(1);
    ASSERT_NE(sounds->GetBGMByKey("bgm_hospital"), nullptr);

    Engine::SceneManager::LoadScene("Lobby");
    StepFrames(1);
    EXPECT_FALSE(StageManager::Exist());
    // All three channels must be empty, the music included, unlike after a skip.
    for (ESoundType channel : {ESoundType::Bgm, ESoundType::Narration, ESoundType::Effect})
        EXPECT_TRUE(sounds->GetSounds(channel).empty());
    StepTo(3);
    EXPECT_TRUE(fired.empty());
}

// A duplicate is destroyed like any other manager, yet its removal must not run the silencing that
// belongs to leaving the scene: the music, the delayed call and Instance() have to stay with the
// first.
TEST_F(StageManagerTest, ASecondManagerRemovesItselfAndLeavesTheScenePlaying) {
    StageManager* manager = MakeManager(2);
    StepFrames(1);
    std::vector<double> fired;
    Engine::Tweens::DelayedCall(1, NoteTime(fired));
    GameObject* second = GameObject::Create("SecondManager");
    second->AddComponent<StageManager>();
    // Leaves time for the duplicate to go and for the call due after 1 s to fire.
    StepTo(2);
    EXPECT_EQ(StageManager::Instance(), manager);
    EXPECT_EQ(fired.size(), 1u);
    EXPECT_NE(SoundManager::Instance()->GetBGMByKey("bgm_hospital"), nullptr);
}

}  // namespace
