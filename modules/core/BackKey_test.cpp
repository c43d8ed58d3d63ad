/*
 * Checks which button a back key release completes as popups open, close and change order. Each
 * popup writes to the journal when it closes, and Drain empties that journal, so an expectation
 * covers just what happened since the previous one. The cases go through real frames because
 * BackKey acts in its Update.
 */
#include "modules/core/BackKey.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/headless/HeadlessInput.h"
#include "engine/testing/Recorder.h"
#include "modules/core/ButtonTest.h"
#include "modules/core/CustomUIButton.h"

namespace Tovix::Module::Core {
namespace {

using Engine::GameObject;
using Engine::Headless::HeadlessInput;
using Engine::Testing::Journal;
using Testing::ButtonTest;
using Testing::InjectedClickClip;

class BackKeyTest : public ButtonTest {
protected:
    // A popup whose exit button carries a back key and closes the popup when completed.
    CustomUIButton* OpenPopup(const std::string& name) {
        GameObject* popup = Engine::CreateUIObject(name, canvas->transform());
        CustomUIButton* exit = MakeButton(name + "/exit", {0, 0}, popup->transform());
        // The back key looks for its button when it is enabled, so the button has to be on the
        // object first.
        exit->gameObject()->AddComponent<BackKey>();
        exit->onComplete.AddListener(Engine::Action<>(exit, [name, popup] {
            Journal().push_back(name + " closed");
            // The exit button is a child of the popup and goes with it, which takes its entry off
            // the list.
            Engine::Destroy(popup);
        }));
        return exit;
    }
    void Back() {
        HeadlessInput::Back();
        // BackKey waits for the release, so the frames must run before the journal is read.
        StepFrames(2);
    }
};

TEST_F(BackKeyTest, TheLastOpenedPopupClosesFirstThenTheOneBeneath) {
    OpenPopup("first");
    OpenPopup("middle");
    OpenPopup("last");
    StepFrames(1);
    Back();
    EXPECT_EQ(Drain(), (std::vector<std::string>{"last closed"}));
    Back();
    EXPECT_EQ(Drain(), (std::vector<std::string>{"middle closed"}));
    Back();
    EXPECT_EQ(Drain(), (std::vector<std::string>{"first closed"}));
    EXPECT_TRUE(BackKey::backKeys().empty());
    // With the list empty, one more key finds no button and must do nothing.
    Back();
    EXPECT_TRUE(Drain().empty());
}

TEST_F(BackKeyTest, OneKeyCompletesOneButtonWhateverOrderTheStepsRunIn) {
    // "early" is made first, so its step runs first each frame; re-enabling it puts it last in the
    // list. Closing it hands the key to "late", whose step still comes in this frame.
    CustomUIButton* early = OpenPopup("early");
    OpenPopup("late");
    // The list goes from early, late to late alone, and then to late, early.
    early->gameObject()->SetActive(false);
    early->gameObject()->SetActive(true);
    StepFrames(1);
    Back();
    // Without the shared frame number, late would find itself last in this same frame and close as
    // well.
    EXPECT_EQ(Drain(), (std::vector<std::string>{"early closed"}));
    Back();
    EXPECT_EQ(Drain(), (std::vector<std::string>{"late closed"}));
}

TEST_F(BackKeyTest, AKeyDownAloneDoesNothingTheReleaseCompletes) {
    OpenPopup("only");
    StepFrames(1);
    HeadlessInput::KeyDown(Engine::EKeyCode::Escape);
    StepFrames(3);
    EXPECT_TRUE(Drain().empty());
    HeadlessInput::KeyUp(Engine::EKeyCode::Escape);
    StepFrames(1);
    EXPECT_EQ(Drain(), (std::vector<std::string>{"only closed"}));
}

// The stray key finds no button, so it adds no entry, and its Update returns before it marks the
// frame as handled. The popup can therefore still answer.
TEST_F(BackKeyTest, ABackKeyWithoutAButtonNeitherCompletesNorTakesTheKeyAway) {
    OpenPopup("popup");
    GameObject* stray = Engine::CreateUIObject("stray", canvas->transform());
    stray->AddComponent<BackKey>();
    StepFrames(1);
    EXPECT_EQ(BackKey::backKeys().size(), 1u);
    Back();
    EXPECT_EQ(Drain(), (std::vector<std::string>{"popup closed"}));
}

TEST_F(BackKeyTest, TheKeyCompletesDirectlyButHonoursOnce) {
    CustomUIButton* b = MakeButton("exit");
    b->gameObject()->AddComponent<BackKey>();
    Listen(b);
    b->once = true;
    // This stops the pointer handlers but not OnComplete, which the back key calls directly.
    b->Interactouble = false;
    // With a clip available, a missing sound object shows that the press path was not taken, not
    // that there was nothing to play.
    InjectedClickClip() = Engine::AudioClip::Generated("DefaultButton", 0.2);
    StepFrames(1);
    Back();
    EXPECT_EQ(Drain(), (std::vector<std::string>{"exit.complete"})) << "no press, release, sound or guard";
    EXPECT_EQ(GameObject::Find(CustomUIButton::CLICK_SOUND_OBJECT_NAME), nullptr);
    Back();
    EXPECT_TRUE(Drain().empty()) << "once";
}

TEST_F(BackKeyTest, DisablingTheBackKeyHandsTheKeyOn) {
    OpenPopup("below");
    CustomUIButton* above = OpenPopup("above");
    StepFrames(1);
    // The upper popup stays open; just its entry leaves the list, which makes the lower button the
    // last.
    above->GetComponent<BackKey>()->SetEnabled(false);
    Back();
    EXPECT_EQ(Drain(), (std::vector<std::string>{"below closed"}));
}

}  // namespace
}  // namespace Tovix::Module::Core
