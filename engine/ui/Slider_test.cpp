/*
 * Plays presses, drags and releases on a slider in a headless UI and checks the events it raises,
 * its value and the placement of its fill and handle. The fixture builds the hierarchy and appends
 * each raised value to `values`. The parameterised cases compare that list with the expected one,
 * while the other tests set the value from code and look at the visuals or the range.
 */
#include "engine/ui/Slider.h"

#include <gtest/gtest.h>

#include "engine/ui/UITestSupport.h"

namespace Engine {
namespace {

using namespace Testing;
using Headless::HeadlessInput;

// A 400-wide slider at the screen's centre: its track runs from x 440 to 840.
class SliderTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        MakeEventSystem();
        Canvas* canvas = MakeCanvas("canvas");
        Image* back = MakeImage("slider", canvas->transform(), {0, 0}, {400, 40});
        GameObject* fillArea = MakeRect("Fill Area", back->transform(), {0, 0}, {0, 0});
        static_cast<RectTransform*>(fillArea->transform())->ResetToFillParent();
        fill = MakeImage("Fill", fillArea->transform(), {0, 0}, {0, 0})->rectTransform();
        fill->ResetToFillParent();
        // With the fill out of raycasts, a press over it lands on the slider's own image behind.
        fill->GetComponent<Image>()->raycastTarget = false;
        GameObject* handleArea = MakeRect("Handle Slide Area", back->transform(), {0, 0}, {0, 0});
        static_cast<RectTransform*>(handleArea->transform())->ResetToFillParent();
        handle = MakeImage("Handle", handleArea->transform(), {0, 0}, {20, 0})->rectTransform();
        // Both x anchors coincide, so the handle keeps its width of 20 wherever the value moves
        // them; the y anchors span the area's height.
        handle->SetAnchorMin(Vector2(0, 0));
        handle->SetAnchorMax(Vector2(0, 1));
        slider = back->gameObject()->AddComponent<Slider>();
        slider->fillRect = fill;
        slider->handleRect = handle;
        slider->onValueChanged.AddListener(Action<float>::Unowned([this](float v) { values.push_back(v); }));
        StepFrames(1);
    }
    Slider* slider = nullptr;
    RectTransform* fill = nullptr;
    RectTransform* handle = nullptr;
    std::vector<float> values;
};

struct DragCase {
    const char* name;
    ESliderDirection direction;
    float min, max;
    bool wholeNumbers;
    float start;  // value before the press
    float pressX;
    // Empty means a press and a release in the same place.
    std::vector<float> dragXs;
    // In order; a move that leaves the value unchanged adds none.
    std::vector<float> events;
    friend void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }
};

// At 540 the pointer is 100 of 400 along the track, which is 0.25, or 0.75 from the right. In
// whole numbers 555 gives 2.875, rounded to 3, and 602 gives 4.05, which is still 4 and raises
// nothing after 600. A handle at 0.5 is centred on 640, so a press at 645 holds it 5 to the right
// of its centre, and 745 puts the centre at 740, or 0.75.
const DragCase DRAGS[] = {
    {"a press sets the value under the pointer", ESliderDirection::LeftToRight, 0, 1, false, 0, 540, {}, {0.25f}},
    {"dragging follows the pointer",
     ESliderDirection::LeftToRight,
     0,
     1,
     false,
     0,
     540,
     {640, 740},
     {0.25f, 0.5f, 0.75f}},
    {"right to left runs the other way", ESliderDirection::RightToLeft, 0, 1, false, 0, 540, {}, {0.75f}},
    {"whole numbers snap", ESliderDirection::LeftToRight, 0, 10, true, 0, 555, {600, 602}, {3, 4}},
    {"past the end stops at the end", ESliderDirection::LeftToRight, 0, 1, false, 0, 540, {1000, 1100}, {0.25f, 1}},
    {"grabbing the handle keeps where it was taken",
     ESliderDirection::LeftToRight,
     0,
     1,
     false,
     0.5f,
     645,
     {745},
     {0.75f}},
};

class SliderDrags : public SliderTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(SliderDrags, ChangeTheValueAndSayWhatItBecame) {
    const DragCase& c = GetParam();
    slider->direction = c.direction;
    slider->minValue = c.min;
    slider->maxValue = c.max;
    slider->wholeNumbers = c.wholeNumbers;
    slider->SetValue(c.start);
    StepFrames(1);
    // A case without drags releases where it pressed.
    float last = c.pressX;
    HeadlessInput::MousePress(Script(Vector2(c.pressX, 360)));
    for (float x : c.dragXs) HeadlessInput::MouseMove(Script(Vector2(last = x, 360)));
    HeadlessInput::MouseRelease(Script(Vector2(last, 360)));
    // Press, moves and release make dragXs.size() + 2 scripted steps.
    StepFrames(static_cast<int>(c.dragXs.size()) + 2);
    // A length mismatch ends the test here, since the loop below indexes both lists.
    ASSERT_EQ(values.size(), c.events.size());
    for (size_t i = 0; i < values.size(); ++i) EXPECT_NEAR(values[i], c.events[i], 1e-4) << "event " << i;
    EXPECT_NEAR(slider->value(), c.events.back(), 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Cases, SliderDrags, ::testing::ValuesIn(DRAGS));

TEST_F(SliderTest, FillAndHandleShowTheValue) {
    slider->SetValue(0.3f);
    EXPECT_NEAR(fill->anchorMax().x, 0.3f, 1e-5);
    EXPECT_NEAR(handle->anchorMin().x, 0.3f, 1e-5);
    EXPECT_NEAR(handle->position().x, 440 + 0.3f * 400, 1e-3);
    slider->direction = ESliderDirection::RightToLeft;
    slider->SetValue(0.25f);
    // Reversed, the fill grows from the right edge, so its left side is at 1 - 0.25.
    EXPECT_NEAR(fill->anchorMin().x, 0.75f, 1e-5);
    EXPECT_NEAR(fill->anchorMax().x, 1.0f, 1e-5);
}

TEST_F(SliderTest, AFilledImageAsTheFillShowsTheValueAsItsFillAmount) {
    Image* image = fill->GetComponent<Image>();
    image->type = EImageType::Filled;
    image->fillMethod = EFillMethod::Horizontal;
    slider->SetValue(0.4f);
    EXPECT_NEAR(image->fillAmount(), 0.4f, 1e-5);
}

TEST_F(SliderTest, TheValueStaysWithinTheRange) {
    slider->minValue = 2;
    slider->maxValue = 4;
    slider->SetValue(9);
    EXPECT_EQ(slider->value(), 4.0f);
    // Halfway between 2 and 4.
    slider->SetNormalizedValue(0.5f);
    EXPECT_EQ(slider->value(), 3.0f);
    EXPECT_TRUE(values.empty());
}

}  // namespace
}  // namespace Engine
