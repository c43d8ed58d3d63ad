/*
 * Checks which graphics a raycast finds under a point and in what order. Each case changes the
 * same starting scene, one frame is stepped, and the names of the hits are joined into a string to
 * compare with the expected one. The single-hit query must then agree with the first entry of the
 * full list. A separate test covers a point that misses.
 */
#include "engine/ui/GraphicRaycaster.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UITestSupport.h"

namespace Engine {
namespace {

using namespace Testing;

const Vector2 POINT(640, 360);

// Two overlay canvases and a camera canvas, every picture over the screen's centre:
//   a:  overlay canvas "A" (order 0) > image "a"
//   b:  overlay canvas "B" (order 0, made later) > image "b", then "clip" (a mask) > image "b2"
//   c:  camera canvas "C" (order 100) > image "c"
struct Scene {
    Canvas* a;
    Canvas* b;
    Canvas* c;
    GameObject* clip;
    GameObject* b2;
};

// `change` runs after the whole scene is built and before the frame is stepped, so it may use any
// pointer in Scene.
struct RaycastCase {
    const char* name;
    std::function<void(Scene&)> change;
    const char* hits;  // topmost first
    // Found by GoogleTest when it prints a parameter, so a failure shows the case's name.
    friend void PrintTo(const RaycastCase& c, std::ostream* os) { *os << c.name; }
};

const RaycastCase CASES[] = {
    {"equal orders: the later canvas, the later sibling", [](Scene&) {}, "b2 b a c"},
    {"a higher sorting order goes on top", [](Scene& s) { s.a->sortingOrder = 5; }, "a b2 b c"},
    {"an earlier sibling lies under a later one", [](Scene& s) { s.clip->transform()->SetAsFirstSibling(); },
     "b b2 a c"},
    {"a nested canvas sorting itself lower",
     [](Scene& s) {
         // The nested canvas takes "b2" out of its parent's order: at -1 it falls below "a" and
         // "b", both at 0, but stays above the camera canvas.
         auto* nested = s.clip->AddComponent<Canvas>();
         nested->overrideSorting = true;
         nested->sortingOrder = -1;
     },
     "b a b2 c"},
    {"camera canvases lie under overlays whatever their order",
     [](Scene& s) {
         // With both overlays off only the camera canvas can answer, which shows that its picture
         // was reachable all along and merely lay underneath.
         s.a->gameObject()->SetActive(false);
         s.b->gameObject()->SetActive(false);
     },
     "c"},
    {"a canvas group letting hits through",
     [](Scene& s) { s.b->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false; }, "a c"},
    {"a picture clipped away by its mask",
     [](Scene& s) {
         // The mask moves aside; the picture stays over the point, outside its mask.
         static_cast<RectTransform*>(s.clip->transform())->SetAnchoredPosition(Vector2(400, 0));
         // The offset is relative to the mask, so +400 and -400 cancel out. The picture spans -50
         // to 50 around the centre while the mask spans 300 to 500, leaving the point outside the
         // clip.
         static_cast<RectTransform*>(s.b2->transform())->SetAnchoredPosition(Vector2(-400, 0));
     },
     "b a c"},
    {"a canvas whose raycaster is switched off",
     [](Scene& s) { s.b->gameObject()->AddComponent<GraphicRaycaster>()->SetEnabled(false); }, "a c"},
    {"a disabled picture", [](Scene& s) { s.b2->GetComponent<Image>()->SetEnabled(false); }, "b a c"},
};

class RaycastOrder : public UITest, public ::testing::WithParamInterface<RaycastCase> {};

TEST_P(RaycastOrder, FindsTheTopmostFirst) {
    const RaycastCase& c = GetParam();
    Scene s{};
    GameObject* camObject = GameObject::Create("cam");
    camObject->transform()->SetPosition(Vector3(0, 0, -10));
    auto* cam = camObject->AddComponent<Camera>();
    cam->orthographicSize = 3.6f;
    s.a = MakeCanvas("A");
    MakeImage("a", s.a->transform(), {0, 0}, {300, 300});
    s.b = MakeCanvas("B");
    MakeImage("b", s.b->transform(), {0, 0}, {300, 300});
    s.clip = MakeRect("clip", s.b->transform(), {0, 0}, {200, 200});
    s.clip->AddComponent<RectMask2D>();
    s.b2 = MakeImage("b2", s.clip->transform(), {0, 0}, {100, 100})->gameObject();
    // Order 100 is higher than that of either overlay, yet "c" is expected last wherever an
    // overlay is hit. Its place therefore comes from the render mode and not from the number.
    s.c = MakeCanvas("C", 100);
    s.c->renderMode = ERenderMode::ScreenSpaceCamera;
    s.c->worldCamera = cam;
    s.c->planeDistance = 10;
    MakeImage("c", s.c->transform(), {0, 0}, {300, 300});
    c.change(s);
    StepFrames(1);

    std::vector<RaycastResult> hits;
    GraphicRaycaster::RaycastAll(POINT, hits);
    std::string names;
    // The space goes in front of every name but the first, giving "b2 b a c" for the unchanged
    // scene.
    for (const RaycastResult& r : hits) names += (names.empty() ? "" : " ") + r.gameObject->name();
    EXPECT_EQ(names, c.hits);
    const RaycastResult top = GraphicRaycaster::RaycastTopmost(POINT);
    // An assertion rather than an expectation, so the test ends here if nothing was hit, before
    // the first hit is read.
    ASSERT_TRUE(top.isValid());
    EXPECT_EQ(top.gameObject->name(), hits.front().gameObject->name());
}

INSTANTIATE_TEST_SUITE_P(Cases, RaycastOrder, ::testing::ValuesIn(CASES));

TEST_F(UITest, APointOutsideEveryPictureHitsNothing) {
    Canvas* canvas = MakeCanvas("canvas");
    MakeImage("small", canvas->transform(), {0, 0}, {10, 10});
    StepFrames(1);
    EXPECT_TRUE(GraphicRaycaster::RaycastTopmost(Vector2(640, 360)).isValid());
    // The picture is 10 wide around x = 640 and so reaches from 635 to 645; 660 lies 15 beyond its
    // right edge.
    EXPECT_FALSE(GraphicRaycaster::RaycastTopmost(Vector2(660, 360)).isValid());
}

}  // namespace
}  // namespace Engine
