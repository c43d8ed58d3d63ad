/*
 * Drives the kids lock by tapping its circles and stepping time, first as the extension builds it
 * and then wrapped by Parentgate. Callbacks write a word into a shared journal, so one comparison
 * shows which of them ran, how often and in what order. The tests read the expected order from the
 * lock itself, which lets them answer rightly or wrongly whatever question was drawn. Time has to
 * be stepped between taps, since a circle ignores presses that follow too soon.
 */
#include "shell/popup/Kidslock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "modules/core/CustomUIButton.h"
#include "modules/localize/LocalizeResourceManager.h"
#include "shell/popup/Parentgate.h"
#include "shell/popup/PopupExtension.h"
#include "shell/popup/PopupTest.h"

namespace Tovix::Module::Popup::Testing {
namespace {

class KidslockTest : public PopupTest {
protected:
    // Seeds the generator before the popup exists, because the question is drawn while it is being
    // created; a given seed thus gives a repeatable question.
    Kidslock* OpenLock(std::uint32_t seed = 7) {
        Engine::Random::InitState(seed);
        auto* lock = dynamic_cast<Kidslock*>(
            Manager()->Extension()->CreateKidslockOrNull("Tap {0}, {1}, {2}", "Y", "G", "B", Note(journal, "success")));
        Settle();
        return lock;
    }
    // Taps the circles of these colour indexes in turn.
    void Answer(Kidslock* lock, const std::vector<int>& colours) {
        // The wait follows the last tap too, so a shake set off by a wrong answer has ended by the
        // time this returns. A test that looks at the shake itself must make the last tap on its
        // own.
        for (int colour : colours) {
            Tap(lock->Circle(colour));
            StepSeconds(1.05);  // the circles' press guard
        }
    }
    // Swaps the first two entries: {2, 0, 1} becomes {0, 2, 1}. The entries of a right answer
    // differ from one another, so the result can't be right by chance.
    static std::vector<int> Wrong(const std::vector<int>& right) { return {right[1], right[0], right[2]}; }
    std::vector<std::string> journal;
};

TEST_F(KidslockTest, QuestionNamesAPermutationInAnswerOrderAndShufflesTheCircles) {
    const char* names[] = {"Y", "G", "B"};
    std::vector<std::vector<int>> answers;
    std::vector<std::vector<std::string>> screenOrders;
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        Kidslock* lock = OpenLock(seed);
        std::vector<int> answer = lock->correctList();
        // Sorted as a copy, since the answer's own order is still needed for the title below.
        std::vector<int> sorted = answer;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2})) << "seed " << seed;
        // An answer of {2, 0, 1} must read "Tap B, Y, G".
        EXPECT_EQ(lock->titleText->text,
                  std::string("Tap ") + names[answer[0]] + ", " + names[answer[1]] + ", " + names[answer[2]]);
        std::vector<std::string> order;
        for (int i = 0; i < 3; ++i) order.push_back(lock->buttonsRect->GetChild(i)->gameObject()->name());
        answers.push_back(answer);
        screenOrders.push_back(order);
        // The first circle keeps the yellow sprite wherever the shuffle put it on screen.
        EXPECT_EQ(lock->circle1Button->GetComponent<Engine::Image>()->sprite,
                  Manager()->Extension()->kidslockCircleYellowSprite());
        Manager()->DestroyPopup();
    }
    // std::unique drops only neighbouring duplicates, so equal orders must be brought together
    // first.
    std::sort(answers.begin(), answers.end());
    std::sort(screenOrders.begin(), screenOrders.end());
    // Three colours have six orders; at least three different ones must turn up in twelve seeds.
    EXPECT_GT(std::unique(answers.begin(), answers.end()) - answers.begin(), 2) << "answers vary";
    EXPECT_GT(std::unique(screenOrders.begin(), screenOrders.end()) - screenOrders.begin(), 2) << "orders vary";
}

TEST_F(KidslockTest, RightAnswerCallsTheSuccessActionAndLeavesThePopupOpen) {
    Kidslock* lock = OpenLock();
    // A copy, as correctList() returns a reference into the popup.
    const std::vector<int> right = lock->correctList();
    Answer(lock, right);
    EXPECT_EQ(journal, std::vector<std::string>{"success"});
    EXPECT_EQ(Manager()->ActiveCount(), 1);
    // The tapped circles stay grey after a right answer; only a new question lights them again.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(lock->Circle(i)->GetComponent<Engine::Image>()->color, Kidslock::INACTIVE_COLOR);
}

struct WrongCase {
    const char* name;
    bool sameCircleThrice;
    // GoogleTest finds this by name and prints the case's name in place of its raw bytes.
    friend void PrintTo(const WrongCase& c, std::ostream* os) { *os << c.name; }
};
class KidslockWrongTest : public KidslockTest, public ::testing::WithParamInterface<WrongCase> {};

TEST_P(KidslockWrongTest, WrongAnswerShakesThenAsksANewQuestion) {
    Kidslock* lock = OpenLock();
    const std::vector<int> right = lock->correctList();
    // A right answer holds each index once, so {1, 1, 1} is wrong for any question. It also shows
    // that repeated taps on one circle count towards the three.
    const std::vector<int> wrong = GetParam().sameCircleThrice ? std::vector<int>{1, 1, 1} : Wrong(right);
    // Stops before the last tap, which is made below without the long wait that would outlast the
    // shake.
    for (std::size_t i = 0; i + 1 < wrong.size(); ++i) {
        Tap(lock->Circle(wrong[i]));
        StepSeconds(1.05);
    }
    Tap(lock->Circle(wrong.back()));
    StepSeconds(0.05);
    EXPECT_LT(Engine::RectTransform::Of(lock->transform())->anchoredPosition().x, -5.0f) << "shaking";
    // Calls the handler directly, so the button's press guard can't be what drops this tap.
    lock->OnTouchColorButton(lock->Circle(0), 0);
    EXPECT_EQ(lock->touchList().size(), 3u) << "taps during the shake are dropped";
    // Together with the 0.05 s above this makes 0.4 s from the last tap, by which the popup must
    // be back at exactly 0 and the new question asked.
    StepSeconds(0.35);
    EXPECT_EQ(Engine::RectTransform::Of(lock->transform())->anchoredPosition().x, 0.0f);
    EXPECT_EQ(lock->wrongCount(), 1);
    EXPECT_TRUE(lock->touchList().empty());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(lock->Circle(i)->GetComponent<Engine::Image>()->color, Kidslock::ACTIVE_COLOR);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(Manager()->ActiveCount(), 1);
}
const WrongCase wrongCases[] = {{"two_swapped", false}, {"same_circle_thrice", true}};
INSTANTIATE_TEST_SUITE_P(Answers, KidslockWrongTest, ::testing::ValuesIn(wrongCases),
                         [](const auto& info) { return std::string(info.param.name); });

class ParentgateTest : public KidslockTest {
protected:
    // The texts must be loaded before a gate is opened, since the gate looks up its strings at
    // that moment.
    void SetUp() override {
        KidslockTest::SetUp();
        auto* texts = Localize::LocalizeResourceManager::Instance();
        ASSERT_TRUE(texts->LoadStreamingAssetDefault());
        texts->LoadTextDataFromBundle("mirafu_text");
    }
    Kidslock* OpenGate() {
        auto* lock =
            dynamic_cast<Kidslock*>(Parentgate::Open(NoteVoid(journal, "success"), NoteVoid(journal, "close")));
        Settle();
        return lock;
    }
    // Reads the answer afresh on each call, because every wrong answer that leaves the gate open
    // draws a new question.
    void WrongAnswer(Kidslock* lock) {
        Answer(lock, Wrong(lock->correctList()));
        StepSeconds(0.4);
    }
};

TEST_F(ParentgateTest, AsksInThePlayersLanguageOnTrackZero) {
    Kidslock* lock = OpenGate();
    ASSERT_NE(lock, nullptr);
    const std::string title = lock->titleText->text;
    EXPECT_NE(title.find("For grown-ups"), std::string::npos) << title;
    EXPECT_NE(title.find("yellow"), std::string::npos);
    EXPECT_NE(title.find("green"), std::string::npos);
    EXPECT_NE(title.find("blue"), std::string::npos);
    // A placeholder left in the title would mean the colour names were not filled in.
    EXPECT_EQ(title.find("{0}"), std::string::npos);
    EXPECT_EQ(lock->trackNumber, 0);
    EXPECT_FALSE(lock->canRewind);
}

// The journal's order matters here: the gate is already closed when the success action runs.
TEST_F(ParentgateTest, RightAnswerClosesThenRunsCloseThenSuccess) {
    Kidslock* lock = OpenGate();
    Answer(lock, lock->correctList());
    EXPECT_EQ(journal, (std::vector<std::string>{"close", "success"}));
    EXPECT_EQ(Manager()->ActiveCount(), 0);
}

TEST_F(ParentgateTest, TwoWrongAnswersAskAgainAndTheThirdCloses) {
    Kidslock* lock = OpenGate();
    WrongAnswer(lock);
    WrongAnswer(lock);
    EXPECT_EQ(Manager()->ActiveCount(), 1);
    EXPECT_EQ(lock->wrongCount(), 2);
    EXPECT_TRUE(journal.empty());
    // The popup closes during this call, so the lock is not touched afterwards.
    WrongAnswer(lock);
    EXPECT_EQ(journal, std::vector<std::string>{"close"});
    EXPECT_EQ(Manager()->ActiveCount(), 0);
}

TEST_F(ParentgateTest, ExitButtonClosesAndRunsClose) {
    Kidslock* lock = OpenGate();
    Tap(lock->exitButton.Get());
    EXPECT_EQ(journal, std::vector<std::string>{"close"});
    EXPECT_EQ(Manager()->ActiveCount(), 0);
}

TEST_F(ParentgateTest, ClosingTheGateShowsARewindablePopupOfItsTrackAgain) {
    // Opened on track 0, which is also the gate's default, and marked as rewindable; both are
    // needed for it to come back.
    PopupBase* setting = Manager()->Extension()->CreateSettingOrNull("r", "p", {}, {}, 0, true);
    Kidslock* lock = OpenGate();
    EXPECT_FALSE(setting->gameObject()->activeSelf());
    Tap(lock->exitButton.Get());
    EXPECT_TRUE(setting->gameObject()->activeSelf());
    EXPECT_EQ(Manager()->ActiveCount(), 1);
}

}  // namespace
}  // namespace Tovix::Module::Popup::Testing
