/*
 * Checks the camera's conversions against pixel positions worked out by hand for a table of
 * screens, then viewport rectangles, depth, zoom, texture targets and the choice of the main
 * camera. The cameras come from AddCamera, and the tests that leave the position alone rely on it
 * being at z = -10. Passing false as its second argument leaves the camera untagged, so it can't
 * become the main one.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderTestScene.h"

namespace Engine {
namespace {

using Testing::ExpectNear;

// Adds nothing to its base, but gives these tests a suite name of their own.
class CameraTest : public Testing::RenderTest {};

// The game fits its 1280 x 720 design to the screen: height 7.2 units up to 16:9, the full
// width below it, and bars at the sides beyond 19.5:9.
struct ScreenCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores; hence 19_5 for 19.5.
    const char* name;
    int width, height;
    float orthographicSize;
    Rect viewport;
    Vector3 cameraPosition;
    Vector3 world;
    // x and y in pixels from the bottom left, z the distance in front of the camera: a point at z
    // = 5 seen from -10 gives 15.
    Vector3 expectedScreen;
    friend void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }
};

const ScreenCase kScreens[] = {
    {"Wide16x9Centre", 1920, 1080, 3.6f, {0, 0, 1, 1}, {0, 0, -10}, {0, 0, 0}, {960, 540, 10}},
    {"Wide16x9TopRight", 1920, 1080, 3.6f, {0, 0, 1, 1}, {0, 0, -10}, {6.4f, 3.6f, 0}, {1920, 1080, 10}},
    {"Wide16x9MovedCamera", 1920, 1080, 3.6f, {0, 0, 1, 1}, {2, -1, -10}, {2, -1, 5}, {960, 540, 15}},
    {"Tablet4x3Corner", 2048, 1536, 4.8f, {0, 0, 1, 1}, {0, 0, -10}, {-6.4f, -4.8f, 0}, {0, 0, 10}},
    {"Tablet4x3Quarter", 2048, 1536, 4.8f, {0, 0, 1, 1}, {0, 0, -10}, {3.2f, 2.4f, 0}, {1536, 1152, 10}},
    {"Phone19_5x9TopRight", 2340, 1080, 3.6f, {0, 0, 1, 1}, {0, 0, -10}, {7.8f, 3.6f, 0}, {2340, 1080, 10}},
    {"Phone19_5x9Quarter", 2340, 1080, 3.6f, {0, 0, 1, 1}, {0, 0, -10}, {-3.9f, 1.8f, 0}, {585, 810, 10}},
    {"Beyond19_5x9RightBarEdge", 2400, 1080, 3.6f, {0.0125f, 0, 0.975f, 1}, {0, 0, -10}, {7.8f, 0, 0}, {2370, 540, 10}},
    {"Beyond19_5x9LeftBarEdge", 2400, 1080, 3.6f, {0.0125f, 0, 0.975f, 1}, {0, 0, -10}, {-7.8f, -3.6f, 0}, {30, 0, 10}},
    {"Letterbox1280x1024", 1280, 1024, 4.8f, {0, 0.03125f, 1, 0.9375f}, {0, 0, -10}, {6.4f, 4.8f, 0}, {1280, 992, 10}},
};

// WithParamInterface adds the table parameter to the existing fixture, so these cases share its
// set-up with the plain tests.
class CameraScreens : public CameraTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(CameraScreens, WorldAndScreenConvertBothWays) {
    const ScreenCase& c = GetParam();
    // The camera reads the screen size on each conversion, so it must be set before the checks
    // below.
    Screen::SetSize(c.width, c.height);
    GameObject* go = AddCamera();
    go->transform()->SetPosition(c.cameraPosition);
    auto* cam = go->GetComponent<Camera>();
    cam->orthographicSize = c.orthographicSize;
    cam->rect = c.viewport;

    // Pixel values run into the thousands, where neighbouring floats are already over 1e-4 apart,
    // so this tolerance is wider than the one for world units.
    ExpectNear(cam->WorldToScreenPoint(c.world), c.expectedScreen, 2e-3f);
    ExpectNear(cam->ScreenToWorldPoint(c.expectedScreen), c.world, 1e-4f);
    // The matrix the backends draw with agrees with the point conversions.
    ExpectNear(cam->worldToScreenMatrix().MultiplyPoint3x4(c.world), c.expectedScreen, 2e-3f);
}

// The lambda names each case after its table entry; without it GoogleTest would number them.
INSTANTIATE_TEST_SUITE_P(Render, CameraScreens, ::testing::ValuesIn(kScreens),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraTest, ViewportPointsAreRelativeToTheCameraRectangle) {
    Screen::SetSize(2400, 1080);
    auto* cam = AddCamera()->GetComponent<Camera>();
    cam->orthographicSize = 3.6f;
    cam->rect = Rect(0.0125f, 0, 0.975f, 1);
    // The aspect comes from the camera's own 2340 pixels, not the screen's 2400.
    EXPECT_NEAR(cam->aspect(), 2340.0f / 1080.0f, 1e-5f);
    ExpectNear(cam->WorldToViewportPoint(Vector3(7.8f, 0, 0)), Vector3(1, 0.5f, 10));
    ExpectNear(cam->WorldToViewportPoint(Vector3(0, 1.8f, 0)), Vector3(0.5f, 0.75f, 10));
    // Viewport (0, 0) is the lower left of the camera's rectangle, half extents 7.8 and 3.6 away
    // from the centre, not the corner of the screen.
    ExpectNear(cam->ViewportToWorldPoint(Vector3(0, 0, 10)), Vector3(-7.8f, -3.6f, 0));
}

TEST_F(CameraTest, ScreenToWorldAtADepthFromTheCamera) {
    Screen::SetSize(1920, 1080);
    auto* cam = AddCamera()->GetComponent<Camera>();
    cam->orthographicSize = 3.6f;
    ExpectNear(cam->ScreenToWorldPoint(Vector3(960, 540, 10)), Vector3(0, 0, 0));
    // In an orthographic view the distance changes only z: 3 in front of a camera at -10 is -7,
    // with x and y as before.
    ExpectNear(cam->ScreenToWorldPoint(Vector3(960, 540, 3)), Vector3(0, 0, -7));
}

TEST_F(CameraTest, ZoomChangesTheVisibleArea) {
    Screen::SetSize(1920, 1080);
    auto* cam = AddCamera()->GetComponent<Camera>();
    cam->orthographicSize = 1.8f;  // zoomed in twice
    // Halving the size halves both extents, to 3.2 by 1.8, so this point is now the top right
    // corner.
    ExpectNear(cam->WorldToScreenPoint(Vector3(3.2f, 1.8f, 0)), Vector3(1920, 1080, 10), 2e-3f);
}

TEST_F(CameraTest, RenderTextureTargetGivesThePixelRectangle) {
    Screen::SetSize(1920, 1080);
    auto* cam = AddCamera("Portrait", false)->GetComponent<Camera>();
    cam->targetTexture = RenderTexture::Create(256, 512);
    // The texture's aspect of 0.5 makes the half width 1, so (1, 2) is its top right corner
    // whatever the screen size.
    cam->orthographicSize = 2;
    EXPECT_EQ(cam->pixelWidth(), 256);
    EXPECT_EQ(cam->pixelHeight(), 512);
    EXPECT_NEAR(cam->aspect(), 0.5f, 1e-6f);
    ExpectNear(cam->WorldToScreenPoint(Vector3(1, 2, 0)), Vector3(256, 512, 10));
}

TEST_F(CameraTest, MainCameraIsFoundAgainAfterTheCachedOneIsDestroyed) {
    GameObject* first = AddCamera("First");
    GameObject* second = AddCamera("Second");
    AddCamera("Untagged", false);
    EXPECT_EQ(Camera::main(), first->GetComponent<Camera>());

    Destroy(first);
    // Asked before any frame has run, so the destroyed camera must be passed over at once, in
    // favour of the next tagged one.
    EXPECT_EQ(Camera::main(), second->GetComponent<Camera>());
    // Still found after the destroyed camera's memory is gone.
    StepFrames(1);
    EXPECT_EQ(Camera::main(), second->GetComponent<Camera>());

    second->GetComponent<Camera>()->SetEnabled(false);
    // The untagged camera is still enabled but doesn't stand in for a main one.
    EXPECT_EQ(Camera::main(), nullptr);
    second->GetComponent<Camera>()->SetEnabled(true);
    // Finding nothing must not stick: the camera counts again as soon as it is enabled.
    EXPECT_EQ(Camera::main(), second->GetComponent<Camera>());
}

TEST_F(CameraTest, MainCameraSkipsHiddenAndDisabledCameras) {
    GameObject* hidden = AddCamera("Hidden");
    hidden->SetActive(false);
    GameObject* off = AddCamera("Off");
    off->GetComponent<Camera>()->SetEnabled(false);
    GameObject* on = AddCamera("On");
    // Both earlier cameras are tagged, yet the search has to go past them to the last one created.
    EXPECT_EQ(Camera::main(), on->GetComponent<Camera>());
    hidden->SetActive(true);
    // The cached camera still qualifies, so it stays the main one.
    EXPECT_EQ(Camera::main(), on->GetComponent<Camera>());
    // Hidden, now active, and On; Off is still disabled.
    EXPECT_EQ(Camera::allCamerasCount(), 2);
}

}  // namespace
}  // namespace Engine
