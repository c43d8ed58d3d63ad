/*
 * Checks a sound table from the outside: how its key index is built and goes stale, how localized
 * rows take clips from the language bundle, what the sheet form carries and how preview marks come
 * and go. Tests make rows, put them in a table, and then index it with Init, let the first lookup
 * do so, or hand it to the manager. Expectations on playback go through Play, whose returned file
 * name and length show which row and clip were taken.
 */
#include "modules/sound/SoundSourceData.h"

#include <gtest/gtest.h>

#include "modules/sound/SoundTest.h"

namespace Tovix::Module::Sound {
namespace {

class SoundSourceDataTest : public Testing::SoundTest {
protected:
    // The row starts without clips, so unless a test adds one, a clip found on it later can have
    // come from nowhere but the indexing step.
    static SoundSource Localized(const std::string& key, const std::string& fileName) {
        SoundSource row = Row(ESoundType::Narration, key, 1.0);
        row.localize = true;
        row.fileName = fileName;
        row.clips.clear();
        return row;
    }
    static std::vector<std::string> ClipNames(const SoundSource& row) {
        std::vector<std::string> names;
        for (const auto& clip : row.clips) names.push_back(clip->name());
        return names;
    }
};

TEST_F(SoundSourceDataTest, ADuplicateKeyIsLoggedOnceAndTheFirstRowIsPlayed) {
    SoundSource first = Row(ESoundType::Narration, "hello", 2.0);
    SoundSource second = Row(ESoundType::Effect, "hello", 0.5);
    // A clip name and length of its own make a wrong pick visible: playing this row would give
    // "second" and 0.5 instead of "hello.clip" and 2.0.
    second.clips = {Clip("second", 0.5)};
    SoundSource third = Row(ESoundType::UI, "bye", 1.0);
    UseTable({first, second, third});

    EXPECT_EQ(CountLogged(Engine::ELogType::Error), 1);
    EXPECT_TRUE(Logged("중복키가 사용되었습니다. hello"));

    const SourceData played = Sound()->Play("hello");
    EXPECT_EQ(played.eType, ESoundType::Narration);
    EXPECT_EQ(played.filename, "hello.clip");
    EXPECT_FLOAT_EQ(played.length, 2.0f);
    EXPECT_NE(Manager()->GetSoundSourceByKey("bye"), nullptr) << "rows after the duplicate are still indexed";
}

struct LocalizedCase {
    const char* name;
    std::string fileName;
    std::vector<std::string> inBundle;
    std::vector<std::string> expected;
    friend void PrintTo(const LocalizedCase& c, std::ostream* os) { *os << c.name; }
};

// "x1~3" stands for x1, x2 and x3: x2 is not in the bundle and is skipped, and the result follows
// the numbers although the bundle lists x3 first. "pop10~12" must leave out pop110, which begins
// like pop11 but lies outside the range. "pop~3" has no start number, so not even pop3 is taken.
const LocalizedCase kLocalizedCases[] = {
    {"RangeSkipsMissingClipsInOrder", "x1~3", {"x3", "x1"}, {"x1", "x3"}},
    {"RangeStartAboveEndGetsNone", "x5~3", {"x3", "x4", "x5"}, {}},
    {"TwoDigitStartTakesOnlyItsRange",
     "pop10~12",
     {"pop1", "pop10", "pop11", "pop12", "pop13", "pop110"},
     {"pop10", "pop11", "pop12"}},
    {"OneDigitStartToTwoDigitEnd",
     "pop8~11",
     {"pop8", "pop9", "pop10", "pop11", "pop12"},
     {"pop8", "pop9", "pop10", "pop11"}},
    {"PlainName", "narr_017", {"narr_017", "narr_018"}, {"narr_017"}},
    {"PlainNameAbsent", "narr_019", {"narr_017"}, {}},
    {"MalformedRangeGetsNone", "pop~3", {"pop", "pop3"}, {}},
};

class LocalizedRows : public SoundSourceDataTest, public ::testing::WithParamInterface<LocalizedCase> {};

TEST_P(LocalizedRows, TakeTheirClipsFromTheBundleWhenIndexed) {
    const LocalizedCase& c = GetParam();
    // The bundle has to be filled before Init, because the clips are fetched while the table is
    // indexed.
    PutInBundle(c.inBundle);
    auto table = Table({Localized("voice", c.fileName)});
    table->Init();
    EXPECT_EQ(ClipNames(*table->GetSoundSourceByKey("voice")), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Sound, LocalizedRows, ::testing::ValuesIn(kLocalizedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundSourceDataTest, ALocalizedRowIndexedBeforeTheBundleGetsItsClipsWhenMadeCurrentAgain) {
    SoundSource stored = Localized("voice", "hi1~2");
    stored.clips = {Clip("stale", 1.0)};  // what the asset held is never used
    auto table = Table({stored, Row(ESoundType::Effect, "pop", 0.3)});
    // With no bundle the lookup finds nothing for hi1 and hi2, and the row's clips are replaced by
    // that empty result, so "stale" is gone too.
    Manager()->InitSoundSourceData(table);
    EXPECT_TRUE(table->GetSoundSourceByKey("voice")->clips.empty());
    EXPECT_EQ(Sound()->Play("voice").filename, "") << "nothing to play without the bundle";
    EXPECT_EQ(table->GetSoundSourceByKey("pop")->clips.size(), 1u) << "a row that is not localized keeps its clips";

    PutInBundle({"hi1", "hi2"}, 1.5);
    // Handing over the table that is already current has to index it again; if it were skipped as
    // unchanged, the voice row would stay without clips.
    Manager()->InitSoundSourceData(table);
    EXPECT_EQ(ClipNames(*table->GetSoundSourceByKey("voice")), (std::vector<std::string>{"hi1", "hi2"}));
    const SourceData played = Sound()->Play("voice");
    EXPECT_TRUE(played.filename == "hi1" || played.filename == "hi2") << played.filename;
    EXPECT_FLOAT_EQ(played.length, 1.5f);
}

TEST_F(SoundSourceDataTest, TheIndexIsBuiltOnDemandAndAnEmptyTableStaysEmpty) {
    auto table = Table({Row(ESoundType::Effect, "a", 1.0), Row(ESoundType::Effect, "b", 1.0)});
    EXPECT_EQ(table->GetSoundSourcesDic().size(), 2u);

    auto empty = Table({});
    // An empty table leaves the index empty, so the second call goes through indexing again;
    // asking twice checks that this repeats without effect.
    EXPECT_TRUE(empty->GetSoundSourcesDic().empty());
    EXPECT_TRUE(empty->GetSoundSourcesDic().empty());
    EXPECT_EQ(empty->GetSoundSourceByKey("a"), nullptr);
}

TEST_F(SoundSourceDataTest, AddAndClearLeaveTheIndexToTheNextInit) {
    auto table = Table({Row(ESoundType::Effect, "a", 1.0)});
    table->Init();
    table->Add(std::make_shared<SoundSource>(Row(ESoundType::Effect, "b", 1.0)));
    EXPECT_EQ(table->GetSoundSourceByKey("b"), nullptr);
    table->Clear();
    EXPECT_NE(table->GetSoundSourceByKey("a"), nullptr) << "cleared rows stay indexed until Init";
    table->Init();
    EXPECT_EQ(table->GetSoundSourceByKey("a"), nullptr);
}

TEST_F(SoundSourceDataTest, ToSoundSheetCopiesEveryColumnInListOrder) {
    // Delay, interval, volume and overlap get four different values, and key differs from
    // fileName, so a value copied into a neighbouring column fails a check.
    SoundSource effect = Row(ESoundType::Effect, "pop", 0.3);
    effect.category1 = "lobby";
    effect.category2 = "gauge";
    effect.localize = true;
    effect.fileName = "pop1~3";
    effect.ext = "wav";
    effect.delay = 0.25f;
    effect.loop = true;
    effect.interval = 1.5f;
    effect.volume = 0.8f;
    effect.overlap = 2;
    auto table = Table({effect, Row(ESoundType::UI, "click", 0.1), Row(ESoundType::Bgm, "bgm", 10),
                        Row(ESoundType::Narration, "narr", 2)});

    const SoundSheet sheet = table->ToSoundSheet();
    ASSERT_EQ(sheet.datas.size(), 4u);
    const SoundSheetRow& r = sheet.datas[0];
    EXPECT_EQ(r.category1, "lobby");
    EXPECT_EQ(r.category2, "gauge");
    EXPECT_EQ(r.type, "Effect");
    EXPECT_TRUE(r.localize);
    EXPECT_EQ(r.file_name, "pop1~3");
    EXPECT_EQ(r.ext, "wav");
    EXPECT_EQ(r.delay, 0.25f);
    EXPECT_TRUE(r.loop);
    EXPECT_EQ(r.interval, 1.5f);
    EXPECT_EQ(r.volume, 0.8f);
    EXPECT_EQ(r.overlap, 2);
    EXPECT_EQ(r.key, "pop");
    EXPECT_EQ(sheet.datas[1].type, "UI");
    EXPECT_EQ(sheet.datas[2].type, "Bgm");
    EXPECT_EQ(sheet.datas[3].type, "Narration");
    EXPECT_EQ(sheet.datas[3].key, "narr");
}

TEST_F(SoundSourceDataTest, APreviewMarksTheRowMovesItToTheFrontAndLogsIt) {
    auto table = Table({Row(ESoundType::Effect, "a", 1.0), Row(ESoundType::UI, "b", 1.0)});
    SoundSource noClips = Row(ESoundType::Narration, "c", 1.0);
    noClips.clips.clear();
    noClips.fileName = "c_file";
    noClips.ext = "ogg";
    noClips.delay = 0.5f;
    table->Add(std::make_shared<SoundSource>(noClips));
    // The rows are held by pointer before the preview, because the move to the front changes
    // positions: b goes from 1 to 0.
    const auto b = table->soundSourceList[1];
    const auto c = table->soundSourceList[2];

    table->PlayStateForEditor(b);
    EXPECT_TRUE(b->playing);
    EXPECT_EQ(table->soundSourceList[0], b);
    EXPECT_EQ(table->soundSourceList.size(), 3u);
    EXPECT_TRUE(
        Logged("<color=green>Play Sound.</color>  type:<b>UI</b> : key:<b>b</b>  fileName:<b>b</b>  "
               "ext:<b></b>  delay:<b>0</b>  interval:<b>0</b> localize:<b>False</b>  loop:<b>False</b>  "
               "clipCount:<b>1</b>"));
    // The colour tells the two cases apart: b has one clip and logs green, c has none and logs
    // red, yet its preview is still logged.
    table->PlayStateForEditor(c);
    EXPECT_TRUE(
        Logged("<color=red>Play Sound.</color>  type:<b>Narration</b> : key:<b>c</b>  fileName:<b>c_file</b>  "
               "ext:<b>ogg</b>  delay:<b>0.5</b>  interval:<b>0</b> localize:<b>False</b>  loop:<b>False</b>  "
               "clipCount:<b>0</b>"));

    table->ResetPlayStateForEditor();
    for (const auto& row : table->soundSourceList) EXPECT_FALSE(row->playing) << row->key;
}

TEST_F(SoundSourceDataTest, ThePreviewMarkIsClearedOneSecondLater) {
    auto table = Table({Row(ESoundType::Effect, "a", 1.0)});
    const auto row = table->soundSourceList[0];
    table->PlayStateForEditor(row);
    Manager()->StartCoroutine(Manager()->CStopStateDelayForEditor(row));
    // One sixtieth of a second short of the full second the row must still count as playing, which
    // pins the delay from below; the step to 1.0 pins it from above.
    StepTo(1.0 - 1.0 / 60);
    EXPECT_TRUE(row->playing);
    StepTo(1.0);
    EXPECT_FALSE(row->playing);
}

}  // namespace
}  // namespace Tovix::Module::Sound
