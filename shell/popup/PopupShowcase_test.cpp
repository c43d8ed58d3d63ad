/*
 * Checks the popup templates in three ways: by opening one popup of each type, by scanning the
 * asset files for faults, and by playing the whole sample scene with the back key. Logged errors
 * count as failures, and their text is put in the failure message.
 */
#include "shell/popup/PopupShowcase.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/assets/AssetChecker.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/headless/HeadlessInput.h"
#include "shell/popup/PopupTest.h"

namespace Tovix::Module::Popup::Testing {
namespace {

class PopupShowcaseTest : public PopupTest {
protected:
    std::string Errors() const {
        std::string all;
        for (const auto& line : logs())
            if (line.type == Engine::ELogType::Error) all += line.text + "\n";
        return all;
    }
};

TEST_F(PopupShowcaseTest, EveryTemplateMakesItsPopupWithoutFaults) {
    // Relies on the enum values running from 0 to Length without gaps, so a type added before
    // Length is tested without a change here.
    for (int type = 0; type < static_cast<int>(EType::Length); ++type) {
        PopupBase* popup = Manager()->CreatePopup(static_cast<EType>(type));
        ASSERT_NE(popup, nullptr) << type;
        EXPECT_NE(popup->exitButton.Get(), nullptr) << popup->gameObject()->name();
    }
    StepFrames(2);
    // Nothing was closed in the loop, so the count must equal the number of types; popups hidden
    // by later ones count too.
    EXPECT_EQ(Manager()->ActiveCount(), static_cast<int>(EType::Length));
    EXPECT_EQ(CountLogged(Engine::ELogType::Error), 0) << Errors();
}

TEST_F(PopupShowcaseTest, TemplatesAndSampleSceneReadWithoutFaults) {
    const Engine::AssetCheckReport report = Engine::CheckAssets(HOSPITAL_ASSETS_DIR);
    // Without a lower bound, a wrong folder with no templates in it would pass as free of faults.
    EXPECT_GE(report.prefabs, 12);
    // Faults name their file first: the popup templates and the sample scene are ours.
    const char* ours[] = {"PopupResources/", "Scenes/ModuleSample_PopupTour"};
    // Only faults that begin with one of the prefixes are kept, since rfind(file, 0) can match at
    // position 0 alone.
    std::string faults;
    for (const std::string& fault : report.faults)
        for (const char* file : ours)
            if (fault.rfind(file, 0) == 0) {
                faults += fault + "\n";
                break;
            }
    EXPECT_TRUE(faults.empty()) << faults;
}

TEST_F(PopupShowcaseTest, SampleSceneWalksThroughEveryPopupWithTheBackKey) {
    ASSERT_TRUE(Engine::SceneManager::LoadSceneNow("ModuleSample_PopupTour")) << Errors();
    StepFrames(2);
    auto* showcase = Engine::GameObject::Find("Showcase")->GetComponent<PopupShowcase>();
    ASSERT_NE(showcase, nullptr);
    int previous = 0;
    for (int step = 0; step < PopupShowcase::STEP_COUNT; ++step) {
        EXPECT_EQ(showcase->step(), step);
        ASSERT_EQ(Manager()->ActiveCount(), 1) << "step " << step;
        // IDs are compared because a new popup could be given the same address as the one just
        // destroyed.
        EXPECT_NE(Manager()->Top()->GetInstanceID(), previous) << "step " << step;
        EXPECT_TRUE(Manager()->Top()->gameObject()->activeInHierarchy());
        previous = Manager()->Top()->GetInstanceID();
        // The popup must finish scaling in and the press guard run out before the key is pressed.
        Settle();
        Engine::Headless::HeadlessInput::KeyPress(Engine::EKeyCode::Escape);
        // Leaves frames for the key to close the popup and for the delayed call to open the next
        // one.
        StepFrames(3);
    }
    // The 13th key press asks for step 13, which wraps to 0.
    EXPECT_EQ(showcase->step(), 0) << "the tour starts again";
    EXPECT_EQ(CountLogged(Engine::ELogType::Error), 0) << Errors();
}

}  // namespace
}  // namespace Tovix::Module::Popup::Testing
