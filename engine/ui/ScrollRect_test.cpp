/*
 * Scripts mouse, finger and wheel input against a headless UI and checks how far a vertical list
 * moves, which rows are clicked and whether the change event is raised. The fixture builds the
 * canvas, the view and its rows; a test then queues its input and steps frames, which play one
 * queued event each. The number of frames stepped therefore decides whether a check sees the list
 * while it is held, just released or long at rest. The checks read the content's anchored y, which
 * runs from 0 at the top of the list to 700 at its end (1000 of content less 300 of view).
 */
#include "engine/ui/ScrollRect.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UITestSupport.h"

namespace Engine {
namespace {

using namespace Testing;
using Headless::HeadlessInput;

// A list of ten 100-high rows in a 400 x 300 view at the screen's centre; the view's top edge is
// at y 510, so the screen's centre (640, 360) is on row 1.
class ScrollRectTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        MakeEventSystem();
        Canvas* canvas = MakeCanvas("canvas");
        Image* view = MakeImage("view", canvas->transform(), {0, 0}, {400, 300});
        view->gameObject()->AddComponent<RectMask2D>();
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        // With sideways movement off, a sideways wheel stroke has to be turned into vertical
        // movement, which one of the wheel cases relies on.
        scroll->horizontal = false;
        content = static_cast<RectTransform*>(MakeRect("content", view->transform(), {0, 0}, {400, 1000})->transform());
        // Anchored and pivoted at the top edge, the content has y 0 when its top meets the view's
        // top, and y grows as the list moves up to show later rows.
        content->SetAnchorMin(Vector2(0.5f, 1));
        content->SetAnchorMax(Vector2(0.5f, 1));
        content->SetPivot(Vector2(0.5f, 1));
        content->SetAnchoredPosition(Vector2(0, 0));
        scroll->content = content;
        for (int i = 0; i < 10; ++i) {
            Image* row = MakeImage("row" + std::to_string(i), content, {0, 0}, {400, 100});
            auto* rt = row->rectTransform();
            rt->SetAnchorMin(Vector2(0.5f, 1));
            rt->SetAnchorMax(Vector2(0.5f, 1));
            // Row centres lie 50, 150, 250 and so on below the content's top. Row 1 spans 100 to
            // 200 below it, so screen y 360, which is 150 below the view's top, hits its middle.
            rt->SetAnchoredPosition(Vector2(0, -50.0f - 100.0f * static_cast<float>(i)));
            auto* button = row->gameObject()->AddComponent<Button>();
            button->onClick.AddListener(Action<>::Unowned([this, i] { clicked.push_back(i); }));
        }
        // The count is not reset after setup, so building the scene must not raise the event
        // either.
        scroll->onValueChanged.AddListener(Action<Vector2>::Unowned([this](Vector2) { ++changes; }));
        StepFrames(1);
    }
    float y() const { return content->anchoredPosition().y; }

    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    std::vector<int> clicked;
    int changes = 0;
};

struct PressCase {
    const char* name;
    bool touch;
    std::vector<Vector2> moves;  // pointer positions while held, after pressing at (640, 360)
    bool click;
    // Zero means that the list must not have moved at all and must have reported nothing.
    float scrolledAtLeast;
    // GoogleTest finds this by argument-dependent lookup and prints the case's name on failure
    // instead of its raw bytes.
    friend void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }
};

// The wobble strays at most 5 pixels from the press and stays a tap. The drags start with a 30
// pixel move, which begins the drag; the list follows from there, so ending at 450 gives at least
// 450 - 390 = 60. Inertia may add to that, hence a lower bound.
const PressCase PRESSES[] = {
    {"a tap clicks the row", false, {}, true, 0},
    {"a small wobble is still a tap", false, {{640, 365}, {641, 364}}, true, 0},
    {"dragging the list is no click", false, {{640, 390}, {640, 420}, {640, 450}}, false, 60},
    {"the same with a finger", true, {{640, 390}, {640, 420}, {640, 450}}, false, 60},
    {"a finger tap clicks", true, {}, true, 0},
};

class ClickOrDrag : public ScrollRectTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(ClickOrDrag, IsDecidedByHowFarThePointerMoved) {
    const PressCase& c = GetParam();
    HeadlessInput::SetMousePresent(!c.touch);
    const Vector2 start(640, 360);
    // Remembers the latest position, so that the release happens where the pointer already is, or
    // at the start when there are no moves.
    Vector2 last = start;
    if (c.touch) {
        HeadlessInput::TouchBegin(0, Script(start));
        for (Vector2 p : c.moves) HeadlessInput::TouchMove(0, Script(last = p));
        HeadlessInput::TouchEnd(0, Script(last));
    } else {
        HeadlessInput::MousePress(Script(start));
        for (Vector2 p : c.moves) HeadlessInput::MouseMove(Script(last = p));
        HeadlessInput::MouseRelease(Script(last));
    }
    // One frame for the press, one for each move and one for the release.
    StepFrames(static_cast<int>(c.moves.size()) + 2);
    EXPECT_EQ(clicked, c.click ? std::vector<int>{1} : std::vector<int>{});
    if (c.scrolledAtLeast > 0) {
        EXPECT_GE(y(), c.scrolledAtLeast);
        EXPECT_GT(changes, 0);
    } else {
        EXPECT_EQ(y(), 0.0f);
        EXPECT_EQ(changes, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ClickOrDrag, ::testing::ValuesIn(PRESSES));

// Only queues the press, the moves and the release, steps + 2 events in total; the caller steps
// the frames. The moves are equal shares of dy: -150 in 5 steps visits -30, -60, -90, -120 and
// -150.
void Drag(Vector2 from, float dy, int steps) {
    HeadlessInput::MousePress(Script(from));
    for (int i = 1; i <= steps; ++i)
        HeadlessInput::MouseMove(Script(from + Vector2(0, dy * static_cast<float>(i) / steps)));
    HeadlessInput::MouseRelease(Script(from + Vector2(0, dy)));
}

TEST_F(ScrollRectTest, ElasticContentPulledPastTheTopSpringsBack) {
    // Without inertia, the spring alone moves the list after the release.
    scroll->inertia = false;
    Drag(Vector2(640, 360), -150, 5);
    // Six frames play the press and the five moves but not the release, so the pull is measured
    // while the pointer still holds the list.
    StepFrames(6);
    EXPECT_LT(y(), -5.0f) << "pulled below its top edge";
    EXPECT_GT(y(), -150.0f) << "but less than the pointer went";
    StepFrames(60);
    EXPECT_NEAR(y(), 0.0f, 1e-3);
    EXPECT_EQ(scroll->velocity().y, 0.0f) << "at rest";
}

TEST_F(ScrollRectTest, ClampedContentStopsAtItsEdge) {
    scroll->movementType = EMovementType::Clamped;
    Drag(Vector2(640, 360), -150, 5);
    StepFrames(7);
    EXPECT_EQ(y(), 0.0f);
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(y(), 700.0f, 1e-3);
    // Pulls up from the very end. The 40 frames also cover any glide after the release, which must
    // not carry the list past 700 either.
    Drag(Vector2(640, 300), 200, 5);
    StepFrames(40);
    EXPECT_NEAR(y(), 700.0f, 1e-3);
}

TEST_F(ScrollRectTest, WithInertiaTheContentGlidesOnAndSlowsDown) {
    Drag(Vector2(640, 300), 150, 3);
    // Press, three moves and release take exactly five frames, so the speed is read as the glide
    // starts.
    StepFrames(5);
    const float released = y();
    const float speed = scroll->velocity().y;
    EXPECT_GT(speed, 0.0f);
    StepFrames(10);
    EXPECT_GT(y(), released);
    EXPECT_LT(scroll->velocity().y, speed);
    StepFrames(600);
    // Exactly zero is expected: the glide has to end, not just become very slow.
    EXPECT_EQ(scroll->velocity().y, 0.0f);
    EXPECT_LE(y(), 700.0f + 0.01f) << "and springs back within its end";
}

TEST_F(ScrollRectTest, ThePositionSetByCodeRaisesNothing) {
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-5) << "at the top";
    scroll->SetVerticalNormalizedPosition(0);
    StepFrames(2);
    EXPECT_NEAR(y(), 700.0f, 1e-3);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-5);
    // Moves the content directly instead of through the scroll view. 350 is half of the 700 range,
    // so the normalised position must follow to 0.5, still without an event.
    content->SetAnchoredPosition(Vector2(0, 350));
    StepFrames(2);
    EXPECT_EQ(changes, 0);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.5f, 1e-5);
}

// Watches the drag on its own object and passes it on to the list, as a carousel does.
class DragWatcher : public Behaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    // Must be set before a drag arrives, because the handlers use it unchecked.
    ScrollRect* scroll = nullptr;
    int begins = 0, drags = 0, ends = 0;
    void OnBeginDrag(PointerEventData& e) override {
        ++begins;
        scroll->OnBeginDrag(e);
    }
    void OnDrag(PointerEventData& e) override {
        ++drags;
        scroll->OnDrag(e);
    }
    void OnEndDrag(PointerEventData& e) override {
        ++ends;
        scroll->OnEndDrag(e);
    }
};

TEST_F(ScrollRectTest, ADragTakenByAChildCanBePassedOn) {
    scroll->inertia = false;
    auto* watcher = content->Find("row1")->gameObject()->AddComponent<DragWatcher>();
    watcher->scroll = scroll;
    // Moves of 25 each: the first passes the threshold and begins the drag, and the other three
    // carry the list 3 * 25 = 75.
    Drag(Vector2(640, 360), 100, 4);
    StepFrames(6);
    EXPECT_EQ(watcher->begins, 1);
    EXPECT_EQ(watcher->drags, 4) << "the first move past the threshold both begins and drags";
    EXPECT_EQ(watcher->ends, 1);
    EXPECT_NEAR(y(), 75.0f, 1e-3) << "the list moved as far as the pointer after the drag began";
    EXPECT_TRUE(clicked.empty());
}

struct WheelCase {
    const char* name;
    Vector2 pointer;             // where the mouse is, in the script's pixels
    std::vector<Vector2> turns;  // one a frame: (notches to the right, notches away)
    float movedFrom, movedTo;    // where the list is right after: an elastic end pulls back at once
    float settlesAt;             // and once it has come to rest
    friend void PrintTo(const WheelCase& c, std::ostream* os) { *os << c.name; }
};

constexpr float NOTCH = ScrollRect::WHEEL_NOTCH_DISTANCE;
constexpr float EXACT = 1e-3f;

// With 60 a notch, two quarter turns give 30. In the sideways case the larger part of the stroke
// counts alone: adding the 0.2 the other way would give 48 instead of 60. Twenty notches ask for
// 1200, beyond the end at 700, so the list is first seen past it and then settles there.
const WheelCase WHEELS[] = {
    {"a notch toward the player shows what is below", {640, 360}, {{0, -1}}, NOTCH - EXACT, NOTCH + EXACT, NOTCH},
    {"each notch moves it on",
     {640, 360},
     {{0, -1}, {0, -1}, {0, -1}},
     3 * NOTCH - EXACT,
     3 * NOTCH + EXACT,
     3 * NOTCH},
    {"a trackpad moves it by fractions",
     {640, 360},
     {{0, -0.25f}, {0, -0.25f}},
     0.5f * NOTCH - EXACT,
     0.5f * NOTCH + EXACT,
     0.5f * NOTCH},
    {"a sideways trackpad stroke moves a list that only goes up and down",
     {640, 360},
     {{-1, 0.2f}},
     NOTCH - EXACT,
     NOTCH + EXACT,
     NOTCH},
    {"away from the player at the top pulls past the end and springs back", {640, 360}, {{0, 1}}, -NOTCH, -1, 0},
    {"far toward the player pulls past the other end and stops there",
     {640, 360},
     std::vector<Vector2>(20, Vector2(0, -1)),
     701,
     20 * NOTCH,
     700},
    {"over another part of the screen nothing moves", {100, 100}, {{0, -1}}, 0, 0, 0},
};

class WheelScroll : public ScrollRectTest, public ::testing::WithParamInterface<WheelCase> {};

TEST_P(WheelScroll, MovesTheContentLikeADrag) {
    const WheelCase& c = GetParam();
    HeadlessInput::SetMousePresent(true);
    // The pointer has to be in place for a frame before the wheel turns, since the wheel acts on
    // what lies under it.
    HeadlessInput::MouseMove(Script(c.pointer));
    StepFrames(1);
    // Wheel takes the vertical turn first, so the parts of the vector are passed in swapped order.
    for (const Vector2& turn : c.turns) HeadlessInput::Wheel(turn.y, turn.x);
    StepFrames(static_cast<int>(c.turns.size()));
    EXPECT_GE(y(), c.movedFrom);
    EXPECT_LE(y(), c.movedTo);
    // A movedTo of 0 marks the one case where the list must stay still; the case that ends at 0
    // after springing back has -1 here.
    EXPECT_EQ(changes > 0, c.movedTo != 0) << "the list tells its listeners when the wheel moved it";
    StepFrames(300);
    EXPECT_NEAR(y(), c.settlesAt, 0.5f);
    EXPECT_TRUE(clicked.empty());
}

// GoogleTest accepts only letters, digits and underscores in such names, so spaces and punctuation
// are dropped. What remains must still be unique within the suite.
INSTANTIATE_TEST_SUITE_P(ScrollRect, WheelScroll, ::testing::ValuesIn(WHEELS), [](const auto& info) {
    std::string name;
    for (const char* p = info.param.name; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
    return name;
});

}  // namespace
}  // namespace Engine
