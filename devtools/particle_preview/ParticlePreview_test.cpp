// The particle preview and the effects panel as a developer uses them: every choice made with
// scripted presses on what the screen shows.

#include <gtest/gtest.h>

#include <string>

#include "devtools/particle_preview/Constants.h"
#include "devtools/particle_preview/ParticleController.h"
#include "devtools/particle_preview/TailEffect.h"
#include "devtools/particle_preview/UIParticleController.h"
#include "devtools/particle_preview/UISelectorController.h"
#include "devtools/testing/DevtoolsTest.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/device/Device.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace {

using Engine::GameObject;

// Each test starts from a freshly opened preview scene. The two controllers are fetched once in
// SetUp, and the helpers read the widgets through them.
class ParticlePreviewTest : public DevtoolsTesting::DevtoolsTest {
protected:
    void SetUp() override {
        DevtoolsTest::SetUp();
        // A fatal failure here keeps the test body from running, so the tests may use `selector`
        // and `panel` without checking them.
        ASSERT_TRUE(Open("ParticlePreview"));
        selector = GameObject::Find("Selector")->GetComponent<UISelectorController>();
        panel = selector->objUISelector->GetComponent<UIParticleController>();
    }
    Engine::Dropdown* List(const std::string& name) const {
        // Any name other than KindList gives the preset list, so a misspelt name is not noticed
        // here.
        return name == "KindList" ? selector->dropdownParent.Get() : selector->dropdownChild.Get();
    }
    // Opens the list and presses its entry.
    void Choose(const std::string& list, int entry) {
        // Entries count from the placeholder at 0, so entry 1 is the first real choice. The list's
        // content is looked up only after the tap has expanded it. A failed ASSERT leaves this
        // helper alone, and the calling test carries on.
        Engine::Dropdown* dropdown = List(list);
        Tap(dropdown);
        ASSERT_TRUE(dropdown->isExpanded()) << list;
        Engine::Transform* content =
            GameObject::Find(std::string("Canvas/") + list + "/Dropdown List/Content")->transform();
        ASSERT_LT(entry, content->childCount());
        Tap(content->GetChild(entry)->gameObject()->GetComponent<Engine::Button>());
        StepFrames(1);
    }
    static std::string Info() { return GameObject::Find("Canvas/InfoPanel/Info")->GetComponent<Engine::Text>()->text; }
    Engine::Button* Play() const { return panel->btnPlay.Get(); }
    Engine::Toggle* Loop() const { return panel->toggleLooping.Get(); }
    GameObject* Shown() const { return panel->particleObject(); }
    static int Particles(GameObject* effect) {
        int n = 0;
        // `true` takes in systems on inactive children too, so a count of 0 speaks for the whole
        // effect.
        for (auto* s : effect->GetComponentsInChildren<Engine::ParticleSystem>(true)) n += s->particleCount();
        return n;
    }

    UISelectorController* selector = nullptr;
    UIParticleController* panel = nullptr;
};

// The order of the names fixes the entry numbers used by the other tests: 0 is the placeholder, 1
// mini, 2 full, 3 water and 4 study. The panel's object is off, yet its component can still be
// reached through the selector.
TEST_F(ParticlePreviewTest, OpensWithTheKindListAloneAndTheControlsOff) {
    Engine::Dropdown* kinds = List("KindList");
    EXPECT_TRUE(kinds->gameObject()->activeSelf());
    ASSERT_EQ(kinds->options.size(), 5u);
    const char* names[] = {"--종류 선택--", "미니 파티클", "전체 파티클", "물 효과 파티클", "스터디 파티클"};
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(kinds->options[i].text, names[i]);
    EXPECT_FALSE(List("PresetList")->gameObject()->activeSelf());
    EXPECT_FALSE(panel->gameObject()->activeSelf()) << "no play panel before a kind is chosen";
    EXPECT_EQ(Shown(), nullptr);
}

TEST_F(ParticlePreviewTest, APresetChosenByPressesWaitsForPlayThenPlaysWithItsSound) {
    Choose("KindList", 1);  // the mini presets
    Engine::Dropdown* presets = List("PresetList");
    ASSERT_TRUE(presets->gameObject()->activeSelf());
    ASSERT_EQ(presets->options.size(), 13u) << "the placeholder and the twelve mini presets";
    EXPECT_EQ(presets->options[0].text, "--종류 선택--");
    EXPECT_EQ(presets->options[11].text, "steam");
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    // Choosing a kind shows the panel, but the controls wait for a preset, because there is no
    // effect yet for them to act on.
    EXPECT_FALSE(Play()->interactable()) << "nothing to play yet";
    EXPECT_FALSE(Loop()->interactable());

    Choose("PresetList", 11);
    GameObject* steam = Shown();
    ASSERT_NE(steam, nullptr);
    EXPECT_EQ(steam->name(), "steam");
    EXPECT_EQ(steam->transform()->position(), Engine::Vector3::zero);
    // The placeholder takes entry 0 of the list but has no note, so entry 11 goes with note 10.
    EXPECT_EQ(Info(), Constants::MINI_INFO[10]);
    EXPECT_TRUE(Play()->interactable());
    EXPECT_TRUE(Loop()->interactable());
    // The toggle takes its state from the effect that was chosen; nothing has pressed it yet.
    EXPECT_TRUE(Loop()->isOn()) << "the steam loops";
    StepSeconds(1);
    EXPECT_EQ(Particles(steam), 0) << "stopped until play is pressed";

    Tap(Play());
    EXPECT_TRUE(steam->GetComponent<Engine::AudioSource>()->isPlaying()) << "its sound plays";
    StepSeconds(1);
    EXPECT_GT(Particles(steam), 3);

    // Off the loop: every system stops looping and the effect plays once more.
    Tap(Loop());
    EXPECT_FALSE(Loop()->isOn());
    for (auto* system : steam->GetComponentsInChildren<Engine::ParticleSystem>(true)) EXPECT_FALSE(system->main.loop);
    // Time enough for the single round to finish and its last particles to die.
    StepSeconds(6);
    EXPECT_EQ(Particles(steam), 0) << "a one-shot is over";
}

// An effect is replaced only when another preset is chosen. The steps go from a full preset to the
// placeholder, to another kind and at last to a water preset, checking after each what is still
// shown.
TEST_F(ParticlePreviewTest, ThePlaceholderAndAnotherKindKeepWhatIsShown) {
    Choose("KindList", 2);
    Choose("PresetList", 2);  // fan_fare
    GameObject* fanFare = Shown();
    ASSERT_NE(fanFare, nullptr);
    EXPECT_EQ(fanFare->name(), "fan_fare");
    EXPECT_EQ(Info(), Constants::FULL_IFNO[1]);

    Choose("PresetList", 0);
    EXPECT_EQ(Info(), "") << "the placeholder empties the notes";
    EXPECT_EQ(Shown(), fanFare) << "and keeps the effect";
    EXPECT_TRUE(Play()->interactable());

    Choose("KindList", 3);  // water: the list goes back to its placeholder
    // Without this reset the old entry 2 would stay selected in a list that now holds other
    // presets.
    EXPECT_EQ(List("PresetList")->value(), 0);
    EXPECT_EQ(List("PresetList")->options.size(), 4u);
    EXPECT_EQ(Shown(), fanFare);

    Choose("PresetList", 1);
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(Shown()->name(), "water_drop");
    EXPECT_EQ(Info(), "") << "water presets have no notes";
    // The lookup by name shows that the old effect has left the scene, not merely that the panel
    // points to a new one.
    EXPECT_EQ(GameObject::Find("fan_fare"), nullptr) << "one effect at a time";
}

// Play treats a preset as a tail by its name, with case counting: "tail" is started over, while
// "study_Tail" only has its particle systems played.
TEST_F(ParticlePreviewTest, PlayRestartsATailPresetsTravelButNotOneNamedWithACapital) {
    Choose("KindList", 1);
    Choose("PresetList", 12);  // tail
    ASSERT_NE(Shown(), nullptr);
    auto* tail = Shown()->GetComponent<TailEffect>();
    ASSERT_NE(tail, nullptr);
    StepSeconds(2);
    EXPECT_GT(tail->progress(), 0.3f) << "a tail travels on its own";
    Tap(Play());
    EXPECT_LT(tail->progress(), 0.02f) << "play starts it over";
    // A second press straight after the first checks that the running travel is stopped before a
    // new one begins. A quarter fits a second's pause and half a second at half the path a second;
    // two travels sharing the count would come to about 0.5.
    Tap(Play());
    StepSeconds(1.5);
    EXPECT_NEAR(tail->progress(), 0.25f, 0.05f) << "one travel";

    Choose("KindList", 4);
    Choose("PresetList", 2);  // study_Tail
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(Shown()->name(), "study_Tail");
    GameObject* traveller = GameObject::Find("study_Tail/Particle");
    ASSERT_NE(traveller, nullptr);
    StepSeconds(1);  // half a second's pause, a quarter of its two-second travel
    // An x above -3 means the traveller has left its start. The same check after the press shows
    // that play did not send it back.
    EXPECT_GT(traveller->transform()->position().x, -3);
    Tap(Play());
    // Not a tail by name (the test is case-sensitive): its systems play again, its travel goes on.
    EXPECT_GT(traveller->transform()->position().x, -3);
    EXPECT_TRUE(traveller->GetComponent<Engine::ParticleSystem>()->isPlaying());
}

TEST_F(ParticlePreviewTest, TheGuideOpensInTheBrowser) {
    // Clears the record of opened addresses, so that the count of 1 below comes from this press
    // alone.
    Engine::Device::Reset();
    Tap(GameObject::Find("Canvas/LinkButton")->GetComponent<Engine::Button>());
    ASSERT_EQ(Engine::Device::openedUrls().size(), 1u);
    EXPECT_EQ(Engine::Device::openedUrls()[0], selector->guideUrl);

    // Not a web scheme, so the press must add nothing and the count stays at the 1 left by the
    // first press.
    selector->guideUrl = "javascript:alert(1)";
    Tap(GameObject::Find("Canvas/LinkButton")->GetComponent<Engine::Button>());
    EXPECT_EQ(Engine::Device::openedUrls().size(), 1u) << "only web addresses are opened";
}

// A suite of its own because it opens the effects panel's scene and needs none of the preview's
// controllers.
class ParticlePanelTest : public DevtoolsTesting::DevtoolsTest {};

TEST_F(ParticlePanelTest, EachButtonShowsItsEffectAlone) {
    ASSERT_TRUE(Open("ParticlePanel"));
    auto* controller = GameObject::Find("Panel")->GetComponent<ParticleController>();
    ASSERT_EQ(controller->objParticles.size(), static_cast<size_t>(ParticleController::EFFECT_COUNT));
    for (const auto& effect : controller->objParticles) EXPECT_FALSE(effect->activeSelf()) << "all hidden at first";
    // The labels must stand in the same order as `objParticles`, since one index is used for both.
    const char* buttons[] = {"Splash", "Twinkle",  "Spin",  "Burst",  "Touch",  "Steam",
                             "Fly up", "Fly down", "Trail", "Follow", "Pattern"};
    for (int i = 0; i < ParticleController::EFFECT_COUNT; ++i) {
        Tap(GameObject::Find(std::string("Canvas/") + buttons[i])->GetComponent<Engine::Button>());
        // Nothing is cleared between presses, so each round also checks that the effect shown by
        // the press before has been hidden again.
        for (int j = 0; j < ParticleController::EFFECT_COUNT; ++j)
            EXPECT_EQ(controller->objParticles[j]->activeSelf(), i == j) << buttons[i] << " shows " << j;
    }
    Tap(GameObject::Find("Canvas/Clear")->GetComponent<Engine::Button>());
    for (const auto& effect : controller->objParticles) EXPECT_FALSE(effect->activeSelf());
}

}  // namespace
