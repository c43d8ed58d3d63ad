/*
 * Drives an InputField the way a user would, with scripted presses, keys and fed text, and checks
 * the text, caret, focus and events that result. The fixture builds a box with a Text and a
 * placeholder, and its listeners record each change and each ended edit. Tests usually call
 * Focus() first and then Type(), which runs one frame for each call, so the number of recorded
 * changes can be matched to frames. Character limits are covered by a table, the rest by single
 * tests.
 */
#include "engine/ui/InputField.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/input/KeyCode.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/UITestSupport.h"
#include "engine/ui/Utf8.h"

namespace Engine {
namespace {

using namespace Testing;
using Headless::HeadlessInput;

class InputFieldTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        MakeEventSystem();
        Canvas* canvas = MakeCanvas("canvas");
        Image* box = MakeImage("input", canvas->transform(), {0, 0}, {400, 200});
        field = box->gameObject()->AddComponent<InputField>();
        text = MakeRect("Text", box->transform(), {0, 0}, {0, 0})->AddComponent<Text>();
        text->rectTransform()->ResetToFillParent();
        text->fontSize = 20;
        // Neither label takes raycasts, so a press in the box reaches the box's image, whose
        // object carries the field.
        text->raycastTarget = false;
        hint = MakeRect("Placeholder", box->transform(), {0, 0}, {0, 0})->AddComponent<Text>();
        hint->rectTransform()->ResetToFillParent();
        hint->text = "write";
        hint->raycastTarget = false;
        field->textComponent = text;
        field->placeholder = hint;
        field->onValueChanged.AddListener(
            Action<std::string>::Unowned([this](std::string v) { changes.push_back(v); }));
        field->onEndEdit.AddListener(Action<std::string>::Unowned([this](std::string v) { ends.push_back(v); }));
        StepFrames(1);
    }
    // Presses the middle of the box, then steps frames so that the click is handled before a test
    // types.
    void Focus() {
        HeadlessInput::MousePress(Script(Vector2(640, 360)));
        HeadlessInput::MouseRelease(Script(Vector2(640, 360)));
        StepFrames(2);
    }
    // Feeds the text and runs one frame, so everything in one call counts as typed together and
    // raises at most one change.
    static void Type(const std::string& typed) {
        TextInput::Feed(typed);
        Headless::HeadlessPlatform::Step(1);
    }
    InputField* field = nullptr;
    Text* text = nullptr;
    Text* hint = nullptr;
    std::vector<std::string> changes;
    std::vector<std::string> ends;
};

struct LimitCase {
    const char* name;
    int limit;
    ELineType lineType;
    std::vector<std::string> typed;  // one frame each
    const char* expected;
    friend void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }
};

// In the third row four characters use 4 units, the emoji would make 6 and is left out, and the
// last one makes 5. In the fourth, two characters and two line feeds fill the limit of 4.
const LimitCase LIMITS[] = {
    {"Korean counts one unit a character", 5, ELineType::SingleLine, {"가나다라마바사"}, "가나다라마"},
    {"a character beyond U+FFFF counts two", 5, ELineType::SingleLine, {"가나다😀"}, "가나다😀"},
    {"one that does not fit is left out, a later one that fits goes in",
     5,
     ELineType::SingleLine,
     {"가나다라😀마"},
     "가나다라마"},
    {"line feeds count", 4, ELineType::MultiLineNewline, {"가\n나\n다"}, "가\n나\n"},
    {"Japanese over several frames", 3, ELineType::SingleLine, {"こん", "にちは"}, "こんに"},
    {"no limit",
     0,
     ELineType::MultiLineNewline,
     {"가나다라마바사아자차카타파하\n둘째 줄"},
     "가나다라마바사아자차카타파하\n둘째 줄"},
};

class CharacterLimits : public InputFieldTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(CharacterLimits, CountUtf16UnitsLineFeedsIncluded) {
    const LimitCase& c = GetParam();
    field->characterLimit = c.limit;
    field->lineType = c.lineType;
    Focus();
    ASSERT_TRUE(field->isFocused());
    for (const std::string& t : c.typed) Type(t);
    EXPECT_EQ(field->text(), c.expected);
    EXPECT_EQ(text->text, c.expected) << "shown as typed";
    if (c.limit > 0) {
        EXPECT_LE(Utf8::Utf16Length(field->text()), static_cast<size_t>(c.limit));
    }
    // Holds only because every entry in the table gets at least one character in; an entry refused
    // whole would raise no change.
    EXPECT_EQ(changes.size(), c.typed.size()) << "one change a frame";
}

INSTANTIATE_TEST_SUITE_P(Cases, CharacterLimits, ::testing::ValuesIn(LIMITS));

TEST_F(InputFieldTest, TextSetByCodeKeepsToTheLimitAndRaisesNothing) {
    field->characterLimit = 4;
    field->SetText("가나다라마바");
    EXPECT_EQ(field->text(), "가나다라");
    field->characterLimit = 2;
    // SetText cuts the tail instead of skipping: the emoji would bring the total to 3, so the text
    // ends before it, although the last character alone would have fitted. Typing the same text
    // would have kept that character.
    field->SetText("가😀나");
    EXPECT_EQ(field->text(), "가") << "a pair of units that does not fit whole is left out whole";
    EXPECT_TRUE(changes.empty());
    EXPECT_TRUE(ends.empty());
}

TEST_F(InputFieldTest, BackspaceTakesAWholeCharacter) {
    Focus();
    Type("가나다");
    HeadlessInput::KeyPress(EKeyCode::Backspace);
    StepFrames(2);
    EXPECT_EQ(field->text(), "가나");
    EXPECT_EQ(field->caretPosition(), 2);
    // Moves the caret from 2 to 1, so the X goes between the two remaining characters.
    HeadlessInput::KeyPress(EKeyCode::LeftArrow);
    StepFrames(2);
    Type("X");
    EXPECT_EQ(field->text(), "가X나");
}

TEST_F(InputFieldTest, AChangeHandlerMayPutTheOldTextBack) {
    // The review form's rule: at most five lines; a change that makes six is refused whole.
    field->lineType = ELineType::MultiLineNewline;
    // The listener captures these locals by reference, so the field must not raise the event after
    // the test returns.
    std::string accepted;
    int calls = 0;
    field->onValueChanged.AddListener(Action<std::string>::Unowned([&](std::string value) {
        ++calls;
        if (std::count(value.begin(), value.end(), '\n') + 1 > 5) {
            // Does not call this handler again, because SetText raises no event. The caret, at 10
            // after the line feed, is pulled back to 9, the end of the restored text.
            field->SetText(accepted);
        } else {
            accepted = value;
        }
    }));
    Focus();
    Type("1\n2\n3\n4\n5");
    EXPECT_EQ(field->text(), "1\n2\n3\n4\n5");
    Type("\n");
    EXPECT_EQ(field->text(), "1\n2\n3\n4\n5") << "a sixth line is refused";
    Type("6");
    EXPECT_EQ(field->text(), "1\n2\n3\n4\n56") << "typing goes on at the caret";
    field->SetText("");
    // Must be emptied along with the field, or the refusal below would bring the old five lines
    // back.
    accepted.clear();
    Type("a\nb\nc\nd\ne\nf");
    EXPECT_EQ(field->text(), "") << "a pasted six-line text is refused whole";
    // Four typed frames make four calls; the SetText calls add none.
    EXPECT_EQ(calls, 4);
}

TEST_F(InputFieldTest, EnterOnASingleLineEndsTheEdit) {
    Focus();
    // The character after the line feed is lost, since submitting stops the reading of that
    // frame's text.
    Type("가나\n다");
    EXPECT_EQ(field->text(), "가나");
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends, std::vector<std::string>{"가나"});
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), nullptr);
}

TEST_F(InputFieldTest, PressingElsewhereEndsTheEdit) {
    Focus();
    Type("끝");
    // This press lands outside the box, so the field is deselected and that ends the edit.
    HeadlessInput::MousePress(Script(Vector2(100, 100)));
    HeadlessInput::MouseRelease(Script(Vector2(100, 100)));
    StepFrames(2);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends, std::vector<std::string>{"끝"});
    Type("더");
    EXPECT_EQ(field->text(), "끝") << "typing without focus goes nowhere";
}

TEST_F(InputFieldTest, ThePlaceholderShowsOnlyWhileEmpty) {
    EXPECT_TRUE(hint->enabled());
    field->SetText("글");
    EXPECT_FALSE(hint->enabled());
    field->SetText("");
    EXPECT_TRUE(hint->enabled());
}

TEST_F(InputFieldTest, TheCaretStandsAfterTheTypedText) {
    Focus();
    Type("가나다");
    // The caret object is created by PlaceCaret once the field is focused, so it can only be found
    // after frames have run.
    StepFrames(1);
    Transform* caret = text->transform()->Find("Caret");
    ASSERT_NE(caret, nullptr);
    const Rect r = text->rectTransform()->rect();
    // The extra 0.5 is half the default caret width of 1, as the position is the caret's middle.
    EXPECT_NEAR(caret->localPosition().x, r.xMin() + text->preferredWidth() + 0.5f, 1.0f);
}

}  // namespace
}  // namespace Engine
