/*
 * Feeds simulated mouse and touch input to a small UI tree and compares the order of the events
 * its objects receive. Probes write entries such as "row.Down" to a shared journal, and Frames
 * joins them into one string with a bar after each frame. Other tests cover handlers that throw or
 * destroy their own object, and whether a blocker raised during a frame is seen in that same
 * frame. Input must be set before the frame is stepped, so each step's events land in its own
 * section.
 */
#include "engine/ui/EventSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <stdexcept>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/UITestSupport.h"

namespace Engine {
namespace {

using namespace Testing;
using Headless::HeadlessInput;

const Vector2 ON(640, 360);   // the icon's centre (pixels from the bottom left)
const Vector2 OFF(100, 100);  // nothing there

// Nests an icon in a row in a panel, all centred on (640, 360). Only the icon is a graphic, so
// only it can be hit, across x 540 to 740, and events must rise from it to the probes. The row
// spans x 440 to 840 and the panel 340 to 940.
class EventSystemTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        MakeEventSystem();
        Canvas* canvas = MakeCanvas("canvas");
        panel = MakeRect("panel", canvas->transform(), {0, 0}, {600, 400});
        panel->AddComponent<HoverProbe>();
        row = MakeRect("row", panel->transform(), {0, 0}, {400, 200});
        row->AddComponent<PointerProbe>();
        icon = MakeImage("icon", row->transform(), {0, 0}, {200, 100});
    }
    // Journal entries of each frame, frames separated by " | ".
    static std::string Frames(const std::vector<std::function<void()>>& steps) {
        // Entries left by setup or an earlier call would otherwise appear in the first frame.
        Journal().clear();
        for (const auto& step : steps) {
            step();
            Headless::HeadlessPlatform::Step(1);
            // Added even when nothing happened, so two quiet frames read "| |".
            Journal().push_back("|");
        }
        std::ostringstream out;
        for (size_t i = 0; i < Journal().size(); ++i) out << (i ? " " : "") << Journal()[i];
        return out.str();
    }
    GameObject* panel = nullptr;
    GameObject* row = nullptr;
    Image* icon = nullptr;
};

// Returns a function instead of sending the input now, so that Frames can run each step just
// before its own frame. The point is captured by value because the function outlives this call.
std::function<void()> MouseMove(Vector2 p) {
    return [p] { HeadlessInput::MouseMove(Script(p)); };
}
std::function<void()> MousePress(Vector2 p) {
    return [p] { HeadlessInput::MousePress(Script(p)); };
}
std::function<void()> MouseRelease(Vector2 p) {
    return [p] { HeadlessInput::MouseRelease(Script(p)); };
}
// The touch helpers all use finger 0, so a begin, move and end belong to one finger.
std::function<void()> TouchBegin(Vector2 p) {
    return [p] { HeadlessInput::TouchBegin(0, Script(p)); };
}
std::function<void()> TouchMove(Vector2 p) {
    return [p] { HeadlessInput::TouchMove(0, Script(p)); };
}
std::function<void()> TouchEnd(Vector2 p) {
    return [p] { HeadlessInput::TouchEnd(0, Script(p)); };
}

struct ChainCase {
    const char* name;
    bool touch;
    std::vector<std::function<void()>> steps;
    const char* expected;
    // Makes the test framework print the case's name when it fails.
    friend void PrintTo(const ChainCase& c, std::ostream* os) { *os << c.name; }
};

// Each step gives one section of the expected text. In the last case x 890 lies inside the panel
// but past the row's edge at 840, and the panel has no graphic there, so nothing is hit and both
// row and panel get an exit.
const ChainCase CHAINS[] = {
    {"mouse: over, press, release, away",
     false,
     {MouseMove(ON), MousePress(ON), MouseRelease(ON), MouseMove(OFF)},
     "row.Enter panel.Enter | row.Down | row.Up row.Click | row.Exit panel.Exit |"},
    {"mouse: released elsewhere gets up but no click",
     false,
     {MouseMove(ON), MousePress(ON), MouseMove(OFF), MouseRelease(OFF)},
     "row.Enter panel.Enter | row.Down | row.Exit panel.Exit | row.Up |"},
    {"touch: enter right before down, exit right after up",
     true,
     {TouchBegin(ON), TouchEnd(ON)},
     "row.Enter panel.Enter row.Down | row.Up row.Click row.Exit panel.Exit |"},
    {"touch: sliding off and back while pressed",
     true,
     {TouchBegin(ON), TouchMove(OFF), TouchMove(ON), TouchEnd(ON)},
     "row.Enter panel.Enter row.Down | row.Exit panel.Exit | row.Enter panel.Enter | row.Up row.Click row.Exit "
     "panel.Exit |"},
    {"touch: lifted off the row",
     true,
     {TouchBegin(ON), TouchMove(OFF), TouchEnd(OFF)},
     "row.Enter panel.Enter row.Down | row.Exit panel.Exit | row.Up |"},
    {"touch: moving within the panel only leaves the row",
     true,
     {TouchBegin(ON), TouchMove(Vector2(640 + 250, 360)), TouchEnd(Vector2(640 + 250, 360))},
     "row.Enter panel.Enter row.Down | row.Exit panel.Exit | row.Up |"},
};

class EventChains : public EventSystemTest, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(EventChains, ComeInThePlayersOrder) {
    const ChainCase& c = GetParam();
    // Touch cases run without a mouse, since a present mouse would be processed, and could add
    // hover events, in frames with no finger.
    HeadlessInput::SetMousePresent(!c.touch);
    EXPECT_EQ(Frames(c.steps), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, EventChains, ::testing::ValuesIn(CHAINS));

TEST_F(EventSystemTest, EnterAndExitReachEveryObjectOfTheChain) {
    // A panel graphic of its own: moving from the icon onto the panel only leaves the row.
    MakeImage("backdrop", panel->transform(), {0, 0}, {600, 400})->transform()->SetAsFirstSibling();
    // At x 890 the backdrop is hit, and its common ancestor with the icon is the panel. The panel
    // therefore stays hovered and gets its exit only at the last move.
    EXPECT_EQ(Frames({MouseMove(ON), MouseMove(Vector2(640 + 250, 360)), MouseMove(OFF)}),
              "row.Enter panel.Enter | row.Exit | panel.Exit |");
}

TEST_F(EventSystemTest, ARowsPictureClicksTheRowsButton) {
    row->GetComponent<PointerProbe>()->SetEnabled(false);
    auto* button = row->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener(Action<>::Unowned([&clicks] { ++clicks; }));
    // The press hits the icon, which has no click handler, so the search rises to the row and
    // finds the button there.
    Frames({MousePress(ON), MouseRelease(ON)});
    EXPECT_EQ(clicks, 1);
    button->SetInteractable(false);
    Frames({MousePress(ON), MouseRelease(ON)});
    EXPECT_EQ(clicks, 1) << "a switched-off button takes no click";
}

TEST_F(EventSystemTest, APictureThatIsNoRaycastTargetLetsThePointerThrough) {
    icon->raycastTarget = false;
    // With the icon out of the hit test no graphic is left under the pointer, so neither frame
    // sends an event.
    EXPECT_EQ(Frames({MousePress(ON), MouseRelease(ON)}), "| |");
}

// Notes every pointer event like the probe it replaces, and throws once from one of them.
class FaultyProbe : public PointerProbe {
public:
    // The handler that should throw, by its method name; empty means none.
    std::string throwIn;
    void OnPointerEnter(PointerEventData& d) override {
        Run("OnPointerEnter", [&] { PointerProbe::OnPointerEnter(d); });
    }
    void OnPointerExit(PointerEventData& d) override {
        Run("OnPointerExit", [&] { PointerProbe::OnPointerExit(d); });
    }
    void OnPointerDown(PointerEventData& d) override {
        Run("OnPointerDown", [&] { PointerProbe::OnPointerDown(d); });
    }
    void OnPointerUp(PointerEventData& d) override {
        Run("OnPointerUp", [&] { PointerProbe::OnPointerUp(d); });
    }
    void OnPointerClick(PointerEventData& d) override {
        Run("OnPointerClick", [&] { PointerProbe::OnPointerClick(d); });
    }

private:
    template <class F>
    void Run(const std::string& handler, F note) {
        // Noted before throwing, so the journal matches that of a probe that never throws.
        note();
        if (handler != throwIn) return;
        // Cleared first so that the fault happens once, which is why the test expects exactly one
        // logged error.
        throwIn.clear();
        throw std::runtime_error("stuck");
    }
};

class ThrowingPointerHandler : public EventSystemTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ThrowingPointerHandler, IsLoggedAndTheChainGoesOnAsIfItHadReturned) {
    // The normal probe is switched off because both would write the same entries and double them.
    row->GetComponent<PointerProbe>()->SetEnabled(false);
    row->AddComponent<FaultyProbe>()->throwIn = GetParam();
    EXPECT_EQ(Frames({MouseMove(ON), MousePress(ON), MouseRelease(ON), MouseMove(OFF)}),
              "row.Enter panel.Enter | row.Down | row.Up row.Click | row.Exit panel.Exit |");
    ASSERT_EQ(CountLogged(ELogType::Error), 1);
    // The log names the component type, the method, the object and the exception text.
    EXPECT_EQ(logs().back().text, std::string("FaultyProbe.") + GetParam() + " on 'row' threw: stuck");
}

INSTANTIATE_TEST_SUITE_P(Handlers, ThrowingPointerHandler,
                         ::testing::Values("OnPointerEnter", "OnPointerDown", "OnPointerUp", "OnPointerClick",
                                           "OnPointerExit"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(EventSystemTest, AThrowingClickListenerIsLoggedAndTheNextClickStillCounts) {
    row->GetComponent<PointerProbe>()->SetEnabled(false);
    auto* button = row->AddComponent<Button>();
    int clicks = 0;
    // Passing the button as the listener's owner is what lets the log name Button and 'row'.
    button->onClick.AddListener(Action<>(button, [&clicks] {
        if (++clicks == 1) throw std::runtime_error("first click lost");
    }));
    // Two full clicks over four frames. The first raises the count to 1 and throws, the second
    // raises it to 2, so the failed call left the listener in place and the pointer ready for a
    // new press.
    Frames({MousePress(ON), MouseRelease(ON), MousePress(ON), MouseRelease(ON)});
    EXPECT_EQ(clicks, 2);
    ASSERT_EQ(CountLogged(ELogType::Error), 1);
    EXPECT_EQ(logs().back().text, "Button.event listener on 'row' threw: first click lost");
}

// Destroys its object when pressed, as a popup's close button can.
class SelfDestroyer : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
public:
    void OnPointerDown(PointerEventData&) override {
        Journal().push_back("destroyer.Down");
        Destroy(gameObject());
    }
    // Should never run in the test below; an entry from it would show that a destroyed object
    // still got its up.
    void OnPointerUp(PointerEventData&) override { Journal().push_back("destroyer.Up"); }
};

TEST_F(EventSystemTest, AnObjectDestroyedByItsOwnHandlerGetsNothingMore) {
    row->GetComponent<PointerProbe>()->SetEnabled(false);
    row->AddComponent<SelfDestroyer>();
    // The down destroys the row and the icon inside it. The panel survives in the hovered list and
    // gets its exit in the next frame, and the release finds no pressed object, so its section is
    // empty.
    EXPECT_EQ(Frames({MousePress(ON), MouseMove(OFF), MouseRelease(OFF)}),
              "panel.Enter destroyer.Down | panel.Exit | |");
}

// What the game's touch input does: at a press, ask whether the pointer is over the UI.
class OverUiProbe : public Behaviour {
public:
    bool touch = false;
    std::vector<bool> seen;
    // Runs after BlockerRaiser at -100, so the question is asked once the blocker is already up.
    int ExecutionOrder() const override { return 100; }
    void Update() override {
        if (touch) {
            for (int i = 0; i < Input::touchCount(); ++i)
                if (Input::GetTouch(i).phase == ETouchPhase::Began)
                    seen.push_back(EventSystem::IsPointerOverUI(Input::GetTouch(i).fingerId));
        } else if (Input::GetMouseButtonDown(0)) {
            seen.push_back(EventSystem::IsPointerOverUI());
        }
    }
};

// Raises a full-screen blocker at a press, earlier in the same frame's update.
class BlockerRaiser : public Behaviour {
public:
    // Must be set before the first update that sees a press, as it is used without a null check.
    GameObject* blocker = nullptr;
    int ExecutionOrder() const override { return -100; }
    void Update() override {
        if (Input::GetMouseButtonDown(0) || (Input::touchCount() > 0 && Input::GetTouch(0).phase == ETouchPhase::Began))
            blocker->SetActive(true);
    }
};

struct BlockerCase {
    const char* name;
    bool eventSystem;
    bool raise;
    bool touch;
    // The answer expected from IsPointerOverUI at the press.
    bool over;
    friend void PrintTo(const BlockerCase& c, std::ostream* os) { *os << c.name; }
};

const BlockerCase BLOCKERS[] = {
    {"nothing raised: the press is the scene's", true, false, false, false},
    {"a blocker raised in the same frame blocks at once", true, true, false, true},
    {"the same for a finger", true, true, true, true},
    {"without an event system nothing is over the UI", false, true, false, false},
};

// Built on the plain UI fixture because one case needs a scene without an event system, which
// EventSystemTest would create.
class Blockers : public UITest, public ::testing::WithParamInterface<BlockerCase> {};

TEST_P(Blockers, AnswerFromAFreshHitTest) {
    const BlockerCase& c = GetParam();
    if (c.eventSystem) MakeEventSystem();
    Canvas* canvas = MakeCanvas("overlay", 100);
    Image* blocker = MakeImage("blocker", canvas->transform(), {0, 0}, {10, 10});
    // Replaces the 10 x 10 size by the whole canvas, so the blocker covers the pressed point.
    blocker->rectTransform()->ResetToFillParent();
    blocker->color = Color(0, 0, 0, 0);  // invisible, yet it catches touches
    // Starts hidden, so only BlockerRaiser can bring it up, during the same update in which the
    // probe asks.
    blocker->gameObject()->SetActive(false);
    GameObject* game = GameObject::Create("game");
    auto* probe = game->AddComponent<OverUiProbe>();
    probe->touch = c.touch;
    if (c.raise) game->AddComponent<BlockerRaiser>()->blocker = blocker->gameObject();
    HeadlessInput::SetMousePresent(!c.touch);
    if (c.touch) {
        // Finger id 3 sits at index 0 of the touch list, so mixing up id and index would make this
        // case fail.
        HeadlessInput::TouchBegin(3, Script(ON));
    } else {
        HeadlessInput::MousePress(Script(ON));
    }
    StepFrames(1);
    // Comparing with a one-element vector also checks that the press was noticed exactly once.
    EXPECT_EQ(probe->seen, std::vector<bool>{c.over});
}

INSTANTIATE_TEST_SUITE_P(Cases, Blockers, ::testing::ValuesIn(BLOCKERS));

TEST_F(EventSystemTest, ABlockerRaisedBeforeThePressTakesIt) {
    Canvas* top = MakeCanvas("overlay", 100);
    Image* blocker = MakeImage("blocker", top->transform(), {0, 0}, {10, 10});
    blocker->rectTransform()->ResetToFillParent();
    blocker->gameObject()->SetActive(false);
    StepFrames(1);
    blocker->gameObject()->SetActive(true);
    // The blocker is hit instead of the icon and has no handlers above it, so the row and panel
    // hear nothing in either frame.
    EXPECT_EQ(Frames({MousePress(ON), MouseRelease(ON)}), "| |");
    EXPECT_TRUE(EventSystem::IsPointerOverUI());
}

}  // namespace
}  // namespace Engine
