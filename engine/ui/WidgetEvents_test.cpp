// Values set on widgets by code raise no change events; only the player's interaction does.

#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UITestSupport.h"

namespace Engine {
namespace {

using namespace Testing;
using Headless::HeadlessInput;

const Vector2 CENTRE(640, 360);

// Both calls are made before a frame is stepped, and the two frames belong to the tap: the test
// checks the count straight after byPlayer returns, so the effects have to arrive in here.
void Tap(Vector2 at = CENTRE) {
    HeadlessInput::MousePress(Script(at));
    HeadlessInput::MouseRelease(Script(at));
    Headless::HeadlessPlatform::Step(2);
}

// A widget covering the screen's centre: what code does to it, and what the player does.
struct Widget {
    std::function<void()> byCode;
    std::function<void()> byPlayer;
};

// One widget kind per case. build makes the widget and attaches a listener that writes to the
// given counter; PrintTo has gtest show the case by its name in place of the struct's raw bytes.
struct EventCase {
    const char* name;
    std::function<Widget(Canvas*, int&)> build;
    friend void PrintTo(const EventCase& c, std::ostream* os) { *os << c.name; }
};

Widget MakeToggle(Canvas* canvas, int& events) {
    auto* t = MakeImage("toggle", canvas->transform(), {0, 0}, {200, 200})->gameObject()->AddComponent<Toggle>();
    // The listener holds a reference to the test's local counter, so the counter has to outlive
    // the events of the widget.
    t->onValueChanged.AddListener(Action<bool>::Unowned([&events](bool) { ++events; }));
    return {[t] {
                t->SetIsOn(true);
                t->SetIsOn(false);
                // Leaves the toggle on, so the player's tap turns it off, which is a single
                // change.
                t->SetIsOnWithoutNotify(true);
            },
            [] { Tap(); }};
}

Widget MakeSlider(Canvas* canvas, int& events) {
    Image* back = MakeImage("slider", canvas->transform(), {0, 0}, {400, 40});
    GameObject* area = MakeRect("area", back->transform(), {0, 0}, {0, 0});
    static_cast<RectTransform*>(area->transform())->ResetToFillParent();
    auto* handle = static_cast<RectTransform*>(MakeRect("handle", area->transform(), {0, 0}, {20, 0})->transform());
    auto* s = back->gameObject()->AddComponent<Slider>();
    s->handleRect = handle;
    s->onValueChanged.AddListener(Action<float>::Unowned([&events](float) { ++events; }));
    return {[s] {
                s->SetValue(0.9f);
                // Leaves the slider at a tenth. The bar is 400 wide around x = 640 and so starts
                // at 440; the tap at 540 falls (540 - 440) / 400 = a quarter along, which is a
                // change.
                s->SetNormalizedValue(0.1f);
            },
            [] { Tap(Vector2(540, 360)); }};
}

Widget MakeInput(Canvas* canvas, int& events) {
    Image* box = MakeImage("input", canvas->transform(), {0, 0}, {400, 100});
    auto* field = box->gameObject()->AddComponent<InputField>();
    field->textComponent = MakeRect("text", box->transform(), {0, 0}, {400, 100})->AddComponent<Text>();
    // The text covers the whole box; with its raycast off, the tap goes to the box that carries
    // the field.
    field->textComponent->raycastTarget = false;
    field->onValueChanged.AddListener(Action<std::string>::Unowned([&events](std::string) { ++events; }));
    return {[field] {
                field->SetText("코드로");
                field->SetTextWithoutNotify("");
            },
            [] {
                Tap();
                // The tap has to come first to give the field focus. The three syllables are fed
                // in one call and have to count as one change, since the test expects exactly one
                // event.
                TextInput::Feed("손으로");
                Headless::HeadlessPlatform::Step(1);
            }};
}

Widget MakeScroll(Canvas* canvas, int& events) {
    Image* view = MakeImage("view", canvas->transform(), {0, 0}, {400, 300});
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    auto* content =
        static_cast<RectTransform*>(MakeRect("content", view->transform(), {0, 0}, {400, 1000})->transform());
    scroll->content = content;
    scroll->horizontal = false;
    // A single drag may report several positions, so the listener marks that something arrived
    // instead of counting; with a counter, a second report would break the test's comparison with
    // 1.
    scroll->onValueChanged.AddListener(Action<Vector2>::Unowned([&events](Vector2) { events = 1; }));
    return {[scroll, content] {
                scroll->SetVerticalNormalizedPosition(0.25f);
                // Moves the content behind the scroll view's back as well, so a position noticed
                // in a later frame must stay silent too.
                content->SetAnchoredPosition(Vector2(0, 100));
            },
            [] {
                HeadlessInput::MousePress(Script(CENTRE));
                HeadlessInput::MouseMove(Script(CENTRE + Vector2(0, 20)));
                HeadlessInput::MouseMove(Script(CENTRE + Vector2(0, 50)));
                HeadlessInput::MouseRelease(Script(CENTRE + Vector2(0, 50)));
                // Four frames for the four input calls, as Tap steps two frames for its two.
                Headless::HeadlessPlatform::Step(4);
            }};
}

Widget MakeDropdown(Canvas* canvas, int& events) {
    Image* box = MakeImage("dropdown", canvas->transform(), {0, 0}, {300, 40});
    auto* d = box->gameObject()->AddComponent<Dropdown>();
    d->AddOptions(std::vector<std::string>{"하나", "둘"});
    d->onValueChanged.AddListener(Action<int>::Unowned([&events](int) { ++events; }));
    return {[d] {
                d->SetValue(1);
                // Back to the first item, so that the player's choice of the second is a change;
                // left at 1, picking it would alter nothing.
                d->SetValueWithoutNotify(0);
            },
            [] {
                // The first tap opens the list, the second picks from it.
                Tap();
                Tap(Vector2(640, 342 - 45));  // the second item of the list below the box
            }};
}

const EventCase CASES[] = {
    {"toggle", MakeToggle},      {"slider", MakeSlider},      {"input field", MakeInput},
    {"scroll view", MakeScroll}, {"drop-down", MakeDropdown},
};

class ValuesByCode : public UITest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(ValuesByCode, RaiseNoEventsButThePlayersChangesDo) {
    const EventCase& c = GetParam();
    MakeEventSystem();
    Canvas* canvas = MakeCanvas("canvas");
    int events = 0;
    Widget w = c.build(canvas, events);
    StepFrames(1);
    w.byCode();
    // Several frames, so that an event raised late by a widget's own update is caught as well.
    StepFrames(3);
    EXPECT_EQ(events, 0) << "set by code";
    w.byPlayer();
    // The counter isn't reset: it was 0 before the player's turn, so a 1 here comes from the
    // player alone.
    EXPECT_EQ(events, 1) << "changed by the player";
}

INSTANTIATE_TEST_SUITE_P(Cases, ValuesByCode, ::testing::ValuesIn(CASES));

}  // namespace
}  // namespace Engine
