/*
 * Checks how a text component measures, wraps, fits and draws its strings, and which font face a
 * name and a language resolve to. Expected sizes are not fixed numbers: the fixture measures
 * simple reference strings with the same component, and the tests compare sums and multiples of
 * those. Two tables drive the parametrised suites, one for faces and one for rich text. Most tests
 * only ask for preferred sizes; the fitter test also steps frames, because there the moment at
 * which the size changes matters.
 */
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/render/Texture.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/FontFace.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/UIMesh.h"
#include "engine/ui/UITestSupport.h"

namespace Engine {
namespace {

using namespace Testing;

// The fixture holds the canvas that the texts are placed under. gtest builds a new fixture object
// for each test, so `canvas` is made again in every SetUp.
class TextTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        FontLibrary::UseTable(std::string(HOSPITAL_ASSETS_DIR) + "/fonts.json");
        canvas = MakeCanvas("canvas");
    }
    // The rectangle is 2000 by 400, far wider than the short strings used here, so a text stays on
    // one line unless a test narrows it or puts in a line break. Each call adds one more object
    // under the canvas.
    Text* MakeText(const std::string& content, int size = 20, const std::string& font = "NotoSans-Bold") {
        auto* t = MakeRect("text", canvas->transform(), {0, 0}, {2000, 400})->AddComponent<Text>();
        t->text = content;
        t->fontSize = size;
        t->font = font;
        return t;
    }
    // The size of plain text with the same font, measured on its own.
    float Width(const std::string& plain, int size, EFontStyle style = EFontStyle::Normal) {
        Text* t = MakeText(plain, size);
        // With tags switched off, a string such as "<wave>하</wave>" is measured letter by letter.
        // The rich text cases need that for tags expected to show as written.
        t->supportRichText = false;
        t->fontStyle = style;
        return t->preferredWidth();
    }
    // Measures one Hangul syllable in the default bold font. Tests multiply it by the number of
    // lines they expect.
    float LineHeight(int size) { return MakeText("가", size)->preferredHeight(); }
    Canvas* canvas = nullptr;
};

TEST_F(TextTest, TheGamesFontsAreTheNotoCollectionFaces) {
    const auto& chain = FontLibrary::Resolve("NotoSans-Bold");
    // An assertion that ends the test here, since front() on an empty chain is undefined.
    ASSERT_FALSE(chain.empty());
    EXPECT_TRUE(chain.front()->isLoaded());
    EXPECT_NE(chain.front()->path().find("NotoSansCJK-Bold.ttc"), std::string::npos);
    // Hangul and hiragana must both be in the first face, without going on to a later one in the
    // chain.
    EXPECT_TRUE(chain.front()->HasGlyph(U'한'));
    EXPECT_TRUE(chain.front()->HasGlyph(U'ひ'));
}

// One row: the language to set, the font name to resolve, and the family expected at the front of
// the chain.
struct FaceCase {
    const char* name;
    const char* language;
    const char* font;
    const char* family;  // the face's family name in the collection
    // gtest finds this by argument-dependent lookup and prints the row's name instead of its bytes
    // when a case fails.
    friend void PrintTo(const FaceCase& c, std::ostream* os) { *os << c.name; }
};

// The rows pin two rules. The NotoSans names follow the language, with the Korean region for
// English; other names give the Korean face even when the language is Japanese.
const FaceCase FACES[] = {
    {"bold follows Japanese", "Japanese", "NotoSans-Bold", "Noto Sans CJK JP"},
    {"bold follows Korean", "Korean", "NotoSans-Bold", "Noto Sans CJK KR"},
    {"regular follows simplified Chinese", "Chinese Simplified", "NotoSans-Regular", "Noto Sans CJK SC"},
    {"regular follows traditional Chinese", "ChineseTraditional", "NotoSans-Regular", "Noto Sans CJK TC"},
    {"English takes the default region", "English", "NotoSans-Bold", "Noto Sans CJK KR"},
    {"a display font stays Korean in Japanese", "Japanese", "mirafuBlack", "Noto Sans CJK KR"},
    {"any other display font is the Korean bold face", "Japanese", "SomePosterFont", "Noto Sans CJK KR"},
};

class FontFaces : public TextTest, public ::testing::WithParamInterface<FaceCase> {};

TEST_P(FontFaces, AreChosenByLanguage) {
    const FaceCase& c = GetParam();
    // Set before resolving, because the same font name gives a different face in another language.
    FontLibrary::SetLanguage(c.language);
    const FontFace* face = FontLibrary::Resolve(c.font).front();
    EXPECT_EQ(face->familyName(), c.family);
    // Only the exact name NotoSans-Regular expects a regular file. "mirafuBlack", for example,
    // must come from a path containing "Bold".
    EXPECT_NE(face->path().find(std::string(c.font) == "NotoSans-Regular" ? "Regular" : "Bold"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Cases, FontFaces, ::testing::ValuesIn(FACES));

TEST_F(TextTest, AMissingFontFileIsLoggedAndDejaVuSansStandsIn) {
    const std::string path = ::testing::TempDir() + "/fonts_missing.json";
    {
        // The inner scope closes the stream, so the table is completely written before UseTable is
        // given its path.
        std::ofstream out(path);
        out << R"({"fonts": {"NotoSans-Bold": {"file": "/nowhere/NotoSansCJK-Bold.ttc", "region": "language"}},
                  "display": {"file": "/nowhere/NotoSansCJK-Bold.ttc", "region": "KR"},
                  "fallback": {"file": "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}})";
    }
    FontLibrary::UseTable(path);
    Text* t = MakeText("Hello", 20);
    EXPECT_GT(t->preferredWidth(), 0.0f);
    EXPECT_TRUE(LoggedContaining("/nowhere/NotoSansCJK-Bold.ttc"));
    // Two entries of the table name the same absent file, yet a single error is expected.
    EXPECT_EQ(CountLogged(ELogType::Error), 1) << "logged once, not at every measurement";
    EXPECT_EQ(FontLibrary::Resolve("NotoSans-Bold").front()->familyName(), "DejaVu Sans");
    // Reached even when a check above fails, since EXPECT does not end the test.
    std::remove(path.c_str());
}

TEST_F(TextTest, ALineBreakMakesTheLongerLineTheWidthAndAddsALine) {
    const float shortLine = Width("가나다", 24);
    const float longLine = Width("가나다라마", 24);
    // If both widths were equal, the check below could not tell which line set the width.
    ASSERT_GT(longLine, shortLine);
    Text* t = MakeText("가나다\n가나다라마", 24);
    EXPECT_FLOAT_EQ(t->preferredWidth(), longLine);
    EXPECT_FLOAT_EQ(t->preferredHeight(), 2 * LineHeight(24));
}

struct RichCase {
    const char* name;
    const char* text;
    // The same text as plain parts: (content, size, bold) laid side by side on one line.
    std::vector<std::tuple<const char*, int, bool>> parts;
    // The line should be as high as its largest size: parts of 20, 40 and 20 expect
    // LineHeight(40).
    int tallestSize;
    friend void PrintTo(const RichCase& c, std::ostream* os) { *os << c.name; }
};

// Colour does not split a measurement, so the two coloured words are one part. In the bold row the
// space lies outside the tag and is measured with the normal part.
const RichCase RICH[] = {
    {"a bigger word", "작은<size=40>큰</size>말", {{"작은", 20, false}, {"큰", 40, false}, {"말", 20, false}}, 40},
    {"a bold word", "<b>굵게</b> 보통", {{"굵게", 20, true}, {" 보통", 20, false}}, 20},
    {"colours change no size", "<color=#ff0000ff>빨강</color><color=blue>파랑</color>", {{"빨강파랑", 20, false}}, 20},
    {"Japanese in two sizes", "こんにちは<size=30>世界</size>", {{"こんにちは", 20, false}, {"世界", 30, false}}, 30},
    {"a tag we do not know shows as written", "<wave>하</wave>", {{"<wave>하</wave>", 20, false}}, 20},
    {"a closing tag alone shows as written", "하</b>", {{"하</b>", 20, false}}, 20},
};

class RichTextSizes : public TextTest, public ::testing::WithParamInterface<RichCase> {};

TEST_P(RichTextSizes, AreTheSumOfTheirStyledParts) {
    const RichCase& c = GetParam();
    float expected = 0;
    // For "a bigger word" this adds the widths of "작은" at 20, "큰" at 40 and "말" at 20. The
    // tolerance below allows for rounding in the sum.
    for (const auto& [part, size, bold] : c.parts)
        expected += Width(part, size, bold ? EFontStyle::Bold : EFontStyle::Normal);
    Text* t = MakeText(c.text, 20);
    EXPECT_NEAR(t->preferredWidth(), expected, 1e-3);
    EXPECT_NEAR(t->preferredHeight(), LineHeight(c.tallestSize), 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Cases, RichTextSizes, ::testing::ValuesIn(RICH));

TEST_F(TextTest, WithRichTextOffTagsAreText) {
    Text* t = MakeText("<b>굵게</b>", 20);
    t->supportRichText = false;
    EXPECT_NEAR(t->preferredWidth(), Width("<b>굵게</b>", 20), 1e-3);
    // The tags themselves must take up room; a text that still parsed them would be only as wide
    // as the bold word.
    EXPECT_GT(t->preferredWidth(), Width("굵게", 20, EFontStyle::Bold));
}

TEST_F(TextTest, WrappingAtItsWidthBreaksBetweenWordsAndGrowsTheHeight) {
    const float word = Width("안녕하세요", 20);
    // The width of a space is what remains of two words and a gap once both words are taken away.
    const float space = Width("안녕하세요 안녕하세요", 20) - 2 * word;
    Text* t = MakeText("안녕하세요 안녕하세요 안녕하세요", 20);
    // Room for two words, one space and one unit to spare, so the third word has to go to a second
    // line.
    t->rectTransform()->SetSizeDelta(Vector2(2 * word + space + 1, 400));
    EXPECT_FLOAT_EQ(t->preferredHeight(), 2 * LineHeight(20));
    EXPECT_EQ(t->lineCount(), 2);
    // With overflow allowed the rectangle's width no longer breaks lines, and the same text is one
    // line again.
    t->horizontalOverflow = EHorizontalWrapMode::Overflow;
    EXPECT_FLOAT_EQ(t->preferredHeight(), LineHeight(20));
}

// Reads its text's size in the late step: what game code sees in the frame it set the text.
class SizeWatcher : public Behaviour {
public:
    Text* text = nullptr;
    // Starts at a value that no measured width equals, so a watcher that never ran fails the
    // comparison.
    float seen = -1;
    void LateUpdate() override { seen = text->rectTransform()->rect().width; }
};

TEST_F(TextTest, AFittedTextTakesItsNewSizeInTheLayoutPassOfTheFrameItWasSet) {
    Text* t = MakeText("하나", 20);
    auto* fitter = t->gameObject()->AddComponent<ContentSizeFitter>();
    fitter->horizontalFit = EFitMode::PreferredSize;
    fitter->verticalFit = EFitMode::PreferredSize;
    auto* watcher = t->gameObject()->AddComponent<SizeWatcher>();
    watcher->text = t;
    // The first frame fits the one-word text, which gives the old size to compare with later.
    StepFrames(1);
    const float one = t->rectTransform()->rect().width;
    EXPECT_FLOAT_EQ(one, Width("하나", 20));

    // The second line is the longer one, so the width must come from it and the height from both
    // lines.
    t->text = "하나\n둘 셋 넷 다섯 여섯";
    StepFrames(1);
    EXPECT_FLOAT_EQ(watcher->seen, one) << "before the layout pass the old size stands";
    EXPECT_FLOAT_EQ(t->rectTransform()->rect().width, Width("둘 셋 넷 다섯 여섯", 20));
    EXPECT_FLOAT_EQ(t->rectTransform()->rect().height, 2 * LineHeight(20));
}

TEST_F(TextTest, BestFitTakesTheLargestSizeThatFits) {
    Text* t = MakeText("가나다라마바사", 20);
    t->resizeTextForBestFit = true;
    t->resizeTextMinSize = 10;
    t->resizeTextMaxSize = 80;
    // Wide enough for size 30 with half a unit to spare, which is too little for 31. The limits 10
    // and 80 lie well away from 30, so a result stuck at either one fails.
    t->rectTransform()->SetSizeDelta(Vector2(Width("가나다라마바사", 30) + 0.5f, 400));
    t->horizontalOverflow = EHorizontalWrapMode::Overflow;
    EXPECT_EQ(t->fontSizeUsedForBestFit(), 30);
}

TEST_F(TextTest, ADrawnTextIsPicturesOfItsRuns) {
    Text* t = MakeText("안녕<color=#ff000080>빨강</color>", 20);
    t->color = Color(1, 1, 1, 1);
    UIMesh mesh;
    // The context's 2.0 is the density: pixels per unit.
    t->PopulateMesh(mesh, UIMeshContext{2.0f});
    // Ends the test on a wrong count, because both parts are indexed below.
    ASSERT_EQ(mesh.parts().size(), 2u) << "one picture per stretch of one look";
    ASSERT_NE(mesh.parts()[0].texture, nullptr);
    // Rasterised at the density it is shown at: twice as many pixels as units.
    EXPECT_NEAR(static_cast<float>(mesh.parts()[0].texture->width()) / 2.0f, Width("안녕", 20), 3.0f);
    // The part's firstVertex leads to its first corner in the shared vertex array. The tag's alpha
    // 80 is hexadecimal, 128 in decimal, hence 128/255.
    EXPECT_EQ(mesh.vertices()[mesh.parts()[1].firstVertex].color, Color(1, 0, 0, 128.0f / 255.0f));
}

}  // namespace
}  // namespace Engine
