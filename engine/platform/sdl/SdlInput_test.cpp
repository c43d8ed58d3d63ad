/*
 * Checks SdlInput by feeding it hand-made SDL events, stepping the frame loop and reading the
 * result through Input and Application, as game code would. Small builders fill in just the event
 * fields that matter and leave the others zero. A table covers events that take effect within one
 * frame, and two further tests cover behaviour that spans several frames. The SdlInput objects
 * have no window, so mouse positions are taken as screen pixels and only y is flipped.
 */
#include "engine/platform/sdl/SdlInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/input/Input.h"
#include "engine/input/InputBackend.h"
#include "engine/input/InputModule.h"
#include "engine/testing/EngineTest.h"

namespace Engine {
namespace {

// The zeroed `which` field differs from SDL_TOUCH_MOUSEID, so Handle takes the event as coming
// from a real mouse. x and y count from the top left, as SDL's do.
SDL_Event MouseButton(bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}
// x and y are fractions of the window, with 0 at the left and top.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
// `repeat` stays 0, so the event counts as a first press and is not dropped.
SDL_Event Key(bool down, SDL_Keycode key) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    return e;
}
SDL_Event Window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}
SDL_Event Wheel(float notches, float right = 0, bool flipped = false) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.preciseY = notches;
    // SDL's whole-notch fields are cut towards zero: -0.4 leaves 0 here. The trackpad case
    // therefore passes only if the precise fields are the ones read.
    e.wheel.y = static_cast<Sint32>(notches);
    e.wheel.preciseX = right;
    e.wheel.x = static_cast<Sint32>(right);
    e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    return e;
}

// One row of the table: the events of a single frame and the checks made after it. The name shows
// up in failure messages.
struct EventCase {
    const char* name;
    std::vector<SDL_Event> events;
    std::function<void()> check;
    friend void PrintTo(const EventCase& c, std::ostream* os) { *os << c.name; }
};

class SdlInputTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        InstallInput();
    }
};

// Each case feeds the events of one frame, steps it and reads what the game would read.
TEST_F(SdlInputTest, EventsBecomeTheEnginesInput) {
    const EventCase cases[] = {
        {"a left press at the top left is a button-0 press near the top",
         {MouseButton(true, 100, 20)},
         [] {
             EXPECT_TRUE(Input::GetMouseButtonDown(0));
             EXPECT_EQ(Input::mousePosition().x, 100);
             // The expected positions here and below go with a 1280 x 720 screen: 720 - 20 = 700.
             EXPECT_EQ(Input::mousePosition().y, 700);
         }},
        {"a right press is button 1",
         {MouseButton(true, 5, 5, SDL_BUTTON_RIGHT)},
         [] {
             EXPECT_TRUE(Input::GetMouseButtonDown(1));
             // Makes sure the right button was not also taken for the left one.
             EXPECT_FALSE(Input::GetMouseButton(0));
         }},
        {"a finger is a touch with id 0 in screen pixels",
         {Finger(SDL_FINGERDOWN, 9876, 0.5f, 0.25f)},
         [] {
             ASSERT_EQ(Input::touchCount(), 1);
             EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
             EXPECT_EQ(Input::GetTouch(0).phase, ETouchPhase::Began);
             // 0.5 * 1280 = 640, and below (1 - 0.25) * 720 = 540.
             EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, 640);
             EXPECT_FLOAT_EQ(Input::GetTouch(0).position.y, 540);
         }},
        {"a second finger gets the next id",
         {Finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f), Finger(SDL_FINGERDOWN, 2, 0.9f, 0.9f)},
         [] {
             ASSERT_EQ(Input::touchCount(), 2);
             // Ids are given in order of pressing, so SDL's finger 2 becomes 1.
             EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
         }},
        {"the phone's back key is Escape",
         {Key(true, SDLK_AC_BACK)},
         [] { EXPECT_TRUE(Input::GetKeyDown(EKeyCode::Escape)); }},
        {"Escape is Escape", {Key(true, SDLK_ESCAPE)}, [] { EXPECT_TRUE(Input::GetKeyDown(EKeyCode::Escape)); }},
        {"digits are the Alpha keys", {Key(true, SDLK_3)}, [] { EXPECT_TRUE(Input::GetKeyDown(EKeyCode::Alpha3)); }},
        {"the wheel scrolls", {Wheel(2)}, [] { EXPECT_FLOAT_EQ(Input::mouseScrollDelta().y, 2); }},
        {"a trackpad scrolls both ways in fractions",
         {Wheel(-0.4f, 1.5f)},
         [] {
             EXPECT_FLOAT_EQ(Input::mouseScrollDelta().y, -0.4f);
             EXPECT_FLOAT_EQ(Input::mouseScrollDelta().x, 1.5f);
         }},
        {"a flipped trackpad turns both ways round",
         {Wheel(1, -2, true)},
         [] {
             // The wheel event says 1 up and -2 sideways; the flipped direction negates both.
             EXPECT_FLOAT_EQ(Input::mouseScrollDelta().y, -1);
             EXPECT_FLOAT_EQ(Input::mouseScrollDelta().x, 2);
         }},
        {"losing focus pauses the app",
         {Window(SDL_WINDOWEVENT_FOCUS_LOST)},
         [] { EXPECT_TRUE(Application::isPaused()); }},
        {"minimising pauses the app",
         {Window(SDL_WINDOWEVENT_MINIMIZED)},
         [] { EXPECT_TRUE(Application::isPaused()); }},
        {"focus back resumes it",
         {Window(SDL_WINDOWEVENT_FOCUS_LOST), Window(SDL_WINDOWEVENT_FOCUS_GAINED)},
         [] { EXPECT_FALSE(Application::isPaused()); }},
        {"closing the window quits",
         {Window(SDL_WINDOWEVENT_CLOSE)},
         [] { EXPECT_TRUE(Application::isQuitRequested()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Pauses, quit requests, held buttons and touches live in the engine and not in SdlInput,
        // so they are cleared before each case. Otherwise the focus case, for one, would leave the
        // app paused for those after it.
        Engine::ResetEngine();
        InputBackend::Reset();
        Input::SetMultiTouchEnabled(true);
        // A new object per case starts focused, not minimised and with no fingers known.
        SdlInput input(nullptr);
        for (const SDL_Event& e : c.events) input.Handle(e);
        StepFrames(1);
        c.check();
    }
}

// Both events arrive before the first step, yet the game must see the press in one frame and the
// release in the next; if they were merged, a quick click would be lost.
TEST_F(SdlInputTest, APressAndReleaseWithinOneFrameIsStillAClickOverTwoFrames) {
    SdlInput input(nullptr);
    input.Handle(MouseButton(true, 10, 10));
    input.Handle(MouseButton(false, 10, 10));
    StepFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    StepFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(SdlInputTest, ALiftedFingerFreesItsId) {
    SdlInput input(nullptr);
    input.Handle(Finger(SDL_FINGERDOWN, 500, 0.5f, 0.5f));
    StepFrames(1);
    input.Handle(Finger(SDL_FINGERUP, 500, 0.5f, 0.5f));
    // Steps past the release before the next press, so that the lifted finger is no longer counted
    // among the touches below.
    StepFrames(2);
    input.Handle(Finger(SDL_FINGERDOWN, 501, 0.2f, 0.5f));
    StepFrames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    // SDL's id changed from 500 to 501, but the engine's id 0 was freed by the release and is
    // handed out again.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
}

}  // namespace
}  // namespace Engine
