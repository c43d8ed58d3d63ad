// The scene selector as a developer uses it: the buttons it lays out, the doctor and patient each
// one chooses, and a cure started by a press.

#include "devtools/scene_selector/TestScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devtools/testing/DevtoolsTest.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "stage/common/Common.h"
#include "stage/framework/SceneController.h"

namespace {

using Engine::GameObject;
using Engine::Transform;

constexpr const char* NOT_BUILT = "\n(not built yet)";

// Stands in for a cure scene that is not in the game yet: it shows the doctor and the patient
// that Common holds when it starts, as a cure's opening does.
class ChoiceProbe : public Engine::Behaviour {
public:
    void Start() override {
        const std::string pair[2][2] = {{"pemo", "rask"}, {"bell", "rou"}};
        GameObject::Create("Doctor_" + pair[0][Common::docIndex]);
        GameObject::Create("Patient_" + pair[1][Common::patiIndex]);
    }
};

class TestSceneTest : public DevtoolsTesting::DevtoolsTest {
protected:
    void SetUp() override {
        DevtoolsTest::SetUp();
        Engine::TypeRegistry::Instance().Register<ChoiceProbe>("ChoiceProbe").Base<Engine::Behaviour>();
    }
    static Transform* List() { return GameObject::Find("Canvas/List/Viewport/Content")->transform(); }
    static std::string Label(int i) {
        return List()->GetChild(i)->GetChild(0)->gameObject()->GetComponent<Engine::Text>()->text;
    }
    static Engine::Button* ButtonAt(int i) { return List()->GetChild(i)->gameObject()->GetComponent<Engine::Button>(); }
    static int Find(const std::string& label) {
        for (int i = 0; i < List()->childCount(); ++i)
            if (Label(i) == label) return i;
        return -1;
    }
    static std::string ActiveScene() { return Engine::SceneManager::GetActiveScene()->name(); }
};

TEST_F(TestSceneTest, ListsEveryCureForEachDoctorAndPatientThenThePlainScenes) {
    ASSERT_TRUE(Open("TestScene"));
    auto* selector = GameObject::Find("TestScene")->GetComponent<TestScene>();
    ASSERT_EQ(selector->sceneNames.size(), 19u);
    // (19 - 2) x 4 + 2 buttons before the further scenes.
    ASSERT_EQ(List()->childCount(), 70 + static_cast<int>(selector->sceneNames2.size()));
    EXPECT_EQ(selector->count, 70);

    struct Case {
        int index;
        std::string label;
    } cases[] = {
        {0, "204.Love\npemo,black"},
        {1, "204.Love\npemo,bob"},
        {2, "204.Love\nrask,black"},
        {3, "204.Love\nrask,bob"},
        {4, "203.Fire\npemo,jackson"},
        {12, "114.Health\npemo,bob"},
        {24, "111.HoneyBee\npemo,bell"},
        {63, "102.Stomachache\nrask,tom"},
        {64, "101.Cold\npemo,bell"},
        {67, "101.Cold\nrask,rou"},
        {68, "05.Lobby"},
        {69, "201.Run"},
    };
    for (const Case& c : cases) {
        // A scene the game does not have yet says so and cannot be pressed.
        const bool built = Engine::SceneManager::HasScene(c.label.substr(0, c.label.find('\n')));
        EXPECT_EQ(Label(c.index), built ? c.label : c.label + NOT_BUILT) << c.index;
        EXPECT_EQ(ButtonAt(c.index)->interactable(), built) << c.index;
    }
    for (size_t i = 0; i < selector->sceneNames2.size(); ++i) {
        const std::string& name = selector->sceneNames2[i];
        const bool built = Engine::SceneManager::HasScene(name);
        EXPECT_EQ(Label(70 + static_cast<int>(i)), built ? name : name + NOT_BUILT);
        EXPECT_EQ(ButtonAt(70 + static_cast<int>(i))->interactable(), built) << name;
    }
    EXPECT_TRUE(ButtonAt(70)->interactable()) << "0.Logo is in the game";

    // One colour a scene: a channel at 1, one at 0.72, the third between them.
    for (int scene = 0; scene < 17; ++scene) {
        const Engine::Color first = List()->GetChild(scene * 4)->gameObject()->GetComponent<Engine::Image>()->color;
        for (int b = 1; b < 4; ++b)
            EXPECT_EQ(List()->GetChild(scene * 4 + b)->gameObject()->GetComponent<Engine::Image>()->color, first);
        float channels[3] = {first.r, first.g, first.b};
        std::sort(channels, channels + 3);
        EXPECT_FLOAT_EQ(channels[0], 0.72f);
        EXPECT_LE(channels[1], 1.0f);
        EXPECT_FLOAT_EQ(channels[2], 1.0f);
    }
    // The cure buttons show who they bring: the doctor's and the patient's looks.
    const Transform* coldRask = List()->GetChild(66);
    EXPECT_TRUE(coldRask->GetChild(1)->gameObject()->activeSelf());
    EXPECT_NE(coldRask->GetChild(2)->gameObject()->GetComponent<Engine::Image>()->sprite, nullptr);
    EXPECT_FALSE(List()->GetChild(68)->GetChild(1)->gameObject()->activeSelf()) << "plain buttons show nobody";
}

TEST_F(TestSceneTest, APressSetsTheDoctorAndPatientAndMovesThroughTheSceneHistory) {
    struct Case {
        const char* name;
        std::string scene, doctor, patient;
        int docIndex, patiIndex;  // afterwards, from 1 and 1 before
    } cases[] = {
        {"BoneRaskJackjack", "104.Bone", "rask", "jackjack", 1, 1},
        {"LovePemoBlack", "204.Love", "pemo", "black", 0, 0},
        {"ColdRaskRou", "101.Cold", "rask", "rou", 1, 1},
        {"FireRaskJackson", "203.Fire", "rask", "jackson", 1, 0},
        {"PatientNotOfTheScene", "106.Nose", "pemo", "bell", 0, 0},
        // A plain button keeps the choice made before (a run game reached from it never reads -1).
        {"PlainLobby", "05.Lobby", "", "", 1, 1},
        {"PlainRun", "201.Run", "", "", 1, 1},
        {"PlainNoNumber", "Lab.Plain", "", "", 1, 1},
        {"NoDot", "Elsewhere", "", "", 1, 1},
        {"UnknownDoctor", "104.Bone", "dora", "rou", 1, 1},
        {"RowOutsideTheTable", "150.Lab", "pemo", "rou", 0, 0},
        {"NotANumber", "Lab.One", "rask", "tom", 1, 0},
    };
    for (const Case& c : cases) {
        // A scene of that name made here wins over any file, so the cures can land without this test.
        Engine::SceneManager::RegisterScene(c.scene, [] {});
        ASSERT_TRUE(Open("TestScene"));
        SceneController::Instance()->stack.clear();
        Common::docIndex = 1;
        Common::patiIndex = 1;
        GameObject::Find("TestScene")->GetComponent<TestScene>()->MoveScene(c.scene, {c.doctor, c.patient});
        StepFrames(1);
        EXPECT_EQ(Common::docIndex, c.docIndex) << c.name;
        EXPECT_EQ(Common::patiIndex, c.patiIndex) << c.name;
        EXPECT_EQ(ActiveScene(), c.scene) << c.name;
        EXPECT_EQ(SceneController::Instance()->stack, std::vector<std::string>{"TestScene"}) << c.name;
    }
}

// A small scene in the cold cure's place (scenes made by code come before the game's files) shows
// the choice it gets.
TEST_F(TestSceneTest, AScriptedPressStartsTheColdCureWithRaskAndBell) {
    Engine::SceneManager::RegisterScene("101.Cold", [] { GameObject::Create("Cure")->AddComponent<ChoiceProbe>(); });
    Common::docIndex = 0;
    Common::patiIndex = 1;
    ASSERT_TRUE(Open("TestScene"));
    const int index = Find("101.Cold\nrask,bell");
    ASSERT_EQ(index, 66) << "the cure has come alive";
    auto* button = ButtonAt(index);
    ASSERT_TRUE(button->interactable());

    // Below the fold: the developer drags the list up until the button shows, then presses it.
    const auto* viewport = GameObject::Find("Canvas/List/Viewport")->GetComponent<Engine::RectTransform>();
    const float bottom = ScreenPoint(viewport).y - viewport->rect().height / 2;
    for (int drags = 0; drags < 6 && ScreenPoint(button).y < bottom + 60; ++drags)
        Drag(Engine::Vector2(640, 200), Engine::Vector2(640, 560));
    ASSERT_GT(ScreenPoint(button).y, bottom + 60) << "the button came into view";
    StepSeconds(0.2);
    Tap(button);
    StepFrames(2);

    EXPECT_EQ(ActiveScene(), "101.Cold");
    EXPECT_EQ(Common::docIndex, 1);
    EXPECT_EQ(Common::patiIndex, 0);
    EXPECT_NE(GameObject::Find("Doctor_rask"), nullptr) << "the cure shows the chosen doctor";
    EXPECT_NE(GameObject::Find("Patient_bell"), nullptr) << "and the chosen patient";
    EXPECT_EQ(SceneController::Instance()->stack, std::vector<std::string>{"TestScene"});
}

TEST_F(TestSceneTest, AButtonOfASceneTheGameLacksTakesNoPress) {
    ASSERT_TRUE(Engine::SceneManager::LoadSceneNow("TestScene"));
    GameObject::Find("TestScene")->GetComponent<TestScene>()->sceneNames2.push_back("99.Nowhere");
    StepFrames(2);
    SceneController::Instance()->stack.clear();
    const int index = Find(std::string("99.Nowhere") + NOT_BUILT);
    ASSERT_EQ(index, List()->childCount() - 1);
    EXPECT_FALSE(ButtonAt(index)->interactable());
    // In view at the bottom of the list.
    for (int drags = 0; drags < 8; ++drags) Drag(Engine::Vector2(640, 200), Engine::Vector2(640, 600));
    StepSeconds(0.2);
    Tap(ButtonAt(index));
    StepFrames(2);
    EXPECT_EQ(ActiveScene(), "TestScene");
    EXPECT_TRUE(SceneController::Instance()->stack.empty());
}

}  // namespace
