/*
 * Builds a three-option drop-down on a headless screen and checks its caption, value, open state
 * and change event. The tests drive it in two ways, by direct calls such as SetValue and by
 * simulated clicks at fixed screen points. SetUp wires the template, caption and item label before
 * adding the options, and a listener stores each reported value in picked. The click points depend
 * on the sizes chosen in SetUp, so the two must change together.
 */
#include "engine/ui/Dropdown.h"

#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "engine/ui/UITestSupport.h"

namespace Engine {
namespace {

using namespace Testing;
using Headless::HeadlessInput;

// A 300 x 40 drop-down at the screen's centre whose template opens a 300 x 150 list below it,
// with 30-high items.
class DropdownTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        MakeEventSystem();
        Canvas* canvas = MakeCanvas("canvas");
        Image* box = MakeImage("dropdown", canvas->transform(), {0, 0}, {300, 40});
        dropdown = box->gameObject()->AddComponent<Dropdown>();
        caption = MakeRect("Label", box->transform(), {0, 0}, {0, 0})->AddComponent<Text>();
        caption->rectTransform()->ResetToFillParent();
        caption->raycastTarget = false;
        auto* tpl = static_cast<RectTransform*>(MakeRect("Template", box->transform(), {0, 2}, {0, 150})->transform());
        // Both anchors lie on the box's bottom edge, from its left to its right side, so a width
        // delta of 0 gives the list the box's own width. The pivot at the top makes the 150 height
        // hang downwards.
        tpl->SetAnchorMin(Vector2(0, 0));
        tpl->SetAnchorMax(Vector2(1, 0));
        tpl->SetPivot(Vector2(0.5f, 1));
        tpl->SetAnchoredPosition(Vector2(0, 2));
        tpl->gameObject()->AddComponent<Image>();
        GameObject* item = MakeRect("Item", tpl, {0, 0}, {300, 30});
        Text* itemLabel = MakeRect("Item Label", item->transform(), {0, 0}, {300, 30})->AddComponent<Text>();
        itemLabel->fontSize = 18;
        dropdown->listTemplate = tpl;
        dropdown->captionText = caption;
        dropdown->itemText = itemLabel;
        dropdown->onValueChanged.AddListener(Action<int>::Unowned([this](int v) { picked.push_back(v); }));
        dropdown->AddOptions(std::vector<std::string>{"가", "나", "다"});
        StepFrames(1);
    }
    // Press and release are both fed in before any frame is stepped, so tests can check the result
    // as soon as this returns.
    static void Click(Vector2 at) {
        HeadlessInput::MousePress(Script(at));
        HeadlessInput::MouseRelease(Script(at));
        Headless::HeadlessPlatform::Step(2);
    }
    // Items sit below the box (whose bottom is y 340), top down.
    static Vector2 Item(int i) { return Vector2(640, 338 - 15 - 30.0f * static_cast<float>(i)); }

    Dropdown* dropdown = nullptr;
    Text* caption = nullptr;
    // Holds only what the event reported, so an empty vector proves that no event fired.
    std::vector<int> picked;
};

TEST_F(DropdownTest, TheCaptionShowsTheChosenOption) {
    EXPECT_EQ(caption->text, "가");
    dropdown->SetValue(2);
    EXPECT_EQ(caption->text, "다");
    // With three options the last index is 2, so 7 ends up as 2.
    dropdown->SetValue(7);
    EXPECT_EQ(dropdown->value(), 2) << "kept within the options";
    EXPECT_TRUE(picked.empty()) << "chosen by code: no event";
}

TEST_F(DropdownTest, OptionsChangedDirectlyShowAfterARefresh) {
    // The value stays 0, but index 0 now means the inserted option. The caption keeps its old text
    // until the refresh reads the list again.
    dropdown->options.insert(dropdown->options.begin(), DropdownOption{"처음", nullptr});
    EXPECT_EQ(caption->text, "가");
    dropdown->RefreshShownValue();
    EXPECT_EQ(caption->text, "처음");
    dropdown->ClearOptions();
    EXPECT_EQ(caption->text, "");
    EXPECT_EQ(dropdown->value(), 0);
}

TEST_F(DropdownTest, PickingAnItemChoosesItAndClosesTheList) {
    Click(Vector2(640, 360));
    ASSERT_TRUE(dropdown->isExpanded());
    EXPECT_FALSE(dropdown->listTemplate->gameObject()->activeSelf()) << "the template itself stays hidden";
    Click(Item(2));
    EXPECT_FALSE(dropdown->isExpanded());
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_EQ(caption->text, "다");
    EXPECT_EQ(picked, std::vector<int>{2});
    Click(Vector2(640, 360));
    Click(Item(2));
    EXPECT_EQ(picked, std::vector<int>{2}) << "the same choice again changes nothing";
}

TEST_F(DropdownTest, APressOutsideTheListClosesIt) {
    Click(Vector2(640, 360));
    ASSERT_TRUE(dropdown->isExpanded());
    // The box spans x 490 to 790, so x 100 misses both it and the list, which has the same width.
    Click(Vector2(100, 650));
    EXPECT_FALSE(dropdown->isExpanded());
    EXPECT_TRUE(picked.empty());
}

}  // namespace
}  // namespace Engine
