/*
 * Opens a real SDL window for each test and checks what the engine makes of it: drawn pixels,
 * button clicks, the screen size, the quit request and the clock. The fixture installs input,
 * render and UI on the engine test base before the window opens, and closes the window before the
 * base goes down. Pushed events wait in SDL's queue until the window next runs, so a test pushes
 * first and calls Frame or Run after.
 */
#include "engine/platform/sdl/SdlWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/Action.h"
#include "engine/core/Application.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/InputModule.h"
#include "engine/platform/sdl/DrawCheckScene.h"
#include "engine/render/RenderModule.h"
#include "engine/testing/EngineTest.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIModule.h"

namespace Engine {
namespace {

// Compares red, green and blue only; alpha is ignored. The wanted colour is turned to bytes first,
// so the tolerance counts byte steps: with 6, a wanted 100 accepts 94 to 106.
bool Near(const Color32& got, const Color& want, int tolerance = 6) {
    const Color32 w(want);
    return std::abs(got.r - w.r) <= tolerance && std::abs(got.g - w.g) <= tolerance &&
           std::abs(got.b - w.b) <= tolerance;
}

// These run on a virtual X display (xvfb-run, see with-display.sh).
class SdlWindowTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        // Skipping leaves SetUp before the base is set up. GoogleTest still calls TearDown after a
        // skip, which is why that method tests the same variable.
        if (std::getenv("HOSPITAL_NO_XVFB")) GTEST_SKIP() << "xvfb-run is missing: no display for a window";
        // SDL reads this when its audio starts, so it has to be set before then; the dummy driver
        // needs no sound device.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        EngineTest::SetUp();
        InstallInput();
        InstallRender();
        InstallUI();
        RegisterUITypes(TypeRegistry::Instance());
        SdlWindowSettings settings;
        // Frames need not wait for the display, which matters to the resize test with its up to
        // 500 frames.
        settings.vsync = false;
        std::string error;
        ASSERT_TRUE(window.Open(settings, &error)) << error;
        window.SetCapture(true);
    }
    void TearDown() override {
        window.Close();
        if (!std::getenv("HOSPITAL_NO_XVFB")) EngineTest::TearDown();
    }
    // Fills the button member of SDL's event union, so `type` has to be one of the two mouse
    // button events. SDL copies the event into its queue, so the local may go out of scope.
    void Push(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = SDL_GetWindowID(window.window());
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }

    SdlWindow window;
};

TEST_F(SdlWindowTest, TheWindowShowsTheCheckSceneAndItsButtonTakesAClick) {
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_EQ(Screen::height(), 720);
    Button* button = DrawCheckScene::Build();
    int clicks = 0;
    button->onClick.AddListener(Action<>::Unowned([&clicks] { ++clicks; }));
    for (int i = 0; i < 3; ++i) window.Frame();

    // This refers to the window's own copy, which later frames replace, so the pixels are checked
    // before the click frames run.
    const SdlImage& image = window.lastFrame();
    ASSERT_EQ(image.width, 1280);
    struct Case {
        const char* name;
        Vector2 at;
        Color expected;
    } cases[] = {
        {"the clear colour", {20, 20}, DrawCheckScene::BACKGROUND},
        {"the red placeholder box", {160, 125}, DrawCheckScene::RED},
        {"the masked picture inside its mask", DrawCheckScene::MASKED_CENTRE, DrawCheckScene::GREEN},
        {"the masked picture cut by its mask", DrawCheckScene::MASKED_CORNER, DrawCheckScene::BACKGROUND},
        {"the turned square", DrawCheckScene::TURNED_CENTRE, DrawCheckScene::BLUE},
        {"the button", DrawCheckScene::BUTTON_EDGE, DrawCheckScene::YELLOW},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Near(image.At(static_cast<int>(c.at.x), static_cast<int>(c.at.y)), c.expected)) << c.name;
    // Counts dark pixels in a 200 x 60 area rather than comparing letter shapes, which depend on
    // the font. More than 400 of its 12000 pixels must be dark in all three channels.
    int ink = 0;
    for (int y = 580; y < 640; ++y)
        for (int x = 540; x < 740; ++x) {
            const Color32 p = image.At(x, y);
            if (p.r < 90 && p.g < 90 && p.b < 90) ++ink;
        }
    EXPECT_GT(ink, 400) << "the Korean label";

    // A click as the window system delivers it: down, then up, over the button.
    const int x = static_cast<int>(DrawCheckScene::BUTTON_CENTRE.x),
              y = static_cast<int>(DrawCheckScene::BUTTON_CENTRE.y);
    Push(SDL_MOUSEBUTTONDOWN, x, y);
    window.Frame();
    // The press alone must not count; the click comes with the release.
    EXPECT_EQ(clicks, 0);
    Push(SDL_MOUSEBUTTONUP, x, y);
    window.Frame();
    // A second frame after the release would show a click that is counted twice.
    window.Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(Logged("button clicked"));

    // A press beside the button clicks nothing.
    Push(SDL_MOUSEBUTTONDOWN, 100, 400);
    window.Frame();
    Push(SDL_MOUSEBUTTONUP, 100, 400);
    window.Frame();
    // The count is still the 1 from the click before.
    EXPECT_EQ(clicks, 1);
}

TEST_F(SdlWindowTest, ResizingTheWindowResizesTheScreen) {
    SDL_SetWindowSize(window.window(), 960, 720);
    // The display server answers in its own time; frames run until it has (no waiting on a clock).
    for (int i = 0; i < 500 && Screen::width() != 960; ++i) window.Frame();
    EXPECT_EQ(Screen::width(), 960);
    EXPECT_EQ(Screen::height(), 720);
}

TEST_F(SdlWindowTest, QuittingEndsTheRunLoop) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // Run returns only once the game quits, so the event has to be queued before the call or the
    // test would hang.
    window.Run();
    EXPECT_TRUE(Application::isQuitRequested());
}

TEST_F(SdlWindowTest, FramesRunOnTheRealClock) {
    window.Frame();
    const float first = Time::unscaledTime();
    for (int i = 0; i < 5; ++i) window.Frame();
    EXPECT_GT(Time::unscaledTime(), first);
    EXPECT_LE(Time::unscaledDeltaTime(), Time::MAXIMUM_DELTA_TIME + 1e-6);
    // Capped steps may leave engine time behind the window's clock, but it must not get ahead; the
    // small margin is for rounding.
    EXPECT_LE(Time::unscaledTime(), window.clock() + 1e-6);
}

}  // namespace
}  // namespace Engine
