// The scene's pooled effects, loaded from a scene file as a cure scene names them.
#include "stage/tools/EffectManager.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "modules/sound/SoundManager.h"
#include "modules/sound/SoundSourceData.h"
#include "stage/common/StageTest.h"
#include "stage/tools/ToolsTypes.h"

namespace {

using Engine::GameObject;
using Engine::Vector3;

constexpr int SPARKLE = 0;  // a half-second burst with a sound
constexpr int STEAM = 1;    // loops until told, no sound

// Loads the scene "Treatment" for each test and reaches into the pools through the manager's child
// order: child of the manager for the effect, child of that for the instance. The tests therefore
// see the pool itself and not just what the play calls return.
class EffectManagerTest : public StageTesting::StageTest {
protected:
    std::string AssetsDir() const override { return STAGE_TOOLS_TESTDATA; }

    void SetUp() override {
        StageTest::SetUp();
        // The types are registered before the scene is loaded, because the scene's components are
        // made from them.
        RegisterStageToolsTypes(Engine::TypeRegistry::Instance());
        Tovix::Module::Sound::SoundManager::Instance()->InitSoundSourceData(
            Engine::Resources::Load<Tovix::Module::Sound::SoundSourceData>("Sound/Tables/Treatment"));
        ASSERT_TRUE(Engine::SceneManager::LoadSceneNow("Treatment"));
        ASSERT_NE(Effects(), nullptr);
    }

    static EffectManager* Effects() { return EffectManager::Instance(); }
    static Engine::Transform* Pool(int index) { return Effects()->transform()->GetChild(index); }
    static GameObject* Instance(int index, int i) { return Pool(index)->GetChild(i)->gameObject(); }
    // Counts the starts of the sparkle's sound so far in this test, not the sounds playing now.
    int Sounds() const { return static_cast<int>(StartsOf("effect_sparkle").size()); }
};

TEST_F(EffectManagerTest, EachEffectStartsWithOneSwitchedOffInstanceAtTheOrigin) {
    ASSERT_EQ(Effects()->transform()->childCount(), 2);
    for (int index : {SPARKLE, STEAM}) {
        ASSERT_EQ(Pool(index)->childCount(), 1);
        EXPECT_FALSE(Instance(index, 0)->activeSelf());
        EXPECT_EQ(Instance(index, 0)->transform()->position(), Vector3::zero);
    }
    EXPECT_EQ(Instance(SPARKLE, 0)->name(), "Sparkle");
}

// The rows run in order on one pool and build on each other: the pool size and the sound count are
// running totals, and whether an instance is free depends on when the earlier rows started it.
TEST_F(EffectManagerTest, PlaysTakeOnlyFreeInstancesAndGrowThePoolOnlyWithoutALimit) {
    struct Move {
        const char* name;
        double at;
        int max;
        int instance;  // -1: none
        int poolSize;
        int sounds;
    } moves[] = {
        {"the first play uses the instance made at the start", 0, -1, 0, 1, 1},
        {"a second one while the first runs makes another", 0.1, -1, 1, 2, 2},
        {"at most one while one runs: none, and silent", 0.2, 1, -1, 2, 2},
        {"both bursts over: the first is free again", 1.5, -1, 0, 2, 3},
        {"at most one looks at the first only, though the second is free", 1.6, 1, -1, 2, 3},
        {"without a limit the free second is taken", 1.7, -1, 1, 2, 4},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.name);
        StepTo(m.at);
        // The x follows the time, so each row has a place of its own and a reused instance passes
        // only if it was really moved.
        const Vector3 where(m.at, 1, 0);
        GameObject* started = Effects()->PlayEffect(SPARKLE, where, m.max);
        if (m.instance < 0) {
            EXPECT_EQ(started, nullptr);
        } else {
            // Comparing the pointers shows which instance was taken. At 1.6 instance 0 is busy
            // again since 1.5, so a limit of one finds nothing, although instance 1 has been free
            // since its burst ended.
            ASSERT_EQ(started, Instance(SPARKLE, m.instance));
            EXPECT_TRUE(started->activeSelf());
            EXPECT_EQ(started->transform()->position(), where);
        }
        EXPECT_EQ(Pool(SPARKLE)->childCount(), m.poolSize);
        // The sound count is read a frame after the play, so that a sound just started is
        // included.
        StepFrames(1);
        EXPECT_EQ(Sounds(), m.sounds);
    }
}

TEST_F(EffectManagerTest, NumberedInstanceIsMadeWithThoseBeforeItAndStartedOnce) {
    // The pool holds one instance at first, so asking for number 4 makes four more: 1 to 3 only
    // fill the gap and stay off, and 4 is started.
    Effects()->PlayEffectId(STEAM, Vector3(2, 2, 0), 4);
    ASSERT_EQ(Pool(STEAM)->childCount(), 5);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(Instance(STEAM, i)->activeSelf()) << i;
    EXPECT_TRUE(Instance(STEAM, 4)->activeSelf());

    // The second call names another place, which would show in the position if the running
    // instance were launched again.
    Effects()->PlayEffectId(STEAM, Vector3(5, 5, 0), 4);
    EXPECT_EQ(Instance(STEAM, 4)->transform()->position(), Vector3(2, 2, 0)) << "a running instance is left alone";
    EXPECT_EQ(Pool(STEAM)->childCount(), 5);
    EXPECT_EQ(Sounds(), 0) << "the effect has no sound entry";

    Effects()->StopEffectId(STEAM, 4);
    EXPECT_FALSE(Instance(STEAM, 4)->activeSelf());
    // Number 9 is beyond the five instances; stopping it does nothing and logs no error.
    Effects()->StopEffectId(STEAM, 9);
    EXPECT_EQ(CountLogged(Engine::ELogType::Error), 0);
}

TEST_F(EffectManagerTest, StoppingTheLoopLetsTheFirstRunningInstanceEndByItself) {
    // Starting number 1 leaves number 0 switched off in front of it, so the stop has to pass over
    // an idle instance to reach the running one.
    Effects()->PlayEffectId(STEAM, Vector3::zero, 1);
    StepTo(0.5);
    Effects()->StopLoopEffect(STEAM);
    auto* puffs = Instance(STEAM, 1)->transform()->GetChild(0)->gameObject()->GetComponent<Engine::ParticleSystem>();
    EXPECT_FALSE(puffs->main.loop);
    // Clearing the loop flag doesn't switch the instance off at once; the wait gives the current
    // cycle time to finish.
    StepTo(2);
    EXPECT_FALSE(Instance(STEAM, 1)->activeSelf()) << "ended with its cycle and switched itself off";
}

TEST_F(EffectManagerTest, TimedEffectGoesOffOnRealTimeAndStopEffectClearsThePool) {
    // With the game time stopped, only a delay that counts real time can switch the effect off.
    // The two checks lie on either side of the 0.8 seconds.
    Engine::Time::SetTimeScale(0);
    Effects()->PlayEffectTimer(STEAM, Vector3::zero, 0.8f);
    GameObject* steam = Instance(STEAM, 0);
    StepTo(0.75);
    EXPECT_TRUE(steam->activeSelf());
    StepTo(0.85);
    EXPECT_FALSE(steam->activeSelf()) << "while the game time stands still";

    Engine::Time::SetTimeScale(1);
    // The first play takes the instance the timer has just freed, and the second finds it busy and
    // makes another, so StopEffect has two running instances to switch off.
    Effects()->PlayEffect(STEAM, Vector3::zero);
    Effects()->PlayEffect(STEAM, Vector3::zero);
    Effects()->StopEffect(STEAM);
    for (Engine::Transform* instance : Pool(STEAM)->children()) EXPECT_FALSE(instance->gameObject()->activeSelf());
}

TEST_F(EffectManagerTest, AnEffectNumberTheSceneLacksIsReported) {
    EXPECT_EQ(Effects()->PlayEffect(7, Vector3::zero), nullptr);
    // The wrong effect number ends the call before the id is looked at, so it logs one error.
    Effects()->PlayEffectId(-1, Vector3::zero, 0);
    // Here the effect exists, and the error comes from the check of the id.
    Effects()->PlayEffectId(STEAM, Vector3::zero, -2);
    Effects()->StopLoopEffect(2);
    // Four calls, one error each. The scene has effects 0 and 1, so 2 is the first number it
    // lacks.
    EXPECT_EQ(CountLogged(Engine::ELogType::Error), 4);
}

}  // namespace
