/*
 * Tests the star rating and the written review through real taps and fed text. Each fixture opens
 * its popup through the factory, waits for it to settle and collects what the callbacks report.
 * The tests then compare the reports with what the popup shows, as both have to follow the same
 * input.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextInput.h"
#include "modules/core/CustomUIButton.h"
#include "shell/popup/Define.h"
#include "shell/popup/PopupExtension.h"
#include "shell/popup/PopupTest.h"
#include "shell/popup/ReviewInput.h"
#include "shell/popup/ReviewStar.h"

namespace Tovix::Module::Popup::Testing {
namespace {

class ReviewStarTest : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        // The cast gives null both for a failed creation and for a popup of another type, and the
        // assertion below then keeps the test body from running.
        stars = dynamic_cast<ReviewStar*>(Manager()->Extension()->CreateReviewStarOrNull(
            "Rate us", Engine::Action<int>::Unowned([this](int i) { reported.push_back(i); }), 0, false));
        ASSERT_NE(stars, nullptr);
        Settle();
    }
    // Which stars are lit, as "xx..." from left to right.
    std::string Lit() const {
        std::string s;
        for (const auto& star : stars->startButtons)
            s += star->scaleTarget->sprite == Manager()->Extension()->starColorSprite() ? 'x' : '.';
        return s;
    }
    ReviewStar* stars = nullptr;
    std::vector<int> reported;
};

TEST_F(ReviewStarTest, StartsUnlitWithItsTitle) {
    EXPECT_EQ(stars->titleText->text, "Rate us");
    EXPECT_EQ(Lit(), ".....");
    // Star indexes start at 0, so -1 means that none is chosen.
    EXPECT_EQ(stars->CurSelectedStarIndex(), -1);
    EXPECT_EQ(stars->trackNumber, 0);
}

TEST_F(ReviewStarTest, PressLightsUpToThePressedStarAndReleaseReportsIt) {
    // The third star has index 2: stars 0 to 2 light up, and the index is reported, not the number
    // of stars.
    Tap(stars->startButtons[2].Get());
    EXPECT_EQ(Lit(), "xxx..");
    EXPECT_EQ(reported, std::vector<int>{2});
    // Lets the press guard run out; a second press made sooner is not taken, as the next test
    // shows.
    StepSeconds(1.1);
    Tap(stars->startButtons[0].Get());
    EXPECT_EQ(Lit(), "x....");
    EXPECT_EQ(reported, (std::vector<int>{2, 0}));
    EXPECT_EQ(Manager()->ActiveCount(), 1) << "the caller closes the rating";
}

// The first tap lights four stars and reports 3, then the display is set back to two. The second
// tap comes too soon to light anything, or four stars would show again, but its release still
// reports the 3 chosen before.
TEST_F(ReviewStarTest, SecondPressOfTheSameStarTooSoonReportsTheEarlierChoice) {
    Tap(stars->startButtons[3].Get());
    stars->UpdateStarImage(1);  // what the player sees changes only through presses from here on
    Tap(stars->startButtons[3].Get());
    EXPECT_EQ(Lit(), "xx...");
    EXPECT_EQ(reported, (std::vector<int>{3, 3}));
}

class ReviewInputTest : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        input = dynamic_cast<ReviewInput*>(Manager()->Extension()->CreateReviewInputOrNull(
            "Tell us", "Send", "Write here",
            PopupAction::Unowned([this](PopupBase* p) { sent.push_back(p->inputedText); }), 0, false));
        ASSERT_NE(input, nullptr);
        Settle();
        // Fed text goes to the active field, so the field is activated before any test types.
        input->contentsInput->ActivateInputField();
        StepFrames(1);
    }
    // Two frames are enough for the field to take the text and for ReviewInput's Update to see it,
    // whichever of the two runs first.
    void Type(const std::string& text) {
        Engine::TextInput::Feed(text);
        StepFrames(2);
    }
    std::string Field() const { return input->contentsInput->text(); }
    ReviewInput* input = nullptr;
    std::vector<std::string> sent;
};

TEST_F(ReviewInputTest, ShowsItsTextsAndStartsWithTheSendButtonOff) {
    EXPECT_EQ(input->titleText->text, "Tell us");
    EXPECT_EQ(input->confirmText->text, "Send");
    EXPECT_EQ(input->placeholderText->text, "Write here");
    EXPECT_EQ(input->textLimitText->text, "0/200");
    EXPECT_FALSE(input->sendTouchable());
    EXPECT_EQ(input->confirmText->color, Engine::Color(Define::INACTIVE_TEXT_COLOR));
    EXPECT_EQ(input->buttonImage->sprite, input->inactiveButtonSprite);
}

struct SendCase {
    const char* name;
    std::string typed;
    bool sendable;
    const char* counter;
    friend void PrintTo(const SendCase& c, std::ostream* os) { *os << c.name; }
};
class ReviewInputSendTest : public ReviewInputTest, public ::testing::WithParamInterface<SendCase> {};

// The flag, the label colour and the sprite are checked together because a switch of the button
// has to change all of them.
TEST_P(ReviewInputSendTest, SendButtonFollowsVisibleText) {
    const SendCase& c = GetParam();
    Type(c.typed);
    EXPECT_EQ(input->sendTouchable(), c.sendable);
    EXPECT_EQ(input->textLimitText->text, c.counter);
    EXPECT_EQ(input->confirmText->color,
              Engine::Color(c.sendable ? Define::ACTIVE_TEXT_COLOR : Define::INACTIVE_TEXT_COLOR));
    EXPECT_EQ(input->buttonImage->sprite, c.sendable ? input->activeButtonSprite : input->inactiveButtonSprite);
}
// Blank characters raise the counter but do not wake the button: three spaces give 3/200 and leave
// it off.
const SendCase sendCases[] = {
    {"spaces_only", "   ", false, "3/200"},
    {"line_feeds_only", "\n\n", false, "2/200"},
    {"one_letter", "a", true, "1/200"},
    {"letters_and_line_feed", "ab\nc", true, "4/200"},
    // Counted as the phone keyboards count: one unit per Korean syllable, two for a character
    // beyond the basic plane.
    {"korean_and_emoji", "별 \xF0\x9F\x98\x80", true, "4/200"},
};
INSTANTIATE_TEST_SUITE_P(Input, ReviewInputSendTest, ::testing::ValuesIn(sendCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReviewInputTest, BackgroundHoldsTitleInputAndALabelWideSendButton) {
    // Both texts are longer than those from SetUp, so sizes left over from the first layout would
    // not match.
    input->SetTitleText("Tell us what you think of the hospital");
    input->SetButton1Text("Send it now");
    // The setters change the text only; the new layout is there a frame later.
    StepFrames(1);
    auto rect = [](const Engine::Component* part) { return Engine::RectTransform::Of(part->transform()); };
    const float title = input->titleText->preferredHeight();
    const Engine::Vector2 field = rect(input->contentsInput.Get())->sizeDelta();
    const Engine::Vector2 button = rect(input->confirmButton.Get())->sizeDelta();
    const Engine::Vector2 background = input->backgroundImage->rectTransform()->sizeDelta();
    EXPECT_NEAR(background.x, field.x + 120.0f, 0.01f);
    // The same sum as in ResetPadding, built here from measured sizes so that a part left at its
    // old size shows up.
    EXPECT_NEAR(background.y, title + button.y + 162.0f + field.y, 0.01f);
    EXPECT_NEAR(rect(input->titleText.Get())->anchoredPosition().y, -67.0f, 0.01f);
    EXPECT_NEAR(rect(input->contentsInput.Get())->anchoredPosition().y, -67.0f - title - 20.0f, 0.01f);
    EXPECT_NEAR(button.x, input->confirmText->preferredWidth() + 160.0f, 0.01f);
    // Keeps the button's lower edge 53 above that of the background. With a background 612 high
    // and a button 100 high, y is -(306 - 50 - 53) = -203.
    EXPECT_NEAR(rect(input->confirmButton.Get())->anchoredPosition().y,
                -(background.y / 2.0f - button.y / 2.0f - 53.0f), 0.01f);
}

TEST_F(ReviewInputTest, SixthLineIsRefusedWhetherTypedOrPasted) {
    Type("1\n2\n3\n4\n5");
    EXPECT_EQ(Field(), "1\n2\n3\n4\n5");
    // The feed would start a sixth line, so the five lines accepted before are put back.
    Type("\n");
    EXPECT_EQ(Field(), "1\n2\n3\n4\n5") << "a line feed on the fifth line";

    input->contentsInput->SetText("");
    // Makes the empty text the last accepted one; otherwise the refused paste would bring back the
    // five lines from above.
    input->OnInputTextChanged("");
    // Five line feeds make six lines. The whole text is dropped, not just its last line.
    Type("a\nb\nc\nd\ne\nf");
    EXPECT_EQ(Field(), "") << "six pasted lines are refused whole";
}

// Spaces at the ends come back untouched, as blanks matter only in deciding whether the button is
// on.
TEST_F(ReviewInputTest, SendHandsBackTheTextAsTypedAndLeavesThePopupOpen) {
    Type("  nice game  ");
    Tap(input->confirmButton.Get());
    EXPECT_EQ(sent, std::vector<std::string>{"  nice game  "});
    EXPECT_EQ(input->inputedText, "  nice game  ");
    EXPECT_EQ(Manager()->ActiveCount(), 1);
}

// Three spaces are blank text, so the button stays off and the tap must not reach the caller's
// action.
TEST_F(ReviewInputTest, DisabledSendButtonSendsNothing) {
    Type("   ");
    Tap(input->confirmButton.Get());
    EXPECT_TRUE(sent.empty());
}

}  // namespace
}  // namespace Tovix::Module::Popup::Testing
