/*
 * Checks canvas groups and button tinting from the outside, by stepping frames and looking at the
 * overlay draw list, click counts and renderer colours. The fixture nests a picture in two plain
 * rectangles under one canvas, and each test adds the groups or button it needs. The alpha cases
 * run through one parameterised test; the others send scripted mouse input.
 */
#include "engine/ui/CanvasGroup.h"

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/OverlayDrawList.h"
#include "engine/ui/UITestSupport.h"

namespace Engine {
namespace {

using namespace Testing;
using Headless::HeadlessInput;

class CanvasGroupTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        MakeEventSystem();
        Canvas* canvas = MakeCanvas("canvas");
        outer = MakeRect("outer", canvas->transform(), {0, 0}, {400, 400});
        inner = MakeRect("inner", outer->transform(), {0, 0}, {300, 300});
        picture = MakeImage("picture", inner->transform(), {0, 0}, {200, 200});
        // An alpha below 1 shows that group alpha multiplies the picture's own rather than
        // replacing it.
        picture->color = Color(1, 1, 1, 0.8f);
    }
    // The alpha the drawn picture ends up with.
    float DrawnAlpha() {
        StepFrames(1);
        const DrawList& list = OverlayDrawList::Current();
        // EmitBatch skips a fully faded graphic, so an empty list is the expected result for alpha
        // 0, not an error.
        if (list.vertices.empty()) return 0.0f;
        return static_cast<float>(list.vertices.front().color.a) / 255.0f;
    }
    GameObject* outer = nullptr;
    GameObject* inner = nullptr;
    Image* picture = nullptr;
};

// `drawn` is the product of the alphas that apply. Two groups at 0.5 give 0.8 * 0.5 * 0.5 = 0.2;
// when the inner one ignores its parents, 0.8 * 0.5 = 0.4.
struct AlphaCase {
    const char* name;
    float outerAlpha, innerAlpha;
    bool innerIgnoresParents;
    float drawn;  // the picture's own 0.8 included
    friend void PrintTo(const AlphaCase& c, std::ostream* os) { *os << c.name; }
};

const AlphaCase ALPHAS[] = {
    {"no fade", 1, 1, false, 0.8f},
    {"one group", 0.5f, 1, false, 0.4f},
    {"nested groups multiply", 0.5f, 0.5f, false, 0.2f},
    {"a group ignoring the ones above", 0.5f, 0.5f, true, 0.4f},
    {"a fully faded group hides", 0, 1, false, 0.0f},
};

class GroupAlphas : public CanvasGroupTest, public ::testing::WithParamInterface<AlphaCase> {};

TEST_P(GroupAlphas, MultiplyIntoWhatIsDrawn) {
    const AlphaCase& c = GetParam();
    outer->AddComponent<CanvasGroup>()->alpha = c.outerAlpha;
    auto* g = inner->AddComponent<CanvasGroup>();
    g->alpha = c.innerAlpha;
    g->ignoreParentGroups = c.innerIgnoresParents;
    // Vertex colours hold alpha in steps of 1/255, so the result may be off by one step.
    EXPECT_NEAR(DrawnAlpha(), c.drawn, 1.0f / 255.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, GroupAlphas, ::testing::ValuesIn(ALPHAS));

TEST_F(CanvasGroupTest, ANonInteractableGroupSwitchesItsButtonsOff) {
    auto* button = picture->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener(Action<>::Unowned([&clicks] { ++clicks; }));
    auto* group = outer->AddComponent<CanvasGroup>();
    group->interactable = false;
    StepFrames(1);
    EXPECT_FALSE(button->IsInteractable());
    EXPECT_EQ(button->currentSelectionState(), ESelectionState::Disabled);
    HeadlessInput::MousePress(Script(Vector2(640, 360)));
    HeadlessInput::MouseRelease(Script(Vector2(640, 360)));
    StepFrames(2);
    EXPECT_EQ(clicks, 0);
    // The group still has `blocksRaycasts` set, so the picture takes the pointer although its
    // button is disabled.
    EXPECT_TRUE(EventSystem::IsPointerOverUI()) << "it still catches the pointer";
    group->interactable = true;
    // The same press and release as before now count, which shows that the flag alone held the
    // click back.
    HeadlessInput::MousePress(Script(Vector2(640, 360)));
    HeadlessInput::MouseRelease(Script(Vector2(640, 360)));
    StepFrames(2);
    EXPECT_EQ(clicks, 1);
}

TEST_F(CanvasGroupTest, AButtonTintsItsPictureByState) {
    auto* button = picture->gameObject()->AddComponent<Button>();
    button->colors.pressedColor = Color(0.5f, 0.5f, 0.5f, 1);
    button->colors.fadeDuration = 0.1f;
    StepFrames(1);
    EXPECT_EQ(picture->canvasRendererColor(), button->colors.normalColor);
    HeadlessInput::MousePress(Script(Vector2(640, 360)));
    StepFrames(1);
    StepFrames(6);  // the tint fades in over a tenth of a second
    EXPECT_EQ(picture->canvasRendererColor(), Color(0.5f, 0.5f, 0.5f, 1));
    // The state tint lives in the renderer colour, which is multiplied in when drawing, so the
    // serialised colour need not change.
    EXPECT_EQ(picture->color, Color(1, 1, 1, 0.8f)) << "the picture's own colour is left alone";
}

}  // namespace
}  // namespace Engine
