/*
 * Checks the fitting components on screens of several shapes, from 5:4 to 20:9. A fixture builds a
 * main camera with the fitter on it, and the tests then change the screen size or step frames and
 * read back the camera, the manager, the canvas scaler or the background camera. The zoom tests
 * add a button and a label on top of that. ResolutionManager is the state shared by the fitter,
 * the scaler and the listeners, so most expectations follow what the fitter stored there.
 */
#include "modules/resolution/CameraAutoAspect.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIObjects.h"
#include "modules/resolution/BackgroundCameraAutoSize.h"
#include "modules/resolution/CanvasScalerMatch.h"
#include "modules/resolution/ResolutionTest.h"
#include "modules/resolution/ZoomInOutManager.h"

namespace Tovix::Module::Resolution {
namespace {

using Engine::GameObject;
using Engine::Rect;
using Engine::Vector2;
using Testing::ResolutionTest;

// One screen and the fit expected for it. The usable values leave the bars out, while
// visibleHalfWidth is the half width before any bars are cut, so at 2400 x 1080 it is 8.0 against
// a usable 7.8.
struct FitCase {
    const char* name;
    int width, height;
    float orthographicSize;
    Vector2 usableHalfSize;
    Vector2 usableResolution;
    Rect viewport;
    float visibleHalfWidth;
    friend void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }
};

const FitCase FIT_CASES[] = {
    {"1920 x 1080, the design aspect", 1920, 1080, 3.6f, {6.4f, 3.6f}, {1920, 1080}, {0, 0, 1, 1}, 6.4f},
    {"2160 x 1080, more on the sides", 2160, 1080, 3.6f, {7.2f, 3.6f}, {2160, 1080}, {0, 0, 1, 1}, 7.2f},
    {"2400 x 1080, bars on the sides", 2400, 1080, 3.6f, {7.8f, 3.6f}, {2340, 1080}, {0.0125f, 0, 0.975f, 1}, 8.0f},
    {"2560 x 1600, more above and below", 2560, 1600, 4.0f, {6.4f, 4.0f}, {2560, 1600}, {0, 0, 1, 1}, 6.4f},
    {"2048 x 1536, exactly 4:3", 2048, 1536, 4.8f, {6.4f, 4.8f}, {2048, 1536}, {0, 0, 1, 1}, 6.4f},
    {"1280 x 1024, bars above and below", 1280, 1024, 4.8f, {6.4f, 4.8f}, {1280, 960}, {0, 0.03125f, 1, 0.9375f}, 6.4f},
};

class Fitting : public ResolutionTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(Fitting, TheWholeDesignAreaIsInViewAndTheUsableAreaIsPublished) {
    const FitCase& c = GetParam();
    CameraAutoAspect* fitter = MakeFittedCamera(c.width, c.height);
    Engine::Camera* cam = fitter->camera();
    ASSERT_NE(cam, nullptr);
    EXPECT_NEAR(cam->orthographicSize, c.orthographicSize, 1e-4f);
    EXPECT_NEAR(fitter->cameraOrthograpicSizeWidth(), c.visibleHalfWidth, 1e-4f);
    EXPECT_NEAR(Manager()->GameRealSize().x, c.usableHalfSize.x, 1e-4f);
    EXPECT_NEAR(Manager()->GameRealSize().y, c.usableHalfSize.y, 1e-4f);
    EXPECT_NEAR(Manager()->GameRealResolution().x, c.usableResolution.x, 1e-2f);
    EXPECT_NEAR(Manager()->GameRealResolution().y, c.usableResolution.y, 1e-2f);
    EXPECT_NEAR(cam->rect.x, c.viewport.x, 1e-5f);
    EXPECT_NEAR(cam->rect.y, c.viewport.y, 1e-5f);
    EXPECT_NEAR(cam->rect.width, c.viewport.width, 1e-5f);
    EXPECT_NEAR(cam->rect.height, c.viewport.height, 1e-5f);
    // What the camera really shows inside its viewport is the usable area.
    EXPECT_NEAR(cam->orthographicSize * cam->aspect(), c.usableHalfSize.x, 1e-3f);
    // The fitter refreshes on each of these frames. The 5:4 case matters here, since its size goes
    // to 5.12 and back to 4.8 within one refresh.
    StepFrames(2);
    EXPECT_NEAR(cam->orthographicSize, c.orthographicSize, 1e-4f) << "refitting every frame changes nothing";
}

INSTANTIATE_TEST_SUITE_P(CameraAutoAspect, Fitting, ::testing::ValuesIn(FIT_CASES));

TEST_F(ResolutionTest, ListenersHearTheChangeBeforeTheNewAreaIsStored) {
    std::vector<Vector2> seen;
    // The listener reads the manager while the event is being raised, so it records the value from
    // before the change.
    Manager()->OnChangedResolution.AddListener(
        Engine::Action<>::Unowned([&seen] { seen.push_back(ResolutionManager::Instance()->GameRealSize()); }));
    EXPECT_EQ(Manager()->currentSafetyArea, Vector2(1280, 720));
    MakeFittedCamera(1920, 1080);
    // The first fit sets both the size and the resolution; each change is announced.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], Vector2(0, 0)) << "the size still read (0, 0) when the first change was raised";
    EXPECT_EQ(Manager()->GameRealSize(), Vector2(6.4f, 3.6f));
    // From here on only new events count. Repeated fits of one screen give identical floats, which
    // the setters' equality test drops without raising the event.
    seen.clear();
    StepFrames(3);
    EXPECT_TRUE(seen.empty()) << "the same screen changes nothing";
    Engine::Screen::SetSize(2400, 1080);
    StepFrames(1);
    // The width clamp changes both values, the half width from 6.4 to 7.8 and the pixel width from
    // 1920 to 2340, so each setter raises the event once.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], Vector2(6.4f, 3.6f));
    EXPECT_NEAR(Manager()->GameRealSize().x, 7.8f, 1e-4f);
}

TEST_F(ResolutionTest, WithoutRefreshingEveryFrameANewScreenWaitsForAnExplicitRefresh) {
    // The false turns off isRefreshPerUpdate, leaving the fit from Awake as the only one until
    // RefreshResolution is called.
    CameraAutoAspect* fitter = MakeFittedCamera(1920, 1080, false);
    Engine::Screen::SetSize(1280, 1024);
    StepFrames(2);
    EXPECT_NEAR(fitter->camera()->orthographicSize, 3.6f, 1e-4f);
    fitter->RefreshResolution();
    EXPECT_NEAR(fitter->camera()->orthographicSize, 4.8f, 1e-4f);
}

struct MatchCase {
    const char* name;
    int width, height;
    float match;
    friend void PrintTo(const MatchCase& c, std::ostream* os) { *os << c.name; }
};

// A match of 1 keeps the design height and 0 the design width. The switch is a strict comparison
// with 16:9, so exactly 16:9 falls on the height side.
const MatchCase MATCH_CASES[] = {
    {"16:9 keeps the height", 1920, 1080, 1}, {"wider keeps the height", 2400, 1080, 1},
    {"4:3 keeps the width", 2048, 1536, 0},   {"under 4:3 keeps the width", 1280, 1024, 0},
    {"16:10 keeps the width", 2560, 1600, 0},
};

class ScalerMatch : public ResolutionTest, public ::testing::WithParamInterface<MatchCase> {};

TEST_P(ScalerMatch, TheUIKeepsTheDesignSideThatFits) {
    const MatchCase& c = GetParam();
    MakeFittedCamera(c.width, c.height);
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Engine::Canvas>();
    auto* scaler = canvas->AddComponent<Engine::CanvasScaler>();
    // Starting halfway between the two possible results shows that the component itself wrote the
    // value.
    scaler->matchWidthOrHeight = 0.5f;
    canvas->AddComponent<CanvasScalerMatch>();
    StepFrames(2);
    // Exact equality works because the component assigns the literal 0 or 1.
    EXPECT_EQ(scaler->matchWidthOrHeight, c.match);
}

INSTANTIATE_TEST_SUITE_P(CanvasScalerMatch, ScalerMatch, ::testing::ValuesIn(MATCH_CASES));

TEST_F(ResolutionTest, TheBackgroundCameraFollowsTheMainOneWhileAsked) {
    CameraAutoAspect* fitter = MakeFittedCamera(1920, 1080);
    GameObject* back = GameObject::Create("Background Camera");
    auto* backCam = back->AddComponent<Engine::Camera>();
    // A size no fit here produces, so the 3.6 below can only come from the main camera.
    backCam->orthographicSize = 10;
    auto* follow = back->AddComponent<BackgroundCameraAutoSize>();
    StepFrames(1);
    EXPECT_NEAR(backCam->orthographicSize, 3.6f, 1e-4f);
    Engine::Screen::SetSize(2048, 1536);
    StepFrames(1);
    EXPECT_NEAR(backCam->orthographicSize, 4.8f, 1e-4f);
    // With following off, the main camera returns to 3.6 while the background camera stays at the
    // 4.8 it copied last.
    follow->SetRefreshUpdate(false);
    Engine::Screen::SetSize(1920, 1080);
    StepFrames(2);
    EXPECT_NEAR(fitter->camera()->orthographicSize, 3.6f, 1e-4f);
    EXPECT_NEAR(backCam->orthographicSize, 4.8f, 1e-4f);
}

// Adds a zoom button with its label and a ZoomInOutManager wired to the fitter. The tests choose
// whether the fitter keeps refitting, because a refit writes the same orthographic size the zoom
// changes.
class ZoomTest : public ResolutionTest {
protected:
    void Build(bool refreshEveryFrame) {
        fitter = MakeFittedCamera(1920, 1080, refreshEveryFrame);
        auto* canvas = GameObject::Create("Canvas")->AddComponent<Engine::Canvas>();
        GameObject* b = Engine::CreateUIObject("ZoomButton", canvas->transform());
        button = b->AddComponent<Engine::Button>();
        label = Engine::CreateUIObject("Label", b->transform())->AddComponent<Engine::Text>();
        GameObject* holder = GameObject::Create("Zoom");
        // The object stays inactive until both references are set, so the component is not
        // activated half wired.
        holder->SetActive(false);
        zoom = holder->AddComponent<ZoomInOutManager>();
        zoom->cameraAutoAspect = fitter;
        zoom->zoomInOutButton = button;
        holder->SetActive(true);
    }
    CameraAutoAspect* fitter = nullptr;
    Engine::Button* button = nullptr;
    Engine::Text* label = nullptr;
    ZoomInOutManager* zoom = nullptr;
};

TEST_F(ZoomTest, ZoomsToHalfAndBackWithTheButtonOffMeanwhile) {
    // Without per-frame refits nothing but the zoom changes the camera size.
    Build(false);
    EXPECT_EQ(label->text, "Zoom In");
    zoom->OnZoomInOut();
    EXPECT_FALSE(button->interactable());
    // Partway through, the size must lie strictly between 3.6 and its half, 1.8, which shows a
    // gradual change rather than a jump.
    StepSeconds(0.5);
    EXPECT_LT(fitter->camera()->orthographicSize, 3.6f);
    EXPECT_GT(fitter->camera()->orthographicSize, 1.8f);
    // Together with the 0.5 before it this makes 1.1 seconds, by which time the zoom has ended and
    // the button is on again.
    StepSeconds(0.6);
    EXPECT_NEAR(fitter->camera()->orthographicSize, 1.8f, 1e-4f);
    EXPECT_TRUE(button->interactable());
    EXPECT_EQ(label->text, "Zoom Out");
    zoom->OnZoomInOut();
    StepSeconds(1.1);
    EXPECT_NEAR(fitter->camera()->orthographicSize, 3.6f, 1e-4f);
    EXPECT_EQ(label->text, "Zoom In");
}

TEST_F(ZoomTest, RefittingEveryFrameTakesTheZoomBackOnceItEnds) {
    Build(true);
    zoom->OnZoomInOut();
    StepSeconds(1.1);
    EXPECT_EQ(label->text, "Zoom Out");
    // One more frame lets the fitter's Update write 3.6 again. The label is checked before that,
    // so it shows the zoom did finish.
    StepFrames(1);
    EXPECT_NEAR(fitter->camera()->orthographicSize, 3.6f, 1e-4f);
}

}  // namespace
}  // namespace Tovix::Module::Resolution
