/*
 * Drives grouped toggles with scripted mouse clicks and with calls from code, then checks which
 * are on and which events were raised. Each toggle's listener writes a line such as "B:on" to the
 * journal, and the fixture turns states and journal into short strings to compare. SetUp empties
 * the journal last, so a test sees only its own events.
 */
#include "engine/ui/Toggle.h"

#include <gtest/gtest.h>

#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UITestSupport.h"

namespace Engine {
namespace {

using namespace Testing;
using Headless::HeadlessInput;

// Three toggles side by side in one group; the first starts on.
class ToggleGroupTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        MakeEventSystem();
        Canvas* canvas = MakeCanvas("canvas");
        group = GameObject::Create("group", canvas->transform())->AddComponent<ToggleGroup>();
        for (int i = 0; i < 3; ++i) {
            // Names the toggles A, B and C.
            const std::string name(1, static_cast<char>('A' + i));
            // Boxes 100 wide centred at -200, 0 and 200, so they do not overlap.
            Image* box =
                MakeImage(name, canvas->transform(), {-200.0f + 200.0f * static_cast<float>(i), 0}, {100, 100});
            Image* mark = MakeImage(name + ".mark", box->transform(), {0, 0}, {60, 60});
            // The mark lies on top of its box; it must not catch the click meant for the toggle on
            // the box.
            mark->raycastTarget = false;
            auto* t = box->gameObject()->AddComponent<Toggle>();
            t->graphic = mark;
            t->onValueChanged.AddListener(
                Action<bool>::Unowned([name](bool on) { Journal().push_back(name + (on ? ":on" : ":off")); }));
            toggles.push_back(t);
        }
        // On before it joins, so the group gets its choice along with its first member.
        toggles[0]->SetIsOn(true);
        for (Toggle* t : toggles) t->SetGroup(group);
        StepFrames(1);
        Journal().clear();
    }
    void Click(int index) {
        // The same spacing as the boxes: indices 0, 1 and 2 give x = 440, 640 and 840.
        const Vector2 at(440.0f + 200.0f * static_cast<float>(index), 360);
        HeadlessInput::MousePress(Script(at));
        HeadlessInput::MouseRelease(Script(at));
        StepFrames(2);
    }
    std::string States() const {
        std::string s;
        for (Toggle* t : toggles) s += t->isOn() ? '1' : '0';
        return s;
    }
    std::string Events() const {
        std::string s;
        for (const std::string& e : Journal()) s += (s.empty() ? "" : " ") + e;
        return s;
    }
    ToggleGroup* group = nullptr;
    std::vector<Toggle*> toggles;
};

// `states` has one digit per toggle from A to C; `events` lists the journal in the order raised.
struct GroupCase {
    const char* name;
    bool allowSwitchOff;
    std::vector<int> clicks;
    const char* states;
    const char* events;
    friend void PrintTo(const GroupCase& c, std::ostream* os) { *os << c.name; }
};

// The old choice reports before the new one, as the group clears the others before the clicked
// toggle raises its own event. Clicks on B and then C therefore give "A:off B:on B:off C:on".
const GroupCase GROUP_CASES[] = {
    {"clicking another moves the choice", false, {1}, "010", "A:off B:on"},
    {"clicking the chosen one keeps it on", false, {0}, "100", ""},
    {"two clicks in turn", false, {1, 2}, "001", "A:off B:on B:off C:on"},
    {"with switching off allowed the chosen one goes off", true, {0}, "000", "A:off"},
    {"with switching off allowed, off then another", true, {0, 2}, "001", "A:off C:on"},
};

class ToggleGroups : public ToggleGroupTest, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(ToggleGroups, KeepOneChoice) {
    const GroupCase& c = GetParam();
    group->allowSwitchOff = c.allowSwitchOff;
    for (int i : c.clicks) Click(i);
    EXPECT_EQ(States(), c.states);
    EXPECT_EQ(Events(), c.events);
}

INSTANTIATE_TEST_SUITE_P(Cases, ToggleGroups, ::testing::ValuesIn(GROUP_CASES));

TEST_F(ToggleGroupTest, ChoicesMadeByCodeAreSilent) {
    toggles[2]->SetIsOn(true);
    EXPECT_EQ(States(), "001");
    // Refused: C is the last one on and the group does not allow all off.
    toggles[2]->SetIsOn(false);
    EXPECT_EQ(States(), "001") << "the last one on stays on";
    group->SetAllTogglesOff();
    EXPECT_EQ(States(), "000");
    EXPECT_EQ(Events(), "");
}

TEST_F(ToggleGroupTest, TheMarkShowsTheState) {
    Click(1);
    // A click by the player starts a fade, and the exact values 0 and 1 below hold only once it
    // has ended.
    StepFrames(10);
    EXPECT_EQ(toggles[0]->graphic->canvasRendererColor().a, 0.0f);
    EXPECT_EQ(toggles[1]->graphic->canvasRendererColor().a, 1.0f);
}

TEST_F(ToggleGroupTest, AGroupComingAliveWithNoneOnTurnsTheFirstOn) {
    // The toggles are children of the canvas, not of this object, so they stay active and
    // registered. Reactivating runs the group's OnEnable, which finds none on and picks A.
    group->gameObject()->SetActive(false);
    group->SetAllTogglesOff();
    group->gameObject()->SetActive(true);
    EXPECT_EQ(States(), "100");
    EXPECT_EQ(Events(), "");
}

}  // namespace
}  // namespace Engine
