/*
 * Runs one popup template through the whole path: compile the JSON, instantiate it under a canvas,
 * step a frame, then compare rectangles and references. A second test copies the live popup to
 * cover the transform copier and the reference codec's copy function, which the file route does
 * not use. A third makes sure a bad key stops compilation. The expected numbers assume a screen of
 * 1280 by 720 with the origin at the bottom left.
 */
#include "engine/ui/UISceneFiles.h"

#include <gtest/gtest.h>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/SceneFiles.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITestSupport.h"

namespace Engine {
namespace {

using namespace Testing;
using Headless::HeadlessInput;

// A popup as the game's template files hold one: a dim over the whole canvas, a title pinned to
// the top, a button whose click closes a list, and a scroll view whose content is a child.
const char* POPUP = R"({"root": {
  "name": "Popup",
  "rect": {"fill": true},
  "components": [{"type": "Image", "fields": {"color": [0, 0, 0, 0.5]}}],
  "children": [
    {"name": "Title",
     "rect": {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1], "anchoredPosition": [0, -20],
              "sizeDelta": [300, 60]},
     "components": [{"type": "Text", "fields": {"text": "안녕", "fontSize": 30, "alignment": "MiddleCenter",
                                                "raycastTarget": false}}]},
    {"name": "Ok",
     "rect": {"anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0], "offsetMin": [-120, 10],
              "offsetMax": [-10, 50]},
     "components": [{"type": "Image"},
                    {"type": "Button", "fields": {"targetGraphic": {"ref": "Popup/Ok"}, "transition": "None",
                      "onClick": [{"target": "Popup/List", "component": "ScrollRect", "method": "StopMovement"}]}}]},
    {"name": "List",
     "rect": {"sizeDelta": [400, 300]},
     "components": [{"type": "ScrollRect", "fields": {"content": {"ref": "Popup/List/Content"},
                                                      "movementType": "Clamped", "horizontal": false}}],
     "children": [{"name": "Content", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                                "sizeDelta": [0, 900]}}]}
  ]}})";

// The base fixture registers the component types; the "rect" block and the field codecs come from
// the extra call here, without which POPUP would not compile.
class UISceneFilesTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        RegisterUISceneFiles();
    }
};

TEST_F(UISceneFilesTest, ATemplateBuildsRectanglesAnchoredInTheCanvas) {
    const CompiledFile compiled = SceneFiles::CompilePrefab(POPUP, "popup.prefab.json");
    // A plan exists only if the file had no errors, so the first error is shown as the reason for
    // failure.
    ASSERT_TRUE(compiled.plan) << (compiled.errors.empty() ? "" : compiled.errors.front());
    const Prefab prefab("Prefabs/popup", compiled.plan);
    Canvas* canvas = MakeCanvas("canvas");
    GameObject* popup = Instantiate(prefab, canvas->transform());
    // One frame lets the UI's layout hook run before the rectangles are measured.
    StepFrames(1);

    auto* root = RectTransform::Of(popup->transform());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->rect().size(), Vector2(1280, 720)) << "filling the canvas";
    auto* title = RectTransform::Of(popup->transform()->Find("Title"));
    ASSERT_NE(title, nullptr);
    // Anchor y 1 is the canvas top at 720, and the anchored position lowers the pivot by 20, to
    // 700. Pivot y 1 makes that the title's upper edge.
    EXPECT_NEAR(title->position().y, 720 - 20, 1e-3) << "its pivot, at its top, 20 below the canvas top";
    EXPECT_EQ(title->GetComponent<Text>()->alignment, ETextAnchor::MiddleCenter);
    auto* ok = RectTransform::Of(popup->transform()->Find("Ok"));
    const auto corners = ok->GetWorldCorners();
    // The anchor is the bottom right corner, (1280, 0). Offsets of -120 and -10 put the sides at
    // 1160 and 1270, and 10 and 50 put the bottom and top there, so the button is 110 by 40.
    EXPECT_NEAR(corners[0].x, 1280 - 120, 1e-3);
    EXPECT_NEAR(corners[2].y, 50, 1e-3);
    auto* button = ok->GetComponent<Button>();
    // The file names only the object "Popup/Ok"; the field's type picks the Image on it.
    EXPECT_EQ(button->targetGraphic.Get(), ok->GetComponent<Image>());
    auto* scroll = popup->transform()->Find("List")->GetComponent<ScrollRect>();
    EXPECT_EQ(scroll->content.Get(), RectTransform::Of(popup->transform()->Find("List/Content")))
        << "a reference to a rectangle names its object";
    EXPECT_EQ(scroll->movementType, EMovementType::Clamped);
    // The listener bound in the file is attached; the test does not click the button.
    EXPECT_EQ(button->onClick.GetListenerCount(), 1);
}

TEST_F(UISceneFilesTest, ACopyOfALiveObjectKeepsItsRectanglesAndItsReferencesToThem) {
    const CompiledFile compiled = SceneFiles::CompilePrefab(POPUP, "popup.prefab.json");
    ASSERT_TRUE(compiled.plan);
    const Prefab prefab("Prefabs/popup", compiled.plan);
    Canvas* canvas = MakeCanvas("canvas");
    GameObject* original = Instantiate(prefab, canvas->transform());
    // Instantiates from the live object, not from the prefab, so nothing is read from JSON this
    // time.
    GameObject* copy = Instantiate(original, canvas->transform());
    StepFrames(1);

    // "Ok" matters most here: it was written with offsets, yet must come out equal through its
    // size delta and anchored position.
    for (const char* path : {"Title", "Ok", "List", "List/Content"}) {
        auto* from = RectTransform::Of(original->transform()->Find(path));
        auto* to = RectTransform::Of(copy->transform()->Find(path));
        ASSERT_NE(to, nullptr) << path;
        EXPECT_EQ(to->anchorMin(), from->anchorMin()) << path;
        EXPECT_EQ(to->anchorMax(), from->anchorMax()) << path;
        EXPECT_EQ(to->pivot(), from->pivot()) << path;
        EXPECT_EQ(to->sizeDelta(), from->sizeDelta()) << path;
        EXPECT_EQ(to->anchoredPosition(), from->anchoredPosition()) << path;
        EXPECT_EQ(to->rect().size(), from->rect().size()) << path;
    }
    // Comparing with the copy's own child catches a reference that still points into the original.
    EXPECT_EQ(copy->transform()->Find("List")->GetComponent<ScrollRect>()->content.Get(),
              RectTransform::Of(copy->transform()->Find("List/Content")))
        << "a reference to a rectangle of the template names the copy's";
}

// The key lacks an "i" on purpose. Ignoring it would leave the object quietly in the wrong place,
// so the whole file is refused.
TEST_F(UISceneFilesTest, AMisspeltRectangleKeyIsAFault) {
    const CompiledFile compiled =
        SceneFiles::CompilePrefab(R"({"root": {"name": "A", "rect": {"anchoredPositon": [1, 2]}}})", "a.prefab.json");
    EXPECT_FALSE(compiled.plan);
    ASSERT_FALSE(compiled.errors.empty());
    // The message has to name the key, which it gets from the error path and not from the "unknown
    // key" text.
    EXPECT_NE(compiled.errors.front().find("anchoredPositon"), std::string::npos) << compiled.errors.front();
}

}  // namespace
}  // namespace Engine
