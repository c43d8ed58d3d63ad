/*
 * Checks both ways of reading XML: the flat string table and the element tree. Single tests pin
 * down what a good document yields, while a table of broken inputs drives one parameterised test
 * that expects no result and a given start of the error text. The last test feeds one very deep
 * document to both readers, because they treat depth differently.
 */
#include "engine/net/XmlReader.h"

#include <gtest/gtest.h>

#include <ostream>

namespace Engine {
namespace {

using Table = std::map<std::string, std::string>;

// Each entry covers one rule: a namespace prefix is dropped, an entity is decoded, CDATA keeps its
// tags as text, a lone space survives, and an empty element still gets a key. The byte order mark
// and the comment leave no trace. "\\n" is a backslash and an n in the document, and it comes back
// as those two characters.
TEST(XmlReaderTest, ReadsASmallStringTable) {
    const char* text =
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<data xmlns:t=\"urn:tovix:text\">\n"
        "  <!-- shown on every notice -->\n"
        "  <confirm>\xED\x99\x95\xEC\x9D\xB8</confirm>\n"
        "  <exit_app>Quit?\\nReally?</exit_app>\n"
        "  <t:maintenance>Back at {3}:{4} &amp; later</t:maintenance>\n"
        "  <review><![CDATA[<b>5 stars</b>]]></review>\n"
        "  <space> </space>\n"
        "  <empty/>\n"
        "</data>\n";
    // Starts non-empty so that the check below proves a successful read clears it.
    std::string error = "stale";
    std::optional<Table> table = XmlReader::ReadStringTable(text, &error);
    ASSERT_TRUE(table) << error;
    EXPECT_EQ(error, "");
    EXPECT_EQ(*table, (Table{{"confirm", "\xED\x99\x95\xEC\x9D\xB8"},
                             {"exit_app", "Quit?\\nReally?"},
                             {"maintenance", "Back at {3}:{4} & later"},
                             {"review", "<b>5 stars</b>"},
                             {"space", " "},
                             {"empty", ""}}));
}

TEST(XmlReaderTest, ALaterEntryOfTheSameKeyWins) {
    std::optional<Table> table = XmlReader::ReadStringTable("<data><a>1</a><a>2</a></data>");
    ASSERT_TRUE(table);
    EXPECT_EQ(*table, (Table{{"a", "2"}}));
}

struct BrokenCase {
    const char* name;
    const char* text;
    const char* error;  // exact start of the error text
    friend void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }
};

// In the mismatched case "<data>" takes bytes 0 to 5, "<a>" 6 to 8, "1" byte 9 and "</" 10 and 11,
// so the wrong name is at byte 12. The last row is well-formed and fails only on the root's name.
const BrokenCase BROKEN_CASES[] = {
    {"an unclosed element", "<data><confirm>OK</data>", "malformed XML at byte"},
    {"a truncated document", "<data><confirm>OK</confirm>", "malformed XML at byte"},
    {"mismatched tags", "<data><a>1</b></data>", "malformed XML at byte 12: Start-end tags mismatch"},
    {"an attribute without quotes", "<data><a x=1>v</a></data>", "malformed XML at byte"},
    {"an empty text", "", "malformed XML at byte 0: No document element found"},
    {"plain text", "mirafu_text", "malformed XML at byte"},
    {"only a declaration", "<?xml version=\"1.0\"?>", "malformed XML at byte"},
    {"a JSON body", "{\"data\":{}}", "malformed XML at byte"},
    {"another root", "<strings><a>1</a></strings>", "string table root is 'strings', expected 'data'"},
};

class XmlBrokenTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(XmlBrokenTest, GivesNoTableAndSaysWhy) {
    std::string error;
    EXPECT_FALSE(XmlReader::ReadStringTable(GetParam().text, &error));
    // Only the start is compared, so rows can leave out the byte offset and the parser's own
    // wording.
    EXPECT_TRUE(error.starts_with(GetParam().error)) << error;
}

INSTANTIATE_TEST_SUITE_P(Cases, XmlBrokenTest, ::testing::ValuesIn(BROKEN_CASES));

// Both xmlns declarations vanish, which leaves "version" as the root's one attribute, and "r:row"
// and "row" end up with the same name.
TEST(XmlReaderTest, ElementsCarryLocalNamesAttributesAndText) {
    std::string error;
    std::optional<XmlElement> root = XmlReader::Parse(
        "<r:data xmlns:r=\"urn:a\" xmlns=\"urn:b\" version=\"2\">"
        "<r:row r:id=\"7\" name=\"cold\">Sneeze <em>loud</em>ly</r:row>"
        "<row id=\"8\"/>"
        "</r:data>",
        &error);
    ASSERT_TRUE(root) << error;
    EXPECT_EQ(root->name, "data");
    EXPECT_EQ(root->attributes, (std::vector<std::pair<std::string, std::string>>{{"version", "2"}}));
    ASSERT_EQ(root->children.size(), 2u);
    const XmlElement& first = root->children[0];
    EXPECT_EQ(first.name, "row");
    // Stops the test on a null pointer before the next line dereferences it.
    ASSERT_NE(first.Attribute("id"), nullptr);
    EXPECT_EQ(*first.Attribute("id"), "7");
    EXPECT_EQ(*first.Attribute("name"), "cold");
    EXPECT_EQ(first.Attribute("missing"), nullptr);
    EXPECT_EQ(first.text, "Sneeze loudly");
    ASSERT_NE(first.Child("em"), nullptr);
    EXPECT_EQ(first.Child("em")->text, "loud");
    EXPECT_EQ(*root->children[1].Attribute("id"), "8");
    // The second row is empty, so the root's text is just that of the first.
    EXPECT_EQ(root->text, "Sneeze loudly");
}

// The text sits 100002 elements deep. Parse gives up at its depth limit, while the string table
// reaches the "v" because AppendText climbs back by parent links instead of using the call stack.
TEST(XmlReaderTest, DeepNestingIsAnErrorOrReadsWithoutRecursion) {
    std::string deep = "<data><k>";
    for (int i = 0; i < 100000; ++i) deep += "<i>";
    deep += "v";
    for (int i = 0; i < 100000; ++i) deep += "</i>";
    deep += "</k></data>";

    std::string error;
    EXPECT_FALSE(XmlReader::Parse(deep, &error));
    EXPECT_EQ(error, "XML nested deeper than 256 elements");

    std::optional<Table> table = XmlReader::ReadStringTable(deep, &error);
    ASSERT_TRUE(table) << error;
    EXPECT_EQ(*table, (Table{{"k", "v"}}));
}

}  // namespace
}  // namespace Engine
