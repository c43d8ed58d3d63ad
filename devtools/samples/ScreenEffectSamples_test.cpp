// The screen effects' samples as a developer uses them: the chain of scenes walked with each
// transition, and the spotlight under the mouse.

#include <gtest/gtest.h>

#include <string>

#include "devtools/samples/FocusTest1.h"
#include "devtools/samples/FocusTest2.h"
#include "devtools/samples/SampleTest.h"
#include "devtools/testing/DevtoolsTest.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/platform/headless/HeadlessInput.h"
#include "engine/render/Material.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "modules/screen_effect/Focus.h"
#include "modules/screen_effect/ScreenData.h"
#include "modules/screen_effect/ScreenEffectManager.h"
#include "modules/screen_effect/ScreenExtension.h"

namespace Tovix::Module::ScreenEffect {
namespace {

using Engine::GameObject;
using Engine::Headless::HeadlessInput;
using Kind = ScreenData::ScreenEffectType;

// The helpers look the sample up on each call, because loading a scene replaces the component and
// a kept pointer would belong to the old scene.
class ScreenEffectSamplesTest : public DevtoolsTesting::DevtoolsTest {
protected:
    static SampleTest* Sample() { return GameObject::Find("SampleTest")->GetComponent<SampleTest>(); }
    static std::string Active() { return Engine::SceneManager::GetActiveScene()->name(); }
    // True while the manager's block image catches touches; a missing image counts as not blocked.
    static bool Blocked() {
        auto* block = ScreenEffectManager::Instance()->blockImage();
        return block && block->raycastTarget;
    }
    // Chooses a transition in the list as a developer does: open it, press the entry.
    void Choose(Kind kind) {
        Engine::Dropdown* list = Sample()->dropdown.Get();
        Tap(list);
        // The entries are looked up under "Dropdown List", so the list has to be open first. A
        // failure here ends only this helper, not the test.
        ASSERT_TRUE(list->isExpanded());
        Engine::Transform* items = GameObject::Find("Canvas/Transition/Dropdown List/Content")->transform();
        // The entry's position equals the kind's number, so the list must keep the order of the
        // enum.
        Tap(items->GetChild(static_cast<int>(kind))->gameObject()->GetComponent<Engine::Button>());
    }
};

TEST_F(ScreenEffectSamplesTest, EachSceneShowsTheWayOnItHas) {
    struct Case {
        const char* scene;
        int index;
        bool prev, next;
    } cases[] = {{"SampleScene1", 0, false, true}, {"SampleScene2", 1, true, true}, {"SampleScene3", 2, true, false}};
    // The previous button is missing only in the first scene and the next button only in the last;
    // the middle one has both.
    for (const Case& c : cases) {
        ASSERT_TRUE(Open(c.scene));
        EXPECT_EQ(Sample()->curSceneIndex(), c.index) << c.scene;
        EXPECT_EQ(Sample()->prevButton->gameObject()->activeSelf(), c.prev) << c.scene;
        EXPECT_EQ(Sample()->nextButton->gameObject()->activeSelf(), c.next) << c.scene;
    }

    // A scene the chain does not list: only the next button, and it leads to the first one.
    Engine::SceneManager::RegisterScene("Elsewhere", [] {
        GameObject* prev = GameObject::Create("Prev");
        GameObject* next = GameObject::Create("Next");
        auto* go = GameObject::Create("Chain");
        // The buttons are assigned after the component is added. The checks below hold only if
        // Awake runs later than that, since SetUI reads both buttons there.
        auto* sample = go->AddComponent<SampleTest>();
        sample->prevButton = prev->AddComponent<Engine::Button>();
        sample->nextButton = next->AddComponent<Engine::Button>();
    });
    ASSERT_TRUE(Engine::SceneManager::LoadSceneNow("Elsewhere"));
    StepFrames(1);
    auto* sample = GameObject::Find("Chain")->GetComponent<SampleTest>();
    EXPECT_EQ(sample->curSceneIndex(), -1);
    EXPECT_FALSE(sample->prevButton->gameObject()->activeSelf());
    EXPECT_TRUE(sample->nextButton->gameObject()->activeSelf());
    // From index -1 the next button asks for -1 + 1 = 0, the first scene of the chain.
    sample->nextButton->onClick.Invoke();
    StepSeconds(2.5);
    EXPECT_EQ(Active(), "SampleScene1");
}

TEST_F(ScreenEffectSamplesTest, EveryTransitionLeadsOnAndIsStillChosenThere) {
    struct Case {
        const char* name;
        Kind kind;
        double arrivesWithin;  // seconds after the press
    } cases[] = {
        {"WhiteFade", Kind::Fade, 1.2},
        {"LoadingCharacter", Kind::LoadingSpine, 3},
        {"ProgressBar", Kind::LoadingProgress, 0.3},
        {"FlipBook", Kind::LoadingAnimation, 0.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Open("SampleScene1"));
        StepSeconds(0.5);
        Choose(c.kind);
        // The choice must reach both the shared value, which survives the scene change, and the
        // component's own copy, which OnMoveToScene uses.
        EXPECT_EQ(ScreenData::curScreenEffectType, c.kind);
        EXPECT_EQ(Sample()->curScreenEffectType(), c.kind);
        StepSeconds(1.1);
        Tap(Sample()->nextButton.Get());
        double waited = 0;
        // Steps frame by frame until the scene changes or the time is up. A limit of 0.3 gives 0.4
        // seconds with the margin, about 24 frames at 60 per second. The assertion after the loop
        // then reports a scene that did not come.
        while (Active() != "SampleScene2" && waited < c.arrivesWithin + 0.1) {
            StepFrames(1);
            waited += 1.0 / 60;
        }
        ASSERT_EQ(Active(), "SampleScene2");
        // Gives the new scene's component time to run Start, which copies the shared choice into
        // its list.
        StepFrames(2);
        EXPECT_EQ(Sample()->dropdown->value(), static_cast<int>(c.kind)) << "the choice is shown in the next scene";
        EXPECT_EQ(Sample()->curScreenEffectType(), c.kind);
        // Each overlay goes away by itself once the scene is there (three seconds for the loading ones).
        StepSeconds(4.5);
        EXPECT_FALSE(Blocked()) << "touches are free again";
        EXPECT_FALSE(ScreenEffectManager::Instance()->Extension->isSpinePlaying());
    }
}

TEST_F(ScreenEffectSamplesTest, TheLeftButtonClosesTheSpotlightAndTheRightOneOpensIt) {
    ASSERT_TRUE(Open("ModuleSample_FocusTest1"));
    HeadlessInput::SetMousePresent(true);
    // Counts exact matches in the whole log of the test, so the numbers add up from step to step
    // instead of starting again.
    auto count = [this](const char* line) {
        int n = 0;
        for (const auto& l : logs()) n += l.text == line;
        return n;
    };
    HeadlessInput::MousePress(Engine::Vector2(400, 300), 0);
    // Held over several frames on purpose: a spotlight already closing must not be told to close
    // once more.
    StepFrames(3);
    HeadlessInput::MouseRelease(Engine::Vector2(400, 300), 0);
    StepFrames(1);
    Focus* focus = ScreenEffectManager::Instance()->Focus();
    EXPECT_EQ(count("called FocusIn"), 1) << "once while it closes, though the button was held";
    StepSeconds(1.1);
    EXPECT_EQ(count("end"), 1);
    EXPECT_NEAR(focus->size(), 0, 1e-3) << "closed";
    const Engine::Vector4 at = focus->material()->GetVector("_MaskPosition");
    // The mask position is a fraction of the 1280 by 720 screen with y turned upside down: 400 /
    // 1280 = 0.3125 and 1 - 300 / 720 = 0.583.
    EXPECT_NEAR(at.x, 400.0 / 1280, 1e-3);
    EXPECT_NEAR(at.y, 1 - 300.0 / 720, 1e-3) << "on the pointer";

    // Button 1 is the right one; 0, used above, is the left.
    HeadlessInput::MousePress(Engine::Vector2(800, 200), 1);
    StepFrames(3);
    HeadlessInput::MouseRelease(Engine::Vector2(800, 200), 1);
    StepFrames(1);
    EXPECT_EQ(count("called FocusOut"), 1);
    StepSeconds(1.1);
    EXPECT_NEAR(focus->size(), Focus::OPEN_SCALE, 1e-3) << "open again";

    // Both ways stay open from now on; a held button closes it again each time it is done.
    HeadlessInput::MousePress(Engine::Vector2(600, 400), 0);
    StepSeconds(2.5);
    // The total includes the first closing, so holding the button for 2.5 seconds must start at
    // least two more.
    EXPECT_GE(count("called FocusIn"), 3);
    HeadlessInput::MouseRelease(Engine::Vector2(600, 400), 0);
}

TEST_F(ScreenEffectSamplesTest, TheWheelSizesTheSpotlightBetweenNothingAndThree) {
    ASSERT_TRUE(Open("ModuleSample_FocusTest2"));
    HeadlessInput::SetMousePresent(true);
    HeadlessInput::MouseMove(Engine::Vector2(320, 180));
    StepFrames(2);
    auto* sample = GameObject::Find("FocusTest2")->GetComponent<FocusTest2>();
    Focus* focus = ScreenEffectManager::Instance()->Focus();
    // The sample's own texture must have reached the spotlight.
    EXPECT_EQ(focus->texture2D(), sample->texture2D);
    // The rows build on each other and must stay in this order. From 0 the size goes to 1, then
    // 2.5; 30 notches would give 32.5 and stop at 3; one notch back gives 2, and 40 back would
    // give -38 and stop at 0.
    struct Case {
        const char* name;
        float notches;  // turned in one frame
        float size;     // afterwards
    } cases[] = {
        {"Up", 1, 1},  // a notch is 0.1 of the axis, times the wheel speed 10
        {"UpMore", 1.5f, 2.5f}, {"FarUp", 30, 3}, {"Down", -1, 2}, {"FarDown", -40, 0},
    };
    for (const Case& c : cases) {
        HeadlessInput::Wheel(c.notches);
        StepFrames(2);
        EXPECT_NEAR(sample->scroll(), c.size, 1e-4) << c.name;
        EXPECT_NEAR(focus->size(), c.size, 1e-4) << c.name;
    }
    const Engine::Vector4 at = focus->material()->GetVector("_MaskPosition");
    // The pointer at 320, 180 gives 320 / 1280 = 0.25 and 1 - 180 / 720 = 0.75.
    EXPECT_NEAR(at.x, 0.25, 1e-3) << "it follows the pointer";
    EXPECT_NEAR(at.y, 0.75, 1e-3);
}

}  // namespace
}  // namespace Tovix::Module::ScreenEffect
