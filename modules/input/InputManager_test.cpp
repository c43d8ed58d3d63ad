/*
 * Plays scripted mouse, touch and key input through the headless backend and checks what
 * `InputManager` does with it. Tests make targets with `MakeTarget`, queue input with
 * `HeadlessInput`, run it with `Play`, then compare the event log from `Drain` with the expected
 * strings. `Drain` also empties the log, so each call covers just the events since the one before.
 * Positions use a camera showing 5 units above and below its centre on a 1280 x 720 screen, which
 * makes one unit 72 pixels.
 */
#include "modules/input/InputManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform/headless/HeadlessInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObjects.h"
#include "modules/input/InputTest.h"
#include "modules/input/UserInput.h"
#include "modules/input/Util.h"

namespace Tovix::Module::Input {
namespace {

using Engine::GameObject;
using Engine::Vector2;
using Engine::Vector3;
using Engine::Headless::HeadlessInput;
using Testing::InputTest;
using ETouchType = InputManager::ETouchType;

using Strings = std::vector<std::string>;

// Adds to the shared fixture a recorder for touch starts and a UI element that can block presses.
// Both are opt-in: a test calls the helper before it queues its input.
class InputManagerTest : public InputTest {
protected:
    // Every touch start as "Kind@x,y".
    void RecordTouchStarts() {
        Manager()->OnTouchStartEvent.AddListener(
            Engine::Action<ETouchType, Vector3>::Unowned([this](ETouchType kind, Vector3 p) {
                // Indexed by the enum's value, so the order must match `ETouchType`: 0, 1, 2.
                const char* names[] = {"None", "UserInput", "UI"};
                // Rounding to whole units hides the small error of the trip through pixels, so
                // -2.9999 reads "-3". Tests that compare these strings press at whole coordinates.
                starts.push_back(std::string(names[static_cast<int>(kind)]) + "@" + std::to_string(std::lround(p.x)) +
                                 "," + std::to_string(std::lround(p.y)));
            }));
    }
    // A full-screen-centre UI button (200 x 200 pixels) on an overlay canvas with an event system.
    void RaiseUIButton() {
        // Without an event system nothing counts as over the UI, and the button would block no
        // press.
        GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
        auto* canvas = GameObject::Create("Canvas")->AddComponent<Engine::Canvas>();
        GameObject* b = Engine::CreateUIObject("UIButton", canvas->transform());
        static_cast<Engine::RectTransform*>(b->transform())->SetSizeDelta({200, 200});
        b->AddComponent<Engine::Image>();
    }
    // Separate from the log that `Drain` empties; it grows through the whole test.
    Strings starts;
};

// ---- who takes the press ----

struct OrderCase {
    const char* name;
    int firstOrder;
    int secondOrder;
    // The complete log entry; the test derives the matching release entry from it.
    const char* pressed;
    // GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its
    // raw bytes.
    friend void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }
};

// The two orders are swapped between the first cases so that neither the order of adding nor the
// position can explain the result. The negative pair shows that -1 still beats -3.
const OrderCase ORDER_CASES[] = {
    {"the later-added one draws on top", 5, 10, "second.press"},
    {"the earlier-added one draws on top", 10, 5, "first.press"},
    {"below zero", -3, -1, "second.press"},
};

class PressOrder : public InputManagerTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(PressOrder, TheHighestSortingOrderUnderThePointerTakesThePress) {
    const OrderCase& c = GetParam();
    MakeTarget("first", {0, 0, 0}, c.firstOrder);
    // Targets are one unit wide, so the first spans x -0.5 to 0.5 and the second -0.3 to 0.7. The
    // press at 0.1 lies in both, leaving the sorting order to decide.
    MakeTarget("second", {0.2f, 0, 0}, c.secondOrder);
    HeadlessInput::PressWorld({0.1f, 0, 0});
    HeadlessInput::ReleaseWorld({0.1f, 0, 0});
    Play();
    const std::string p = c.pressed;
    // "second.press" gives "second", so "second.release" must follow and the other target must log
    // nothing.
    const std::string who = p.substr(0, p.find('.'));
    EXPECT_EQ(Drain(), (Strings{p, who + ".release"}));
}

INSTANTIATE_TEST_SUITE_P(InputManager, PressOrder, ::testing::ValuesIn(ORDER_CASES));

TEST_F(InputManagerTest, TheListKeepsItsOrderUntilSortedAgain) {
    UserInput* low = MakeTarget("low", {0, 0, 0}, 5);
    MakeTarget("high", {0, 0, 0}, 10);
    // Raises the lower target above the other after both were added and sorted. The list still
    // reads high, low until `SortByZOrder` reads the orders again and finds 20 against 10.
    low->GetComponent<Engine::SpriteRenderer>()->sortingOrder = 20;
    HeadlessInput::PressWorld({0, 0, 0});
    HeadlessInput::ReleaseWorld({0, 0, 0});
    Play();
    EXPECT_EQ(Drain(), (Strings{"high.press", "high.release"})) << "re-layering alone does not re-sort";
    Manager()->SortByZOrder();
    StepFrames(60);
    HeadlessInput::PressWorld({0, 0, 0});
    HeadlessInput::ReleaseWorld({0, 0, 0});
    Play();
    EXPECT_EQ(Drain(), (Strings{"low.press", "low.release"}));
}

TEST_F(InputManagerTest, ACallersOwnOrderDecidesUntilTheNextAdd) {
    MakeTarget("a", {0, 0, 0}, 10);
    MakeTarget("b", {0, 0, 0}, 5);
    // Reverse name order puts "b" first although its drawing order, 5, is below a's 10.
    Manager()->Sort([](UserInput* x, UserInput* y) { return x->name() > y->name(); });
    EXPECT_EQ(Manager()->targets().front()->name(), "b");
    // `compare` returns a negative number when x's name comes first, which is the three-way form
    // expected here.
    Manager()->SortByComparison([](UserInput* x, UserInput* y) { return x->name().compare(y->name()); });
    EXPECT_EQ(Manager()->targets().front()->name(), "a");
}

TEST_F(InputManagerTest, TheUIInFrontTakesThePressAndNoTargetIsPressed) {
    // The button sits over the screen's centre, which is the world origin where both targets lie.
    // An empty log shows that neither was pressed; the start is still announced, as UI.
    RaiseUIButton();
    MakeTarget("low", {0, 0, 0}, 5);
    MakeTarget("high", {0, 0, 0}, 10);
    RecordTouchStarts();
    StepFrames(1);
    HeadlessInput::PressWorld({0, 0, 0});
    HeadlessInput::ReleaseWorld({0, 0, 0});
    Play();
    EXPECT_TRUE(Drain().empty());
    EXPECT_EQ(starts, (Strings{"UI@0,0"}));
}

// One press, by mouse or by finger, with the "Kind@x,y" string it must announce.
struct StartCase {
    const char* name;
    bool mouse;
    Vector3 at;
    const char* expected;
    friend void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }
};

const StartCase START_CASES[] = {
    {"mouse on a target", true, {2, 1, 0}, "UserInput@2,1"},
    {"mouse on nothing", true, {-3, -2, 0}, "None@-3,-2"},
    {"finger on a target", false, {2, 1, 0}, "UserInput@2,1"},
    {"finger on nothing", false, {-3, -2, 0}, "None@-3,-2"},
};

class TouchStart : public InputManagerTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(TouchStart, EachPressIsAnnouncedOnceWithWhatItLandedOn) {
    const StartCase& c = GetParam();
    // With false, the same World calls below arrive as a finger and run through the touch step.
    HeadlessInput::SetMousePresent(c.mouse);
    // Two units wide and high around (2, 1), so it covers x 1 to 3 and y 0 to 2; (-3, -2) is well
    // outside.
    MakeTarget("t", {2, 1, 0}, 0, true, {2, 2});
    RecordTouchStarts();
    HeadlessInput::PressWorld(c.at);
    // The move and the release are there to show that they announce nothing further.
    HeadlessInput::MoveWorld(c.at + Vector3(0.5f, 0, 0));
    HeadlessInput::ReleaseWorld(c.at);
    Play();
    EXPECT_EQ(starts, Strings{c.expected});
}

INSTANTIATE_TEST_SUITE_P(InputManager, TouchStart, ::testing::ValuesIn(START_CASES));

// ---- what can be pressed ----

TEST_F(InputManagerTest, AClickOnlyTargetIsPressedAndReleasedButNeverMoves) {
    // The false argument turns dragging off, so `DragTo` returns before it moves the target or
    // raises `onDrag`. The release comes at (2, 1), outside the target, and is still delivered
    // because it goes to the held target without a new hit test.
    UserInput* t = MakeTarget("click", {0, 0, 0}, 0, false);
    HeadlessInput::PressWorld({0, 0, 0});
    HeadlessInput::MoveWorld({2, 1, 0});
    HeadlessInput::ReleaseWorld({2, 1, 0});
    Play();
    EXPECT_EQ(Drain(), (Strings{"click.press", "click.release"}));
    EXPECT_EQ(t->transform()->position(), Vector3(0, 0, 0));
}

TEST_F(InputManagerTest, NonInteractableOrUnusedTargetsAreSkippedForTheOneBeneath) {
    // Sorted by order the list is unused (9), off (5), beneath (1). The first press has to pass
    // over two entries; the second stops at "off", while "unused" is still skipped because both
    // its uses stay false.
    MakeTarget("beneath", {0, 0, 0}, 1);
    UserInput* off = MakeTarget("off", {0, 0, 0}, 5);
    UserInput* unused = MakeTarget("unused", {0, 0, 0}, 9);
    off->SetInteractable(false);
    unused->useClick = false;
    unused->useDrag = false;
    HeadlessInput::PressWorld({0, 0, 0});
    HeadlessInput::ReleaseWorld({0, 0, 0});
    Play();
    EXPECT_EQ(Drain(), (Strings{"beneath.press", "beneath.release"}));
    off->SetInteractable(true);
    HeadlessInput::PressWorld({0, 0, 0});
    HeadlessInput::ReleaseWorld({0, 0, 0});
    Play();
    EXPECT_EQ(Drain(), (Strings{"off.press", "off.release"}));
}

TEST_F(InputManagerTest, AHiddenTargetTakesNoTouch) {
    UserInput* t = MakeTarget("t", {0, 0, 0});
    // Only the collider is switched off. The `UserInput` itself stays enabled, so this does not
    // depend on the manager's check for disabled targets.
    t->GetComponent<Engine::BoxCollider2D>()->SetEnabled(false);
    HeadlessInput::PressWorld({0, 0, 0});
    HeadlessInput::ReleaseWorld({0, 0, 0});
    Play();
    EXPECT_TRUE(Drain().empty());
}

// ---- dragging ----

TEST_F(InputManagerTest, TheGrabOffsetIsKeptAndOnlyMovingFramesRaiseDrag) {
    UserInput* t = MakeTarget("t", {0, 0, 0.5f}, 0, true, {2, 2});
    // Grabbing off-centre gives an offset of (-0.5, 0.25). The last move, to (1.5, 1.75), must
    // therefore leave the centre at (1, 2).
    HeadlessInput::PressWorld({0.5f, -0.25f, 0});
    HeadlessInput::MoveWorld({2.5f, 0.75f, 0});
    // Three frames with the button down and the pointer still; they must add no "t.drag", which
    // leaves two for the two moves.
    HeadlessInput::Idle(3);
    HeadlessInput::MoveWorld({1.5f, 1.75f, 0});
    Play();
    EXPECT_EQ(Drain(), (Strings{"t.press", "t.drag", "t.drag"}));
    const Vector3 p = t->transform()->position();
    EXPECT_NEAR(p.x, 1.0f, 1e-3f);
    EXPECT_NEAR(p.y, 2.0f, 1e-3f);
    EXPECT_FLOAT_EQ(p.z, 0.5f) << "the target keeps its own depth";
    EXPECT_TRUE(t->IsClicked);
    HeadlessInput::ReleaseWorld({1.5f, 1.75f, 0});
    Play();
    EXPECT_FALSE(t->IsClicked);
    // The mouse position can be read with nothing held, so the result is the pointer's place, not
    // the target's.
    const Vector2 w = Manager()->GetInputWorldPosition2d();
    EXPECT_NEAR(w.x, 1.5f, 1e-3f);
}

// One restriction, applied to a target at the origin, with the drag and where the target must end.
struct LockCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table must not capture anything.
    void (*set)(UserInput&);
    Vector3 drag;      // pointer move from the target's centre
    Vector3 expected;  // where the target ends
    friend void PrintTo(const LockCase& c, std::ostream* os) { *os << c.name; }
};

// A lock on one direction must not affect its opposite: with left locked, a drag to x -2 stays at
// 0 but one to x 2 arrives. The other axis moves freely in every case.
const LockCase LOCK_CASES[] = {
    {"no locks", [](UserInput&) {}, {-2, 1, 0}, {-2, 1, 0}},
    {"x axis locked", [](UserInput& u) { u.allowXAxis = false; }, {-2, 1, 0}, {0, 1, 0}},
    {"left locked, dragged left", [](UserInput& u) { u.allowLeft = false; }, {-2, 1, 0}, {0, 1, 0}},
    {"left locked, dragged right", [](UserInput& u) { u.allowLeft = false; }, {2, 1, 0}, {2, 1, 0}},
    {"right locked, dragged right", [](UserInput& u) { u.allowRight = false; }, {2, -1, 0}, {0, -1, 0}},
    {"y axis locked", [](UserInput& u) { u.allowYAxis = false; }, {-2, 1, 0}, {-2, 0, 0}},
    {"up locked, dragged up", [](UserInput& u) { u.allowUp = false; }, {1, 2, 0}, {1, 0, 0}},
    {"up locked, dragged down", [](UserInput& u) { u.allowUp = false; }, {1, -2, 0}, {1, -2, 0}},
    {"down locked, dragged down", [](UserInput& u) { u.allowDown = false; }, {1, -2, 0}, {1, 0, 0}},
};

class Locks : public InputManagerTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(Locks, LockedAxesAndDirectionsKeepTheCurrentValue) {
    const LockCase& c = GetParam();
    UserInput* t = MakeTarget("t", {0, 0, 0});
    c.set(*t);
    HeadlessInput::PressWorld({0, 0, 0});
    // Going halfway first makes the lock hold over two steps. With left locked, the pointer passes
    // (-1, 0.5) and then (-2, 1), and x must stay at 0 both times.
    HeadlessInput::MoveWorld(c.drag * 0.5f);
    HeadlessInput::MoveWorld(c.drag);
    Play();
    const Vector3 p = t->transform()->position();
    EXPECT_NEAR(p.x, c.expected.x, 1e-3f);
    EXPECT_NEAR(p.y, c.expected.y, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(InputManager, Locks, ::testing::ValuesIn(LOCK_CASES));

// A screen size and the furthest x the centre may reach from the camera. The limits come to about
// 5.67, 7.89 and 9.83. Without the cap the widest screen would allow 5 x 2.4 - 1 = 11, so that
// case fails if the cap is lost.
struct ScreenCase {
    const char* name;
    int width, height;
    float limitX;  // the centre's largest x: orthographic size x min(aspect, 2.16666) - the padding
    friend void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }
};

// A circle of radius 0.5 at world scale 2 reaches 1 unit from its centre; the camera shows 5 units
// above and below its centre.
const ScreenCase SCREEN_CASES[] = {
    {"4:3", 1024, 768, 5.0f * 1024 / 768 - 1},
    {"16:9", 1920, 1080, 5.0f * 16 / 9 - 1},
    {"2.4:1, capped at 2.16666, not 2.4", 2400, 1000, 5.0f * 2.16666f - 1},
};

class ScreenClamp : public InputManagerTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(ScreenClamp, TheCentreStaysInsideTheScreenLessThePadding) {
    const ScreenCase& c = GetParam();
    Engine::Screen::SetSize(c.width, c.height);
    GameObject* go = GameObject::Create("ball");
    // Kept inactive until the scale, the radius and `useDrag` are set, so the target is first
    // enabled with all of them in place.
    go->SetActive(false);
    go->transform()->SetLocalScale({2, 2, 1});
    go->AddComponent<Engine::CircleCollider2D>()->radius = 0.5f;
    UserInput* t = go->AddComponent<UserInput>();
    t->useDrag = true;
    go->SetActive(true);
    // An off-centre camera shows that the limits follow the camera and not the world origin. At
    // 4:3 the right limit becomes 0.5 + 5.67 = 6.17 and the top one -0.25 + 4 = 3.75.
    camera->transform()->SetPosition({0.5f, -0.25f, -10});
    const Vector3 c0(0.5f, -0.25f, 0);
    go->transform()->SetPosition(c0);
    HeadlessInput::PressWorld(c0);
    // 40 units is beyond every limit in the table, so the clamp alone decides where both axes end.
    HeadlessInput::MoveWorld(c0 + Vector3(40, 40, 0));
    Play();
    EXPECT_NEAR(t->transform()->position().x, 0.5f + c.limitX, 1e-3f);
    EXPECT_NEAR(t->transform()->position().y, -0.25f + 5 - 1, 1e-3f);
    // The same grab continues to the opposite corner, which checks the left and bottom limits
    // without a new press.
    HeadlessInput::MoveWorld(c0 - Vector3(40, 40, 0));
    Play();
    EXPECT_NEAR(t->transform()->position().x, 0.5f - c.limitX, 1e-3f);
    EXPECT_NEAR(t->transform()->position().y, -0.25f - 5 + 1, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(InputManager, ScreenClamp, ::testing::ValuesIn(SCREEN_CASES));

TEST_F(InputManagerTest, AResizedScreenAppliesAtTheNextDragStep) {
    UserInput* t = MakeTarget("t", {0, 0, 0});  // half a unit from its centre to each edge
    HeadlessInput::PressWorld({0, 0, 0});
    HeadlessInput::MoveWorld({4, 0, 0});
    Play();
    // The target is held at x 4, inside the old limit of about 8.39. A square screen shows 5 units
    // to each side, so the next step must stop it at 4.5.
    Engine::Screen::SetSize(1000, 1000);
    HeadlessInput::MoveWorld({30, 0, 0});
    Play();
    EXPECT_NEAR(t->transform()->position().x, 5.0f - 0.5f, 1e-3f);
}

TEST_F(InputManagerTest, TheBoundaryBoxReplacesTheScreenAndItsScaleDoesNotCount) {
    GameObject* area = GameObject::Create("area");
    area->transform()->SetPosition({1, 1, 0});
    // If the scale counted, the box would be 12 x 6 instead of 4 x 2, and the limits below would
    // all be wrong.
    area->transform()->SetLocalScale({3, 3, 1});
    auto* box = area->AddComponent<Engine::BoxCollider2D>();
    // With the offset the box is centred on (1.5, 1) and spans x -0.5 to 3.5 and y 0 to 2.
    box->size = {4, 2};
    box->offset = {0.5f, 0};
    UserInput* t = MakeTarget("t", {1, 1, 0});
    t->customPaddingLeft = 0.25f;
    // The padding was changed after the target was made, so its collider data is refreshed before
    // the drag starts.
    t->RefreshColliderData();
    Manager()->MovableBoundary = box;
    HeadlessInput::PressWorld({1, 1, 0});
    HeadlessInput::MoveWorld({-20, 20, 0});
    Play();
    // left = 1 + 0.5 - 2 + (0.5 + 0.25); top = 1 + 0 + 1 - 0.5
    EXPECT_NEAR(t->transform()->position().x, 0.25f, 1e-3f);
    EXPECT_NEAR(t->transform()->position().y, 1.5f, 1e-3f);
    HeadlessInput::MoveWorld({20, -20, 0});
    Play();
    // The extra padding belongs to the left side alone: right is 3.5 - 0.5 = 3 and bottom is 0 +
    // 0.5 = 0.5.
    EXPECT_NEAR(t->transform()->position().x, 3.0f, 1e-3f);
    EXPECT_NEAR(t->transform()->position().y, 0.5f, 1e-3f);
    // The box goes away during the grab. The next drag step must fall back to the screen, whose
    // right limit is 8.89 - 0.5 and whose bottom limit is -5 + 0.5.
    Engine::Destroy(area);
    HeadlessInput::MoveWorld({30, -30, 0});
    Play();
    EXPECT_NEAR(t->transform()->position().x, 5.0f * 16 / 9 - 0.5f, 1e-3f) << "a destroyed box counts as unset";
    EXPECT_NEAR(t->transform()->position().y, -4.5f, 1e-3f);
}

TEST_F(InputManagerTest, WithoutBoundraryScreenTheTargetGoesAnywhere) {
    UserInput* t = MakeTarget("t", {0, 0, 0});
    t->boundraryScreen = false;
    HeadlessInput::PressWorld({0, 0, 0});
    // Both values exceed the screen limits of about 8.39 and 4.5, so any clamping would show.
    HeadlessInput::MoveWorld({12, -9, 0});
    Play();
    EXPECT_NEAR(t->transform()->position().x, 12.0f, 1e-3f);
    EXPECT_NEAR(t->transform()->position().y, -9.0f, 1e-3f);
}

// ---- how a grab ends ----

TEST_F(InputManagerTest, DisablingTheHeldTargetMidDragDropsTheGrabWithoutARelease) {
    UserInput* t = MakeTarget("t", {0, 0, 0});
    // Switches the target off from inside its own first drag event, while `DragTo` is still
    // running. The second move and the release must then find nothing held.
    t->onDrag.AddListener(Engine::Action<UserInput*>(t, [](UserInput* u) { u->SetEnabled(false); }));
    // Stands clear of the first target's path and shows that a dropped grab does not block the
    // next one.
    UserInput* other = MakeTarget("other", {-3, 0, 0});
    HeadlessInput::PressWorld({0, 0, 0});
    HeadlessInput::MoveWorld({1, 0, 0});
    HeadlessInput::MoveWorld({2, 0, 0});
    HeadlessInput::ReleaseWorld({2, 0, 0});
    Play();
    EXPECT_EQ(Drain(), (Strings{"t.press", "t.drag"}));
    EXPECT_NEAR(t->transform()->position().x, 1.0f, 1e-3f) << "no move after the drop";
    EXPECT_TRUE(t->IsClicked) << "a dropped grab is not a release";
    EXPECT_EQ(Manager()->inputTarget(), nullptr);
    HeadlessInput::PressWorld({-3, 0, 0});
    HeadlessInput::MoveWorld({-2, 0, 0});
    HeadlessInput::ReleaseWorld({-2, 0, 0});
    Play();
    EXPECT_EQ(Drain(), (Strings{"other.press", "other.drag", "other.release"}));
    EXPECT_NEAR(other->transform()->position().x, -2.0f, 1e-3f);
}

TEST_F(InputManagerTest, AHeldTargetDestroyedMidDragIsForgottenSafely) {
    UserInput* t = MakeTarget("t", {0, 0, 0});
    HeadlessInput::PressWorld({0, 0, 0});
    Play();
    // The grab outlives its target here. The manager's `Ref` reads as null from then on, so the
    // move and the release do nothing; `t` must not be used after this line.
    Engine::Destroy(t->gameObject());
    HeadlessInput::MoveWorld({1, 0, 0});
    HeadlessInput::ReleaseWorld({1, 0, 0});
    Play();
    EXPECT_EQ(Drain(), Strings{"t.press"});
    EXPECT_TRUE(Manager()->targets().empty());
}

TEST_F(InputManagerTest, IsEnterFollowsTheMousePressAndTheReleasePoint) {
    UserInput* t = MakeTarget("t", {0, 0, 0});
    t->boundraryScreen = false;
    // Pins the target at x 0 so that it cannot follow the pointer. A release at x 3 is then
    // outside it, while one at 0.2 is within its half unit.
    t->allowXAxis = false;
    // The flag has to be sampled inside the handler, because it is reset as soon as the handlers
    // return.
    std::vector<bool> atRelease;
    t->onRelease.AddListener(
        Engine::Action<UserInput*>(t, [&atRelease](UserInput* u) { atRelease.push_back(u->IsEnter); }));
    HeadlessInput::PressWorld({0, 0, 0});
    Play();
    EXPECT_TRUE(t->IsEnter) << "a mouse press is over the target";
    HeadlessInput::MoveWorld({3, 0, 0});
    HeadlessInput::ReleaseWorld({3, 0, 0});
    Play();
    HeadlessInput::PressWorld({0, 0, 0});
    HeadlessInput::ReleaseWorld({0.2f, 0, 0});
    Play();
    EXPECT_EQ(atRelease, (std::vector<bool>{false, true}));
    EXPECT_FALSE(t->IsEnter) << "false again once the release handlers ran";
}

TEST_F(InputManagerTest, ATouchPressLeavesIsEnterAsItWas) {
    HeadlessInput::SetMousePresent(false);
    // A touch press sets `IsClicked` only, so `IsEnter` still has its initial false.
    UserInput* t = MakeTarget("t", {0, 0, 0});
    HeadlessInput::PressWorld({0, 0, 0});
    Play();
    EXPECT_TRUE(t->IsClicked);
    EXPECT_FALSE(t->IsEnter);
}

TEST_F(InputManagerTest, EscapeDuringATouchDragReleasesWithTheFingersPosition) {
    HeadlessInput::SetMousePresent(false);
    UserInput* t = MakeTarget("t", {0, 0, 0});
    bool enterAtRelease = false;
    t->onRelease.AddListener(
        Engine::Action<UserInput*>(t, [&enterAtRelease](UserInput* u) { enterAtRelease = u->IsEnter; }));
    // The screen's centre, which is the world origin. The move of 10 pixels that follows is about
    // 0.14 units, enough for one drag.
    HeadlessInput::TouchBegin(0, {640, 360});
    HeadlessInput::TouchMove(0, {650, 360});
    Play();
    // The finger is still down when the key arrives, so the release finds its position over the
    // target and logs no warning.
    HeadlessInput::KeyDown(Engine::EKeyCode::Escape);
    Play();
    EXPECT_EQ(Drain(), (Strings{"t.press", "t.drag", "t.release"}));
    EXPECT_TRUE(enterAtRelease);
    EXPECT_FALSE(Logged(InputManager::NO_POINTER_WARNING));
    // The same finger keeps moving, but the release set the held id back to -1, so it no longer
    // matches.
    HeadlessInput::TouchMove(0, {700, 360});
    Play();
    EXPECT_TRUE(Drain().empty()) << "the finger still down holds nothing";
}

TEST_F(InputManagerTest, GoingToTheBackgroundReleasesWithTheFingerGone) {
    HeadlessInput::SetMousePresent(false);
    UserInput* t = MakeTarget("t", {3, 0, 0}, 0, true, {8, 2});  // also covers the origin
    std::vector<bool> enter;
    t->onRelease.AddListener(Engine::Action<UserInput*>(t, [&enter](UserInput* u) { enter.push_back(u->IsEnter); }));
    HeadlessInput::PressWorld({4, 0, 0});
    Play();
    // No touch is left when the release runs, so the position falls back to the origin with a
    // warning. The box spans x -1 to 7, which is why `IsEnter` still comes out true.
    HeadlessInput::Pause();
    Play();
    EXPECT_EQ(Drain(), (Strings{"t.press", "t.release"}));
    EXPECT_TRUE(Logged(InputManager::NO_POINTER_WARNING));
    EXPECT_EQ(enter, std::vector<bool>{true}) << "computed at (0, 0, 0), which the box covers";
}

TEST_F(InputManagerTest, PauseReleasesTheHeldTargetAndIgnoresPresses) {
    UserInput* t = MakeTarget("t", {0, 0, 0});
    HeadlessInput::PressWorld({0, 0, 0});
    Play();
    // The next frame releases the held target, and the paused frames after it find nothing to
    // release, hence a single "t.release". Neither the move nor the new press gets through.
    Manager()->Pause = true;
    HeadlessInput::MoveWorld({1, 0, 0});
    HeadlessInput::ReleaseWorld({1, 0, 0});
    HeadlessInput::PressWorld({0, 0, 0});
    Play();
    EXPECT_EQ(Drain(), (Strings{"t.press", "t.release"}));
    EXPECT_NEAR(t->transform()->position().x, 0.0f, 1e-6f);
}

TEST_F(InputManagerTest, AReleaseHandlerThatReleasesAgainIsHeardOnce) {
    UserInput* t = MakeTarget("t", {0, 0, 0});
    // The target is still held while its handlers run. Without the manager's guard this call would
    // raise `onRelease` again and never come to an end.
    t->onRelease.AddListener(
        Engine::Action<UserInput*>(t, [](UserInput*) { InputManager::Instance()->InputRelease(); }));
    HeadlessInput::PressWorld({0, 0, 0});
    HeadlessInput::ReleaseWorld({0, 0, 0});
    Play();
    EXPECT_EQ(Drain(), (Strings{"t.press", "t.release"}));
}

// ---- fingers ----

TEST_F(InputManagerTest, ASecondFingerNeitherPressesNorMovesWhileTheFirstHoldsATarget) {
    HeadlessInput::SetMousePresent(false);
    UserInput* a = MakeTarget("a", {-2, 0, 0});
    UserInput* b = MakeTarget("b", {2, 0, 0});
    RecordTouchStarts();
    // Converts world units to touch pixels. The y is flipped because these touches count from the
    // top of the 720-pixel screen: (2, 1) is at screen (784, 432) and becomes (784, 288).
    auto px = [](Vector3 w) {
        const Vector3 s = Engine::Camera::main()->WorldToScreenPoint(w);
        return Vector2(s.x, 720 - s.y);
    };
    HeadlessInput::TouchBegin(0, px({-2, 0, 0}));
    // Lands squarely on "b", yet finger 0 already holds "a", so it neither presses nor adds an
    // entry to `starts`.
    HeadlessInput::TouchBegin(1, px({2, 0, 0}));
    HeadlessInput::TouchMove(1, px({2, 1, 0}));
    HeadlessInput::TouchMove(0, px({-2, -1, 0}));
    // The second finger lifts first, which must not release "a"; only the lift of finger 0 does.
    HeadlessInput::TouchEnd(1, px({2, 1, 0}));
    HeadlessInput::TouchEnd(0, px({-2, -1, 0}));
    Play();
    EXPECT_EQ(Drain(), (Strings{"a.press", "a.drag", "a.release"}));
    EXPECT_EQ(starts, Strings{"UserInput@-2,0"});
    EXPECT_NEAR(a->transform()->position().y, -1.0f, 1e-3f);
    EXPECT_NEAR(b->transform()->position().y, 0.0f, 1e-6f);
}

TEST_F(InputManagerTest, WhenTheFirstFingerHitNothingTheSecondCanPress) {
    HeadlessInput::SetMousePresent(false);
    UserInput* b = MakeTarget("b", {2, 0, 0});
    RecordTouchStarts();
    auto px = [](Vector3 w) {
        const Vector3 s = Engine::Camera::main()->WorldToScreenPoint(w);
        return Vector2(s.x, 720 - s.y);
    };
    // Hits empty space, so it is announced as "None" and leaves the held id at -1. That is what
    // lets finger 1 press "b".
    HeadlessInput::TouchBegin(0, px({-2, 0, 0}));
    HeadlessInput::TouchBegin(1, px({2, 0, 0}));
    HeadlessInput::TouchMove(0, px({-2, 2, 0}));
    HeadlessInput::TouchMove(1, px({2, 1, 0}));
    HeadlessInput::TouchEnd(0, px({-2, 2, 0}));
    // A frame between the two lifts, in which "b" has to remain held after finger 0 has gone.
    HeadlessInput::Idle(1);
    HeadlessInput::TouchEnd(1, px({2, 1, 0}));
    Play();
    EXPECT_EQ(Drain(), (Strings{"b.press", "b.drag", "b.release"})) << "only the second finger's lift releases";
    EXPECT_EQ(starts, (Strings{"None@-2,0", "UserInput@2,0"}));
    EXPECT_NEAR(b->transform()->position().y, 1.0f, 1e-3f);
}

// ---- position, state and the UI ----

TEST_F(InputManagerTest, WithNoPointerThePositionIsTheOriginWithAWarning) {
    HeadlessInput::SetMousePresent(false);
    StepFrames(1);
    EXPECT_EQ(Manager()->GetState(), InputManager::State::None);
    EXPECT_EQ(Manager()->GetInputWorldPosition(), Vector3(0, 0, 0));
    // Spelled out instead of using the constant, so that a change to the warning's text fails
    // here.
    EXPECT_TRUE(Logged("Touch Input 상태가 아닌데 터치좌표 호출함수가 실행되었음. return Vector3.zero"));
    HeadlessInput::TouchBegin(0, {0, 0});
    Play();
    EXPECT_EQ(Manager()->GetState(), InputManager::State::Touch);
    // The finger is still down, but a present mouse takes precedence over it.
    HeadlessInput::SetMousePresent(true);
    EXPECT_EQ(Manager()->GetState(), InputManager::State::Mouse);
}

TEST_F(InputManagerTest, WithoutAnEventSystemNothingIsOverTheUI) {
    auto* canvas = GameObject::Create("Canvas")->AddComponent<Engine::Canvas>();
    GameObject* b = Engine::CreateUIObject("image", canvas->transform());
    // Larger than the whole screen, so the pointer is over the image wherever it is; only the lack
    // of an event system can make the first answer false.
    static_cast<Engine::RectTransform*>(b->transform())->SetSizeDelta({2000, 2000});
    b->AddComponent<Engine::Image>();
    HeadlessInput::Press({640, 360});
    Play();
    EXPECT_FALSE(Util::IsMouseOverUI());
    GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
    // The answer changes without another frame, so the event system is looked up at the time of
    // the call.
    EXPECT_TRUE(Util::IsMouseOverUI());
    EXPECT_TRUE(Util::IsTouchOverUI(7)) << "an index without a touch asks about the mouse";
}

// The manager's step runs after every other per-frame step, so a flag its press handler sets is
// first seen elsewhere in the next frame.
class PressWatcher : public Engine::Behaviour {
public:
    Engine::Ref<UserInput> target;
    std::vector<bool> seen;
    // Adds one entry per frame; an unset or destroyed target counts as not clicked.
    void Update() override { seen.push_back(target && target->IsClicked); }
};

TEST_F(InputManagerTest, OtherStepsSeeAPressFromTheNextFrame) {
    UserInput* t = MakeTarget("t", {0, 0, 0});
    StepFrames(1);  // the manager has started
    auto* watcher = GameObject::Create("watcher")->AddComponent<PressWatcher>();
    watcher->target = t;
    StepFrames(1);  // the watcher has started
    // Drops the entries from start-up, leaving one for the press frame and one for the idle frame.
    // Had the manager run first, the result would be true, true.
    watcher->seen.clear();
    HeadlessInput::PressWorld({0, 0, 0});
    HeadlessInput::Idle(1);
    Play();
    EXPECT_EQ(watcher->seen, (std::vector<bool>{false, true}));
}

}  // namespace
}  // namespace Tovix::Module::Input
