/*
 * Checks file name expansion, random choice and key lookup. Expansion and the lookup over several
 * tables are driven by case arrays, so a new case is one more entry. The random and lookup tests
 * use the sound fixture for the engine, the row and table builders and the captured log; expansion
 * needs none of these.
 */
#include "modules/sound/Util.h"

#include <gtest/gtest.h>

#include <set>

#include "modules/sound/SoundTest.h"

namespace Tovix::Module::Sound {
namespace {

struct RangeCase {
    const char* name;
    std::string fileName;
    // Two different kinds of nothing: an empty list for a readable range without names, nullopt
    // for a range that cannot be read.
    std::optional<std::vector<std::string>> expected;
    // GoogleTest finds this by its name and prints the case name in place of the object's raw
    // content.
    friend void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }
};

using Names = std::vector<std::string>;

// The first string becomes the test's suffix, so it must be unique and hold only letters, digits
// and underscores.
const RangeCase kRangeCases[] = {
    {"PlainNameIsItself", "narr_hospital_017", Names{"narr_hospital_017"}},
    {"OneDigitToOneDigit", "hi1~3", Names{"hi1", "hi2", "hi3"}},
    {"OneDigitStartToTwoDigitEnd", "pop3~12",
     Names{"pop3", "pop4", "pop5", "pop6", "pop7", "pop8", "pop9", "pop10", "pop11", "pop12"}},
    // Read as base "pop1" with start 0 this would look up pop10 .. pop19 and pop110 .. pop112.
    {"TwoDigitStart", "pop10~12", Names{"pop10", "pop11", "pop12"}},
    {"ZeroPaddedStartKeepsItsWidth", "hit_08~11", Names{"hit_08", "hit_09", "hit_10", "hit_11"}},
    {"SameStartAndEnd", "step4~4", Names{"step4"}},
    {"StartAboveEndGivesNothing", "x5~3", Names{}},
    {"TwoDigitStartAboveOneDigitEnd", "x12~3", Names{}},
    {"BaseMayEndInAnUnderscore", "voice_1~2", Names{"voice_1", "voice_2"}},
    {"NoStartDigitIsMalformed", "pop~3", std::nullopt},
    {"EndNotANumberIsMalformed", "pop1~x", std::nullopt},
    {"EmptyEndIsMalformed", "pop1~", std::nullopt},
    {"SecondTildeIsMalformed", "a1~2~3", std::nullopt},
    {"EndTooLargeIsMalformed", "a1~99999999999", std::nullopt},
};

class RangeNames : public ::testing::TestWithParam<RangeCase> {};

// Compares whole optionals, so an empty list where nullopt is expected fails, and so does a wrong
// order of names.
TEST_P(RangeNames, ExpandToTheClipNamesLookedUp) {
    EXPECT_EQ(Util::ExpandFileName(GetParam().fileName), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Sound, RangeNames, ::testing::ValuesIn(kRangeCases),
                         [](const auto& info) { return std::string(info.param.name); });

class UtilTest : public Testing::SoundTest {};

TEST_F(UtilTest, SelectRandomOfOneElementAlwaysYieldsIt) {
    // With one element the range drawn from is 0 to 1, so a draw that could return its upper bound
    // would index past the list.
    const std::vector<int> one = {7};
    for (int i = 0; i < 50; ++i) EXPECT_EQ(Util::SelectRandom(one), 7);
}

TEST_F(UtilTest, SelectRandomReachesEveryElementAndNoOther) {
    const std::vector<int> three = {1, 2, 3};
    std::set<int> seen;
    // Each value is missed by all 300 draws with a chance of (2/3)^300, so a missing one points to
    // the range, not to bad luck.
    for (int i = 0; i < 300; ++i) {
        const int v = Util::SelectRandom(three);
        // ASSERT ends the test at the first stray value instead of reporting it again on later
        // draws.
        ASSERT_TRUE(v >= 1 && v <= 3) << v;
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 3u) << "the last element must be drawable too";
}

struct TablesCase {
    const char* name;
    std::vector<std::vector<std::string>> tableKeys;  // the keys of each table
    bool found;
    std::string log;  // the error logged, or empty
    friend void PrintTo(const TablesCase& c, std::ostream* os) { *os << c.name; }
};

// The key looked up is "bee" throughout. In the duplicate case three tables are searched and two
// hold it, hence 3 and 2 in the message.
const TablesCase kTablesCases[] = {
    {"OneTableHoldsIt", {{"a"}, {"bee"}, {"c"}}, true, ""},
    {"TwoTablesHoldIt",
     {{"bee"}, {"x"}, {"bee", "y"}},
     false,
     "duplicated key (SoundSourceDataCount :: 3 key count :: 2)"},
    {"NoTableHoldsIt", {{"a"}, {"b"}}, false, "bee :: not exist key"},
    {"NoTablesAtAll", {}, false, "bee :: not exist key"},
};

// WithParamInterface adds just the parameter, because UtilTest already brings the GoogleTest base
// class that TestWithParam would bring a second time.
class LookupOverTables : public UtilTest, public ::testing::WithParamInterface<TablesCase> {};

TEST_P(LookupOverTables, FindsAKeyOnlyWhenExactlyOneTableHoldsIt) {
    const TablesCase& c = GetParam();
    std::vector<std::shared_ptr<SoundSourceData>> tables;
    for (const auto& keys : c.tableKeys) {
        std::vector<SoundSource> rows;
        for (const std::string& key : keys) rows.push_back(Row(ESoundType::Effect, key, 1.0));
        tables.push_back(Table(rows));
    }
    const std::shared_ptr<SoundSource> row = Util::GetSoundSourceNull(tables, "bee");
    EXPECT_EQ(row != nullptr, c.found);
    // Cases that expect no row arrive here with null, so the key is read only when there is one.
    if (row) {
        EXPECT_EQ(row->key, "bee");
    }
    if (c.log.empty()) {
        EXPECT_EQ(CountLogged(Engine::ELogType::Error), 0);
    } else {
        EXPECT_TRUE(Logged(c.log));
    }
}

INSTANTIATE_TEST_SUITE_P(Sound, LookupOverTables, ::testing::ValuesIn(kTablesCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UtilTest, LookupInOneTableIsSilentAndIndexesOnDemand) {
    auto table = Table({Row(ESoundType::UI, "click", 0.2)});
    // Table only adds rows, so this first lookup depends on the index being built on demand.
    EXPECT_EQ(Util::GetSoundSourceNull(table.get(), "click")->key, "click") << "never indexed before";
    EXPECT_EQ(Util::GetSoundSourceNull(table.get(), "none"), nullptr);
    EXPECT_EQ(Util::GetSoundSourceNull(nullptr, "click"), nullptr);
    // Comes last so that it covers the hit, the miss and the null table alike.
    EXPECT_TRUE(logs().empty());
}

}  // namespace
}  // namespace Tovix::Module::Sound
