/*
 * Tests the three XML readers on short inline documents: strings into a map, and records into a
 * map or a list. The map readers replace what was there, while the list reader appends.
 */
#include "modules/localize/XmlManager.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/testing/EngineTest.h"

namespace {

using namespace Tovix::Module::Localize;
using Engine::TextAsset;
using Engine::Testing::EngineTest;

// A minimal record: attributes may come in any order, unknown ones are ignored, and an absent size
// stays 0. A size that is not a number makes std::stoi throw.
struct Sticker : IXmlReadableData {
    std::string id;
    int size = 0;
    void Initialize(const std::vector<std::pair<std::string, std::string>>& attributes) override {
        for (const auto& [name, value] : attributes) {
            if (name == "id") id = value;
            if (name == "size") size = std::stoi(value);
        }
    }
};

using XmlManagerTest = EngineTest;

TEST_F(XmlManagerTest, StringTableReplacesTheMapAndLogsTheDocument) {
    const TextAsset asset{
        "mirafu_text",
        R"(<?xml version="1.0"?><loc:data xmlns:loc="urn:x"><loc:ok>OK</loc:ok><two>a\nb</two></loc:data>)"};
    std::optional<std::map<std::string, std::string>> table = std::map<std::string, std::string>{{"old", "gone"}};
    XmlManager::ReadXmlToDicString(asset, table);
    ASSERT_TRUE(table);
    // The "loc:" prefix is dropped from the names, the old entry is gone, and the backslash and n
    // stay two characters because the reader does not convert them.
    EXPECT_EQ(*table, (std::map<std::string, std::string>{{"ok", "OK"}, {"two", "a\\nb"}}));
    EXPECT_TRUE(Logged(asset.text));
}

// The first document has an unclosed element, the second is well formed under the wrong root. Each
// logs one error, hence the 2.
TEST_F(XmlManagerTest, UnreadableDocumentLeavesTheMapAsItWas) {
    std::optional<std::map<std::string, std::string>> table;
    XmlManager::ReadXmlToDicString(TextAsset{"broken", "<data><a>1</data>"}, table);
    EXPECT_FALSE(table);
    XmlManager::ReadXmlToDicString(TextAsset{"wrong_root", "<table><a>1</a></table>"}, table);
    EXPECT_FALSE(table);
    EXPECT_EQ(CountLogged(Engine::ELogType::Error), 2);
}

TEST_F(XmlManagerTest, RecordsComeFromAttributesByNameOrInOrder) {
    const TextAsset asset{"stickers", R"(<data><bear id="b1" size="3"/><star id="s1" size="5"/></data>)"};
    std::map<std::string, Sticker> byName{{"old", Sticker{}}};
    XmlManager::ReadXmlToDic(asset, byName);
    ASSERT_EQ(byName.size(), 2u);
    EXPECT_EQ(byName["bear"].id, "b1");
    EXPECT_EQ(byName["star"].size, 5);
    EXPECT_TRUE(Logged(asset.text));

    // Starts with one blank record, so the two entries land at positions 1 and 2.
    std::vector<Sticker> list(1);
    XmlManager::ReadXmlToList(asset, list);
    ASSERT_EQ(list.size(), 3u) << "appended to what was there";
    EXPECT_EQ(list[1].id, "b1");
    EXPECT_EQ(list[2].size, 5);
}

}  // namespace
