/*
 * Checks that a Font loads by a name in the fixture's table, alone or as the last part of a path,
 * and that an unlisted name gives null.
 */
#include "engine/content/Font.h"

#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/content/ContentTest.h"

namespace Engine::ContentTesting {
namespace {

class FontTest : public ContentTest {};

struct FontCase {
    const char* name;
    const char* path;
    const char* font;  // null: missing
    friend void PrintTo(const FontCase& c, std::ostream* os) { *os << c.name; }
};

TEST_F(FontTest, FontsByTheirTableName) {
    const FontCase cases[] = {
        {"listed", "NotoSans-Bold", "NotoSans-Bold"},
        {"listed, under a folder", "Fonts/mirafuBold", "mirafuBold"},
        // The fixture's table lists no regular face: the caller keeps its own font.
        {"not in this table", "NotoSans-Regular", nullptr},
        {"the table's fallback face is no font name", "fallback", nullptr},
    };
    for (const FontCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto font = Resources::Load<Font>(c.path);
        // A mismatch ends the whole test here, so the later cases do not run; past this line a
        // loaded font means c.font is not null.
        ASSERT_EQ(font != nullptr, c.font != nullptr);
        if (font) {
            EXPECT_EQ(font->name, c.font);
        }
    }
}

}  // namespace
}  // namespace Engine::ContentTesting
