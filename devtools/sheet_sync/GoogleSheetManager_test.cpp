// The sound-sheet tool against the spreadsheet script's stand-in: what a download makes of a tab,
// what an upload sends, and what each failure of the script leaves behind.

#include "devtools/sheet_sync/GoogleSheetManager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devtools/sheet_standin/SheetStandinServer.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioModule.h"
#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/net/Json.h"
#include "engine/net/Net.h"
#include "engine/net/TestServer.h"
#include "engine/testing/EngineTest.h"
#include "modules/sound/SoundSource.h"
#include "modules/sound/SoundTableFile.h"
#include "modules/sound/SoundTypes.h"

namespace {

namespace fs = std::filesystem;
using SheetStandin::ESheetFault;
using SheetStandin::SheetDocument;
using SheetStandin::SheetRequest;
using SheetStandin::SheetStandinThread;
using Tovix::Module::Sound::ESoundType;
using Tovix::Module::Sound::SoundSource;
using Tovix::Module::Sound::SoundSourceData;
using Tovix::Module::Sound::SoundTableFile;

// DOCUMENT carries the same identifier, and the request checks expect it back in the query, so the
// two have to change together.
constexpr const char* SHEET_ID = "1WardSheet_x";
// A sharing address as the spreadsheet service hands it out.
const std::string SHARED = std::string("https://docs.example/spreadsheets/d/") + SHEET_ID + "/edit#gid=0";

// One tab with five rows of category ward and one of hall, so a request for one category has
// something to leave out. The rows also differ in what their clips come to: voice1~3 is found
// whole, hit3~12 has gaps, clock has no clip, and narr_ward_001 is localized. The hall row names
// the same file as the first ward row under another key, so a row is told apart by its key and not
// by its file.
constexpr const char* DOCUMENT = R"({
  "sheetId": "1WardSheet_x",
  "tabs": {
    "Ward": [
      {"category1":"ward","category2":"bgm","type":"Bgm","localize":false,"file_name":"bgm_ward","ext":"ogg","delay":0,"loop":true,"interval":0,"volume":0.7,"overlap":-1,"key":"bgm_ward"},
      {"category1":"ward","category2":"voice","type":"Narration","localize":false,"file_name":"voice1~3","ext":"ogg","delay":0.5,"loop":false,"interval":0,"volume":1,"overlap":-1,"key":"voices"},
      {"category1":"ward","category2":"hit","type":"Effect","localize":false,"file_name":"hit3~12","ext":"wav","delay":0,"loop":true,"interval":1.25,"volume":0.8,"overlap":2,"key":"hits"},
      {"category1":"ward","category2":"ui","type":"UI","localize":false,"file_name":"clock","ext":"wav","delay":0,"loop":false,"interval":0,"volume":1,"overlap":1,"key":"clock"},
      {"category1":"ward","category2":"voice","type":"Narration","localize":true,"file_name":"narr_ward_001","ext":"ogg","delay":0,"loop":false,"interval":0,"volume":1,"overlap":-1,"key":"narr_ward_001"},
      {"category1":"hall","category2":"bgm","type":"Bgm","localize":false,"file_name":"bgm_ward","ext":"ogg","delay":0,"loop":true,"interval":0,"volume":1,"overlap":-1,"key":"bgm_hall"}
    ]
  }
})";

// The keys of DOCUMENT's ward rows in sheet order, which a download with category1 "ward" must
// leave in the table; bgm_hall is absent because its category1 is hall.
const std::vector<std::string> WARD_KEYS = {"bgm_ward", "voices", "hits", "clock", "narr_ward_001"};

// Keys come in list order, so comparing them checks the order of the rows as well as which rows
// are there. No entry of the list may be null.
std::vector<std::string> Keys(const SoundSourceData& table) {
    std::vector<std::string> keys;
    for (const auto& row : table.soundSourceList) keys.push_back(row->key);
    return keys;
}

// A clip without a known resource path becomes "?" instead of being skipped, so the count stays
// that of the clips and a comparison shows which one is wrong.
std::vector<std::string> ClipPaths(const SoundSource& row) {
    std::vector<std::string> paths;
    for (const auto& clip : row.clips) paths.push_back(Engine::Resources::PathOf(clip.get()).value_or("?"));
    return paths;
}

// A file that cannot be read gives a marker text, so comparing the contents before and after also
// notices a file that has disappeared.
std::string ReadFile(const fs::path& path) { return Engine::ReadWholeFile(path.string()).value_or("<no file>"); }

class GoogleSheetManagerTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::InstallAudio();
        Engine::InstallNet();
        Engine::InstallAssets(std::string(SHEET_SYNC_TESTDATA) + "/assets");
        Engine::InstallContent();
        Engine::RegisterAudioTypes(Engine::TypeRegistry::Instance());
        Tovix::Module::Sound::RegisterSoundTypes(Engine::TypeRegistry::Instance());
        Engine::SceneManager::RegisterScene("Desk", [] {});
        Engine::SceneManager::LoadSceneNow("Desk");

        // The process id keeps test programs running at the same time out of each other's folder;
        // the removal clears what an earlier run with the same id may have left.
        _dir = fs::temp_directory_path() / ("sheet_sync_" + std::to_string(::getpid()));
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        tableFile = _dir / "Ward.sound.json";
        // Set before GoodTable() below, which expects its Save() to succeed.
        SoundSourceData::SetAuthoring(true);

        std::string error;
        // Parse's result is dereferenced at once, so DOCUMENT has to stay well formed when it is
        // edited.
        standin = std::make_unique<SheetStandinThread>(*SheetDocument::Parse(DOCUMENT, error));
        manager = Engine::GameObject::Create("GoogleSheetManager")->AddComponent<GoogleSheetManager>();
        Configure(*manager, standin->server().ScriptUrl());
        manager->data = GoodTable();
    }
    void TearDown() override {
        standin.reset();
        fs::remove_all(_dir);
        EngineTest::TearDown();
    }

    // category2 is left empty, which asks for the ward rows of every second category. The short
    // time-out keeps a test brief when no reply comes.
    void Configure(GoogleSheetManager& m, const std::string& script) const {
        m.GOOGLE_SHEET_URL = SHARED;
        m.GOOGLE_SCRIPT_APP_URL = script;
        m.sheetName = "Ward";
        m.category1 = "ward";
        m.requestTimeout = 2;
    }

    // A table that was good before the test: two rows, saved to its file.
    std::shared_ptr<SoundSourceData> GoodTable() {
        auto table = std::make_shared<SoundSourceData>();
        table->name = "Ward";
        table->sourceFile = tableFile.string();
        // Neither key occurs in DOCUMENT, so a table that kept its rows cannot be mistaken for one
        // that was rebuilt.
        for (const char* key : {"old_one", "old_two"}) {
            auto row = std::make_shared<SoundSource>();
            row->type = ESoundType::Effect;
            row->key = key;
            row->fileName = key;
            table->Add(row);
        }
        EXPECT_TRUE(table->Save());
        return table;
    }

    // Steps until the callback came; the outcome, or none when it never came.
    std::optional<bool> Run(const std::function<void(Engine::Action<bool>)>& start, int* calls = nullptr) {
        std::optional<bool> outcome;
        int count = 0;
        // The callback writes to this function's locals by reference, so the frames that lead to
        // it are stepped here, before Run returns.
        start(Engine::Action<bool>::Unowned([&](bool result) {
            outcome = result;
            ++count;
        }));
        // Ends at the first outcome; after 600 frames without one the result stays none, which
        // equals neither true nor false in the callers' checks.
        for (int frame = 0; frame < 600 && !outcome; ++frame) StepFrames(1);
        // These extra frames give a second call time to arrive, so the count can show a callback
        // that comes more than once.
        StepFrames(5);
        if (calls) *calls = count;
        return outcome;
    }

    // GoodTable() makes this its table's sourceFile, so a download that rebuilds such a table
    // writes here.
    fs::path tableFile;
    // Started without a fault. The tests that go through a list of faults start a server of their
    // own for each case.
    std::unique_ptr<SheetStandinThread> standin;
    GoogleSheetManager* manager = nullptr;

private:
    fs::path _dir;
};

TEST_F(GoogleSheetManagerTest, MakesTheRequestAddressFromItsSettings) {
    // "S" takes the place of the script's address, so each wanted text is the whole request
    // address. In SharingAddress the prefix is removed, which leaves "1WardSheet_x/edit#gid=0",
    // and the text up to the first "/" is the identifier. In OtherCategory "hall" replaces
    // category1 while category2 is still sent. ValuesEscaped has characters that would otherwise
    // end a value, such as "&" and "#"; a Hangul syllable is three bytes in UTF-8, so 병 becomes
    // %EB%B3%91, and a space becomes %20 and not "+".
    struct Case {
        const char* name;
        std::string sheetUrl, sheetName, category1, category2, str;
        std::string want;
    } cases[] = {
        {"SharingAddress", SHARED, "Ward", "ward", "", "",
         "S?sheetName=Ward&category1=ward&category2=&sheetId=1WardSheet_x"},
        {"OtherCategory", SHARED, "Ward", "ward", "bgm", "hall",
         "S?sheetName=Ward&category1=hall&category2=bgm&sheetId=1WardSheet_x"},
        // Without the service's prefix the text up to the first "/" is the identifier.
        {"BareIdentifier", "abc123/edit", "Ward", "", "", "", "S?sheetName=Ward&category1=&category2=&sheetId=abc123"},
        {"PrefixTwice", "https://docs.example/spreadsheets/d/https://docs.example/spreadsheets/d/id9/x", "T", "", "",
         "", "S?sheetName=T&category1=&category2=&sheetId=id9"},
        {"ValuesEscaped", SHARED, "병원 1&2", "a#b?c", "x y", "",
         "S?sheetName=%EB%B3%91%EC%9B%90%201%262&category1=a%23b%3Fc&category2=x%20y&sheetId=1WardSheet_x"},
    };
    for (const Case& c : cases) {
        GoogleSheetManager m;
        m.GOOGLE_SCRIPT_APP_URL = "S";
        m.GOOGLE_SHEET_URL = c.sheetUrl;
        m.sheetName = c.sheetName;
        m.category1 = c.category1;
        m.category2 = c.category2;
        // An empty str chooses the overload that takes the category from the category1 field;
        // another value is passed in its place.
        EXPECT_EQ(c.str.empty() ? m.MakeURL() : m.MakeURL(c.str), c.want) << c.name;
    }
}

// Only the outer characters count. "{not json}" passes although no JSON parser would take it, so
// passing this test does not mean that the reply can be parsed. Nothing is trimmed, so one space
// before or after the braces fails, and a lone "{" fails because its last character is not "}".
TEST_F(GoogleSheetManagerTest, CountsAReplyOnlyWhenItLooksLikeAnObject) {
    struct Case {
        const char* text;
        bool valid;
    } cases[] = {{"{}", true},         {"{\"datas\":[]}", true},
                 {"{not json}", true}, {"", false},
                 {"[]", false},        {"<html></html>", false},
                 {" {}", false},       {"{} ", false},
                 {"{", false},         {"}", false}};
    for (const Case& c : cases) EXPECT_EQ(GoogleSheetManager::ValidJson(c.text), c.valid) << "\"" << c.text << "\"";
}

TEST_F(GoogleSheetManagerTest, FindsTheClipsARowNamesUnderItsChannelsFolder) {
    // "hit3~12" stands for ten names, hit3 to hit12, of which the test assets hold four; they come
    // in the order of their numbers, so hit12 is last and not first as in a text sort. "hit6~3"
    // starts above its end and gives no clip. "bgm_ward" is not found under Sound/UI, so a row's
    // clip is not looked for in another channel's folder. With no folder set, the file name itself
    // has to be the whole resource path.
    struct Case {
        const char* name;
        ESoundType type;
        std::string fileName;
        std::string root;  // for the channel
        std::vector<std::string> want;
    } cases[] = {
        {"Range",
         ESoundType::Narration,
         "voice1~3",
         "Sound/Narration",
         {"Sound/Narration/voice1", "Sound/Narration/voice2", "Sound/Narration/voice3"}},
        {"RootWithSlash",
         ESoundType::Narration,
         "voice1~3",
         "Sound/Narration/",
         {"Sound/Narration/voice1", "Sound/Narration/voice2", "Sound/Narration/voice3"}},
        {"MissingOnesLeftOut",
         ESoundType::Effect,
         "hit3~12",
         "Sound/Effect",
         {"Sound/Effect/hit3", "Sound/Effect/hit4", "Sound/Effect/hit6", "Sound/Effect/hit12"}},
        {"StartAboveEnd", ESoundType::Effect, "hit6~3", "Sound/Effect", {}},
        {"OneName", ESoundType::Bgm, "bgm_ward", "Sound/BGM", {"Sound/BGM/bgm_ward"}},
        {"OtherChannelsFolder", ESoundType::UI, "bgm_ward", "Sound/UI", {}},
        {"NoFolder", ESoundType::UI, "Sound/UI/click", "", {"Sound/UI/click"}},
    };
    for (const Case& c : cases) {
        GoogleSheetManager m;
        // The four folders are set alike, so the case's root applies whichever channel its type
        // names.
        m.BGM_PATH_ROOT = m.NARRATION_PATH_ROOT = m.EFFECT_PATH_ROOT = m.UI_PATH_ROOT = c.root;
        // The row only carries the clips, because ClipPaths takes a row.
        SoundSource row;
        row.clips = m.GetClipsByName(c.type, c.fileName);
        EXPECT_EQ(ClipPaths(row), c.want) << c.name;
    }
    EXPECT_EQ(CountLogged(Engine::ELogType::Error), 0) << "a missing clip is no error";

    // "hit~3" has no number before the "~", so there is nothing to count from: the result is empty
    // and the range is named in the log, unlike a missing clip. It runs after the error count
    // above so that its log line cannot enter that count.
    GoogleSheetManager m;
    EXPECT_TRUE(m.GetClipsByName(ESoundType::Effect, "hit~3").empty());
    EXPECT_TRUE(LoggedContaining("The range \"hit~3\"")) << "an unreadable range is reported";
}

TEST_F(GoogleSheetManagerTest, ADownloadRebuildsTheTableFromTheTabsRows) {
    standin->server().SetFault(ESheetFault::BadRows);
    int calls = 0;
    EXPECT_EQ(Run([&](auto done) { manager->DownloadSheetData(done); }, &calls), true);
    EXPECT_EQ(calls, 1);

    // Rows without a key or with a channel outside the four are dropped and take no number.
    const SoundSourceData& table = *manager->data;
    // An assertion that ends the test, because the lines below read rows by index up to 3 and a
    // shorter list would be read past its end.
    ASSERT_EQ(Keys(table), WARD_KEYS);
    for (size_t i = 0; i < table.soundSourceList.size(); ++i) EXPECT_EQ(table.soundSourceList[i]->idx, int(i));
    // The ward row with the most telling values: its interval 1.25, volume 0.8 and overlap 2 occur
    // in no other row of DOCUMENT, so a mix-up of rows would show here.
    const SoundSource& hits = *table.soundSourceList[2];
    EXPECT_EQ(hits.category1, "ward");
    EXPECT_EQ(hits.category2, "hit");
    EXPECT_EQ(hits.type, ESoundType::Effect);
    EXPECT_FALSE(hits.localize);
    EXPECT_EQ(hits.fileName, "hit3~12");
    EXPECT_EQ(hits.ext, "wav");
    EXPECT_EQ(hits.delay, 0.0f);
    EXPECT_TRUE(hits.loop);
    EXPECT_EQ(hits.interval, 1.25f);
    // 0.8 has no exact binary form; the comparison holds when the table keeps the float nearest to
    // the number in the sheet.
    EXPECT_EQ(hits.volume, 0.8f);
    EXPECT_EQ(hits.overlap, 2);
    EXPECT_FALSE(hits.playing);
    // Of the ten names from hit3 to hit12, hit5 and hit7 to hit11 have no clip in the test assets.
    EXPECT_EQ(ClipPaths(hits), (std::vector<std::string>{"Sound/Effect/hit3", "Sound/Effect/hit4", "Sound/Effect/hit6",
                                                         "Sound/Effect/hit12"}));
    EXPECT_EQ(ClipPaths(*table.soundSourceList[1]).size(), 3u);
    EXPECT_TRUE(table.soundSourceList[3]->clips.empty()) << "no clip \"clock\": the row stays, without clips";

    // The query is compared as an ordered list, so the order of the parameters counts too, and the
    // empty category2 must be sent and not left out.
    const SheetRequest request = standin->server().Requests().back();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.query,
              (std::vector<std::pair<std::string, std::string>>{
                  {"sheetName", "Ward"}, {"category1", "ward"}, {"category2", ""}, {"sheetId", SHEET_ID}}));

    // The file the game loads, whole.
    auto saved = SoundTableFile::Read(ReadFile(tableFile), "saved", "Ward");
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(Keys(*saved), WARD_KEYS);
    // Reading the file back has to lead to the same clips as the download found, gaps included.
    EXPECT_EQ(ClipPaths(*saved->soundSourceList[2]), ClipPaths(hits));

    EXPECT_TRUE(Logged("<color=blue>Downloading..</color> : Ward"));
    // Only the start of the reply is looked for: the label, the tab, and the reply's text from its
    // first character on.
    EXPECT_TRUE(LoggedContaining("<color=green>Response</color> : Ward\n{\"datas\":[{\"category1\":\"ward\""));
}

TEST_F(GoogleSheetManagerTest, AFailedDownloadLeavesTheTableAndItsFileAsTheyWere) {
    // Two cases that look alike must end differently: an empty object lacks the sheet form and is
    // a failure that keeps the old rows, while a sheet in the right form without rows is a success
    // that empties the table. A null `logged` means only that no particular line is demanded.
    struct Case {
        const char* name;
        ESheetFault fault;
        std::string tab;
        std::optional<bool> outcome;
        std::vector<std::string> keys;  // afterwards
        const char* logged;             // an error line that says why, when one must
    } cases[] = {
        {"HtmlPage", ESheetFault::Html, "Ward", false, {"old_one", "old_two"}, nullptr},
        {"EmptyBody", ESheetFault::EmptyBody, "Ward", false, {"old_one", "old_two"}, nullptr},
        {"EmptyObject", ESheetFault::EmptyObject, "Ward", false, {"old_one", "old_two"}, "is not the sheet form"},
        {"ErrorStatus", ESheetFault::ErrorStatus, "Ward", false, {"old_one", "old_two"}, "is not the sheet form"},
        {"UnknownTab", ESheetFault::None, "Nowhere", false, {"old_one", "old_two"}, "is not the sheet form"},
        {"Refused", ESheetFault::Refuse, "Ward", false, {"old_one", "old_two"}, "Couldn't connect"},
        {"EmptySheet", ESheetFault::EmptySheet, "Ward", true, {}, nullptr},
        {"Redirected", ESheetFault::Redirect, "Ward", true, WARD_KEYS, nullptr},
    };
    std::string error;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has a server of its own, which has the fault from its first request on and
        // ends with the case.
        SheetStandinThread server(*SheetDocument::Parse(DOCUMENT, error), c.fault);
        auto* m = Engine::GameObject::Create(c.name)->AddComponent<GoogleSheetManager>();
        Configure(*m, server.server().ScriptUrl());
        m->sheetName = c.tab;
        // Saves the two old rows over whatever the case before left in the file; `before` is read
        // after this, so it is the text of the good table.
        m->data = GoodTable();
        const std::string before = ReadFile(tableFile);
        // Cleared after the setting up, so a reason found below was logged by this case's download
        // and not by an earlier one.
        ClearLogs();
        int calls = 0;
        EXPECT_EQ(Run([&](auto done) { m->DownloadSheetData(done); }, &calls), c.outcome);
        EXPECT_EQ(calls, 1) << "the caller always learns the outcome, once";
        EXPECT_EQ(Keys(*m->data), c.keys);
        // A missing outcome is treated like a failure here: the file must be byte for byte what it
        // was.
        if (!c.outcome.value_or(false)) {
            EXPECT_EQ(ReadFile(tableFile), before) << "the good file stays";
        }
        // For EmptySheet the file must still read as a table, one with no rows, and not be missing
        // or blank.
        if (c.outcome.value_or(false)) {
            auto saved = SoundTableFile::Read(ReadFile(tableFile), "saved", "Ward");
            ASSERT_NE(saved, nullptr);
            EXPECT_EQ(Keys(*saved), c.keys);
        }
        if (c.logged) {
            EXPECT_TRUE(LoggedContaining(c.logged)) << "says why";
        }
        // Holds for both outcomes: neither a finished nor a failed download may leave such a file
        // beside the table.
        EXPECT_FALSE(fs::exists(tableFile.string() + ".saving"));
    }
}

TEST_F(GoogleSheetManagerTest, AnUploadSendsTheTableInSheetOrder) {
    // Out of sheet order in memory, as an editor leaves a table after moving rows.
    auto table = std::make_shared<SoundSourceData>();
    // The rows are added in the order 2, 0, 1 of their idx; sorting by idx gives a_first,
    // b_second, c_third.
    for (auto [key, idx] : {std::pair{"c_third", 2}, {"a_first", 0}, {"b_second", 1}}) {
        auto row = std::make_shared<SoundSource>();
        row->category1 = "ward";
        row->type = ESoundType::Narration;
        row->key = key;
        row->fileName = key;
        row->idx = idx;
        // As a double this float is about 0.1000000015, yet the body below must say 0.1: a number
        // is sent in the short form a person would write in the sheet.
        row->volume = 0.1f;
        table->Add(row);
    }
    // The manager and the test hold the same table, so the sorting done by the upload can be seen
    // through `table` afterwards.
    manager->data = table;
    EXPECT_EQ(Run([&](auto done) { manager->UploadSheetData(done); }), true);
    EXPECT_EQ(Keys(*table), (std::vector<std::string>{"a_first", "b_second", "c_third"})) << "sorted in place";

    const SheetRequest request = standin->server().Requests().back();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.contentType, "application/json");
    EXPECT_EQ(request.Query("category1"), "ward");
    EXPECT_EQ(request.Query("sheetId"), SHEET_ID);
    // Compared as text, so the order of the fields and the absence of spaces are part of the
    // check. Fields the test did not set are sent as well, such as the empty "ext" and
    // "overlap":0.
    const std::string body =
        R"({"datas":[{"category1":"ward","category2":"","type":"Narration","localize":false,"file_name":"a_first","ext":"","delay":0,"loop":false,"interval":0,"volume":0.1,"overlap":0,"key":"a_first"},)"
        R"({"category1":"ward","category2":"","type":"Narration","localize":false,"file_name":"b_second","ext":"","delay":0,"loop":false,"interval":0,"volume":0.1,"overlap":0,"key":"b_second"},)"
        R"({"category1":"ward","category2":"","type":"Narration","localize":false,"file_name":"c_third","ext":"","delay":0,"loop":false,"interval":0,"volume":0.1,"overlap":0,"key":"c_third"}]})";
    EXPECT_EQ(request.body, body);
    EXPECT_TRUE(Logged("<color=blue>Uploading..</color> : Ward"));
    EXPECT_TRUE(Logged(body)) << "the body is logged as sent";
    EXPECT_TRUE(Logged("<color=green>Response</color> : Ward\n{\"result\":\"success\"}"));

    // The sheet now holds the uploaded rows in place of the category's old ones.
    const auto rows = standin->server().Document().Select("Ward", "", "");
    std::vector<std::string> keys;
    for (const auto& row : rows) keys.push_back(row.value("key", ""));
    // The request named category1 "ward", so the five old ward rows gave way to the three sent,
    // and the hall row stayed.
    EXPECT_EQ(keys, (std::vector<std::string>{"a_first", "b_second", "c_third", "bgm_hall"}));
}

// A reply is not enough. The script has to answer as it does in the test above, with "result" set
// to "success", so an empty object counts as a failure although it is valid JSON. ErrorObject
// needs no fault, because DOCUMENT has no tab called Nowhere.
TEST_F(GoogleSheetManagerTest, AnUploadSucceedsOnlyWhenTheScriptSaysItTookTheRows) {
    struct Case {
        const char* name;
        ESheetFault fault;
        std::string tab;
        bool outcome;
    } cases[] = {
        {"Taken", ESheetFault::None, "Ward", true},
        {"Redirected", ESheetFault::Redirect, "Ward", true},
        {"EmptyObject", ESheetFault::EmptyObject, "Ward", false},
        {"ErrorObject", ESheetFault::None, "Nowhere", false},
        {"ErrorStatus", ESheetFault::ErrorStatus, "Ward", false},
        {"HtmlPage", ESheetFault::Html, "Ward", false},
        {"EmptyBody", ESheetFault::EmptyBody, "Ward", false},
        {"Refused", ESheetFault::Refuse, "Ward", false},
    };
    std::string error;
    for (const Case& c : cases) {
        SheetStandinThread server(*SheetDocument::Parse(DOCUMENT, error), c.fault);
        auto* m = Engine::GameObject::Create(c.name)->AddComponent<GoogleSheetManager>();
        Configure(*m, server.server().ScriptUrl());
        m->sheetName = c.tab;
        m->data = GoodTable();
        int calls = 0;
        EXPECT_EQ(Run([&](auto done) { m->UploadSheetData(done); }, &calls), c.outcome) << c.name;
        // The callback comes once in the Refused case too, where there is no reply to read.
        EXPECT_EQ(calls, 1) << c.name;
    }
}

TEST_F(GoogleSheetManagerTest, DownloadRebuildsEachTableFromItsOwnCategory) {
    auto ward = std::make_shared<SoundSourceData>();
    auto hall = std::make_shared<SoundSourceData>();
    // The two lists are paired by position: "ward" goes with the first table and "hall" with the
    // second.
    manager->categoryTop = {"ward", "hall"};
    manager->dataTop = {ward, hall};
    manager->Download();
    // Download() takes no callback, so the log shows when it is done: each of the two requests
    // logs its start, its reply and its result, six lines together.
    for (int frame = 0; frame < 600 && CountLogged(Engine::ELogType::Log) < 6; ++frame) StepFrames(1);
    EXPECT_EQ(Keys(*ward), WARD_KEYS);
    EXPECT_EQ(Keys(*hall), (std::vector<std::string>{"bgm_hall"}));
    EXPECT_EQ(hall->soundSourceList[0]->idx, 0) << "each table numbers its own rows";
    // Counted and not matched by position, so the order in which the two replies arrive does not
    // matter. Both requests name the tab Ward, since they differ only in their category.
    int downloading = 0, results = 0;
    for (const auto& line : logs()) {
        downloading += line.text == "<color=blue>Downloading..</color> : Ward";
        results += line.text == "download result : True";
    }
    EXPECT_EQ(downloading, 2);
    EXPECT_EQ(results, 2);

    // Nothing to ask for: nothing is asked, nothing logged.
    const size_t requests = standin->server().Requests().size();
    ClearLogs();
    // dataTop keeps its two tables: the number of requests follows from the categories.
    manager->categoryTop.clear();
    manager->Download();
    StepFrames(30);
    EXPECT_TRUE(logs().empty());
    EXPECT_EQ(standin->server().Requests().size(), requests);
}

TEST_F(GoogleSheetManagerTest, FindingClipsAgainAsksNothingAndSavesNothing) {
    const std::string before = ReadFile(tableFile);
    // Name and channel change in memory only, so the file and the table differ from here on; the
    // last check relies on this to notice a save.
    manager->data->soundSourceList[0]->fileName = "voice1~2";
    manager->data->soundSourceList[0]->type = ESoundType::Narration;
    manager->FindAudioFile();
    // Called to show that it sends nothing by itself; the rows go out through UploadSheetData.
    manager->Upload();
    StepFrames(10);
    EXPECT_EQ(ClipPaths(*manager->data->soundSourceList[0]),
              (std::vector<std::string>{"Sound/Narration/voice1", "Sound/Narration/voice2"}));
    // Covers everything since SetUp, which makes no request either.
    EXPECT_TRUE(standin->server().Requests().empty());
    EXPECT_EQ(ReadFile(tableFile), before);
}

}  // namespace
