// The home screen's sound on the headless clock: the home animation with its ambulance and the
// home's sound table, as the home scene carries them.
#include "hub/intro/HomeSound.h"

#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "hub/testing/HubSceneTest.h"
#include "modules/sound/SoundSourceData.h"

namespace {

using StageTesting::AtTimes;

// Builds the home's animation and sound component in code, then records the time of the first
// frame for the tests to measure from.
class HomeSoundTest : public HubTesting::HubSceneTest {
protected:
    void SetUp() override {
        HubSceneTest::SetUp();
        PutNarrationsInBundle();
        auto* spine = Engine::GameObject::Create("BackgroundSpine")->AddComponent<Engine::SkeletonAnimation>();
        spine->skeletonDataAsset = "CommonScene/home_spine/home_SkeletonData";
        spine->animationName = "idle";
        spine->loop = true;
        // The skeleton is built before the holder wakes, because HomeSound's Start attaches its
        // listener to the animation state.
        spine->Initialize(true);
        Engine::GameObject* holder = Engine::GameObject::Create("HomeSound");
        // Kept inactive until table and skeleton are set; otherwise Awake would run at
        // AddComponent and find no table.
        holder->SetActive(false);
        sound = holder->AddComponent<HomeSound>();
        sound->soundSourceData = Engine::Resources::Load<Tovix::Module::Sound::SoundSourceData>("Sound/Tables/Home");
        ASSERT_TRUE(sound->soundSourceData);
        sound->sk = spine;
        holder->SetActive(true);
        StepFrames(1);
        start = Now();
    }

    HomeSound* sound = nullptr;
    double start = 0;
};

TEST_F(HomeSoundTest, MusicAndTitleFromTheFirstFrameAndTheSirenWhenTheAmbulancePasses) {
    EXPECT_TRUE(AtTimes(StartsOf("bgm_home"), {start}));
    EXPECT_TRUE(AtTimes(StartsOf("narr_title"), {start}));
    // Sirens fall at about 0.2, 8.2 and 16.2 s, so 17 s takes in three; the fourth would come at
    // 24.2 s.
    StepTo(start + 17);
    // The home animation lasts 8 s and raises "ambulance" 0.2 s into each turn.
    const std::vector<double> sirens = StartsOf("home_embulance");
    ASSERT_EQ(sirens.size(), 3u);
    EXPECT_NEAR(sirens[1] - sirens[0], 8.0, 0.02);
    EXPECT_NEAR(sirens[2] - sirens[1], 8.0, 0.02);
    EXPECT_LT(sirens[0] - start, 0.3);
    EXPECT_TRUE(StartsOf("play_button").empty());
}

TEST_F(HomeSoundTest, ThePlayButtonSounds) {
    // Calls the method itself, without a button; the frame after it lets the start be recorded.
    sound->PlayButtonSound();
    StepFrames(1);
    EXPECT_EQ(StartsOf("play_button").size(), 1u);
}

}  // namespace
