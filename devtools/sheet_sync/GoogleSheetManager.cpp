/*
 * Fills sound tables from a spreadsheet tab through its web script, and sends a table back the
 * same way. A download goes from RequestTable through the GET coroutine and Deliver to Rebuild,
 * which replaces the rows and saves the table. An upload sorts the table, posts it and then looks
 * for the script's word of success. Both finish later, in a callback, so callers learn the outcome
 * through onEnded and not from a return value. The address is built from the component's own
 * fields, with the first category passed in for downloads.
 */
#include "devtools/sheet_sync/GoogleSheetManager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/TypeRegistry.h"
#include "engine/net/Json.h"
#include "engine/net/UrlEscape.h"
#include "engine/net/WebRequest.h"
#include "modules/sound/SoundSheet.h"
#include "modules/sound/SoundSource.h"
#include "modules/sound/Util.h"

namespace {

using Tovix::Module::Sound::ESoundType;
using Tovix::Module::Sound::SoundSheet;
using Tovix::Module::Sound::SoundSheetRow;
using Tovix::Module::Sound::SoundSource;
using Tovix::Module::Sound::SoundSourceData;

// What the script says when it has taken an upload.
constexpr const char* SUCCESS_MEMBER = "result";
constexpr const char* SUCCESS_VALUE = "success";

// The sheet form read whole before any table is touched; none when the reply is anything else
// (an error object such as {"error": ...}, rows that are not rows). An empty "datas" is an empty sheet.
std::optional<SoundSheet> ReadSheet(const std::string& reply, std::string& why) {
    // A first parse without exceptions checks the outer shape, so malformed text, an error object
    // and a missing list all give the same plain reason. The typed read below then deals with the
    // rows and fills in its own reason if they do not fit.
    const nlohmann::json doc = nlohmann::json::parse(reply, nullptr, false);
    if (!doc.is_object() || !doc.contains("datas") || !doc["datas"].is_array()) {
        why = "it has no list \"datas\"";
        return std::nullopt;
    }
    return Engine::Json::Read<SoundSheet>(reply, &why);
}

// An error status still brings the script's body, which decides; only no reply at all is none.
void Deliver(const Engine::WebRequest& request, const GoogleSheetManager::ReplyAction& cbResult) {
    // Only a connection error becomes an empty optional. Any other result hands on the text, so
    // the receivers must judge the body themselves and cannot take its arrival as success.
    if (request.result() == Engine::EWebResult::ConnectionError) {
        Engine::Debug::LogError(request.error());
        cbResult.Invoke(std::nullopt);
        return;
    }
    cbResult.Invoke(request.text());
}

}  // namespace

// Pairs categoryTop with dataTop by position. The result is logged once for each table requested,
// not once for the whole run.
void GoogleSheetManager::Download() {
    DownloadSheetData(
        Engine::Action<bool>(this,
                             [](bool result) { Engine::Debug::Log(Engine::Format("download result : {0}", result)); }),
        categoryTop, dataTop);
}

// Entry i of the names belongs to entry i of the tables. With three names and two tables, two
// requests start and the third name is only logged. onEnded is called for each request made but
// not for a skipped entry, so a caller who counts the calls must allow for that. Tables beyond the
// last name are left alone.
void GoogleSheetManager::DownloadSheetData(Engine::Action<bool> onEnded, std::vector<std::string> name,
                                           std::vector<std::shared_ptr<SoundSourceData>> soundData) {
    for (size_t i = 0; i < name.size(); ++i) {
        if (i >= soundData.size() || !soundData[i]) {
            Engine::Debug::LogError(
                Engine::Format("No sound table to rebuild from the category \"{0}\" of {1}.", name[i], sheetName));
            continue;
        }
        RequestTable(name[i], soundData[i], onEnded);
    }
}

// Unlike the list form, a missing table is reported to the caller here, with false and before any
// request is made.
void GoogleSheetManager::DownloadSheetData(Engine::Action<bool> onEnded) {
    if (!data) {
        Engine::Debug::LogError("No sound table to rebuild from " + sheetName + ".");
        onEnded.Invoke(false);
        return;
    }
    RequestTable(category1, data, std::move(onEnded));
}

// The callback holds its own shared pointer to the table, so the table stays alive until the reply
// arrives even if the component's field is changed meanwhile.
void GoogleSheetManager::RequestTable(const std::string& category, std::shared_ptr<SoundSourceData> table,
                                      Engine::Action<bool> onEnded) {
    Engine::Debug::Log("<color=blue>Downloading..</color> : " + sheetName);
    StartCoroutine(CWebGetRequest(category, ReplyAction(this, [this, table, onEnded](std::optional<std::string> reply) {
                                      // No reply at all: the error is logged, the table stays.
                                      if (!reply) {
                                          onEnded.Invoke(false);
                                          return;
                                      }
                                      onEnded.Invoke(Rebuild(*table, *reply));
                                  })));
}

// Everything that can refuse the reply comes before Clear(), so a bad reply leaves the old rows in
// place. An empty list is a valid sheet and does empty the table. The result is that of Save(), so
// true means the new rows were written as well.
bool GoogleSheetManager::Rebuild(SoundSourceData& table, const std::string& reply) {
    LogResponse(reply);
    if (!ValidJson(reply)) return false;
    std::string why;
    std::optional<SoundSheet> sheet = ReadSheet(reply, why);
    if (!sheet) {
        Engine::Debug::LogError("The reply for " + sheetName + " is not the sheet form (" + why + "); the table " +
                                table.name + " is left as it was.");
        return false;
    }
    table.Clear();
    // Counts only the rows that are kept, so idx has no gaps: if the second of three rows is
    // skipped, the other two get 0 and 1.
    int accepted = 0;
    for (const SoundSheetRow& row : sheet->datas) {
        const std::optional<ESoundType> type = Tovix::Module::Sound::ParseSoundType(row.type);
        // Rows without a key or with a type that cannot be parsed are dropped silently, and the
        // rest of the sheet still loads.
        if (row.key.empty() || !type) continue;
        auto source = std::make_shared<SoundSource>();
        source->idx = accepted++;
        source->category1 = row.category1;
        source->category2 = row.category2;
        source->type = *type;
        source->localize = row.localize;
        source->fileName = row.file_name;
        source->ext = row.ext;
        source->delay = row.delay;
        source->loop = row.loop;
        source->interval = row.interval;
        source->volume = row.volume;
        source->overlap = row.overlap;
        source->key = row.key;
        // Clips are looked up at once from the type and file name. A row whose files are not found
        // is still added, with an empty list.
        source->clips = GetClipsByName(*type, row.file_name);
        table.Add(std::move(source));
    }
    // A table that could not be written is no success for the one who asked for it.
    return table.Save();
}

// Sends the whole table as one request. onEnded gets true only if the script confirms it; a
// missing table, no reply or any other answer gives false.
void GoogleSheetManager::UploadSheetData(Engine::Action<bool> onEnded) {
    if (!data) {
        Engine::Debug::LogError("No sound table to upload to " + sheetName + ".");
        onEnded.Invoke(false);
        return;
    }
    // Sorts the table itself, not a copy, so its order stays changed after the upload. Rows with
    // the same idx keep their order, and a null entry counts as idx 0 so that the comparison never
    // dereferences it.
    std::stable_sort(data->soundSourceList.begin(), data->soundSourceList.end(),
                     [](const std::shared_ptr<SoundSource>& a, const std::shared_ptr<SoundSource>& b) {
                         return (a ? a->idx : 0) < (b ? b->idx : 0);
                     });
    StartCoroutine(CWebPostRequest(data, ReplyAction(this, [this, onEnded](std::optional<std::string> reply) {
                                       if (!reply) {
                                           onEnded.Invoke(false);
                                           return;
                                       }
                                       LogResponse(*reply);
                                       // Any JSON object is not enough: the script must say it took the rows.
                                       bool taken = false;
                                       // The brace check alone lets broken JSON through, so the
                                       // text is parsed as well. A missing member reads as null
                                       // and compares unequal, so "{}" and an error object both
                                       // count as not taken.
                                       if (ValidJson(*reply)) {
                                           const nlohmann::json doc = nlohmann::json::parse(*reply, nullptr, false);
                                           taken = doc.is_object() &&
                                                   doc.value(SUCCESS_MEMBER, nlohmann::json()) == SUCCESS_VALUE;
                                       }
                                       onEnded.Invoke(taken);
                                   })));
}

void GoogleSheetManager::Upload() {}

// Looks the clips up again from the stored type and file name, for instance after audio files were
// added. It covers only the single table in data, not those in dataTop, and does not save.
void GoogleSheetManager::FindAudioFile() {
    if (!data) return;
    for (const auto& row : data->soundSourceList)
        if (row) row->clips = GetClipsByName(row->type, row->fileName);
}

// Gives the folder for a type, ending in a slash so that a file name can be appended directly.
std::string GoogleSheetManager::RootOf(ESoundType type) const {
    std::string root;
    switch (type) {
        case ESoundType::Bgm:
            root = BGM_PATH_ROOT;
            break;
        case ESoundType::Narration:
            root = NARRATION_PATH_ROOT;
            break;
        case ESoundType::Effect:
            root = EFFECT_PATH_ROOT;
            break;
        case ESoundType::UI:
            root = UI_PATH_ROOT;
            break;
    }
    // "Sound/Bgm" becomes "Sound/Bgm/". An empty root stays empty, because a lone slash would
    // change the path being loaded.
    if (!root.empty() && root.back() != '/') root += '/';
    return root;
}

// One file name may stand for a numbered range and so yield several clips. Names that fail to load
// are left out, so the list can be shorter than the range and its positions need not match the
// numbers.
std::vector<std::shared_ptr<Engine::AudioClip>> GoogleSheetManager::GetClipsByName(ESoundType type,
                                                                                   const std::string& fileName) const {
    std::vector<std::shared_ptr<Engine::AudioClip>> clips;
    // The same reading of a numbered range as the game's own clip lookup.
    const auto names = Tovix::Module::Sound::Util::ExpandFileName(fileName);
    // No value means the range could not be read, which is logged; the caller still gets a list,
    // only an empty one.
    if (!names) {
        Engine::Debug::LogError(
            Engine::Format("The range \"{0}\" of {1} cannot be read; its row gets no clips.", fileName, sheetName));
        return clips;
    }
    const std::string root = RootOf(type);
    for (const std::string& name : *names)
        if (auto clip = Engine::Resources::Load<Engine::AudioClip>(root + name)) clips.push_back(std::move(clip));
    return clips;
}

std::string GoogleSheetManager::MakeURL() const { return MakeURL(category1); }

// Takes the document id out of the configured sheet address by removing the prefix and cutting at
// the next slash. With the prefix "pre/", "pre/abc/edit" becomes "abc/edit" and then "abc". The
// argument fills category1, while the tab and category2 come from the fields.
std::string GoogleSheetManager::MakeURL(const std::string& str) const {
    std::string id = GOOGLE_SHEET_URL;
    // An empty prefix would be found at the same place for ever and erase nothing, so the loop
    // must not run with one.
    if (!GOOGLE_SHEET_URL_PREFIX.empty())
        for (size_t at = id.find(GOOGLE_SHEET_URL_PREFIX); at != std::string::npos;
             at = id.find(GOOGLE_SHEET_URL_PREFIX, at))
            id.erase(at, GOOGLE_SHEET_URL_PREFIX.size());
    // Without a slash, find() gives npos and the whole text is kept.
    id = id.substr(0, id.find('/'));
    // Every value escaped: a space, "&" or Korean text in a tab name must not change the request.
    return GOOGLE_SCRIPT_APP_URL + "?sheetName=" + Engine::EscapeUrl(sheetName) +
           "&category1=" + Engine::EscapeUrl(str) + "&category2=" + Engine::EscapeUrl(category2) +
           "&sheetId=" + Engine::EscapeUrl(id);
}

// A quick look at the first and last characters only: "{x}" passes, and "{}" followed by a newline
// does not. Callers must still parse the text. The empty test has to come first, as front() and
// back() need at least one character.
bool GoogleSheetManager::ValidJson(const std::string& json) {
    return !json.empty() && json.front() == '{' && json.back() == '}';
}

void GoogleSheetManager::LogResponse(const std::string& reply) const {
    Engine::Debug::Log("<color=green>Response</color> : " + sheetName + "\n" + reply);
}

Engine::Routine GoogleSheetManager::CWebGetRequest(ReplyAction cbResult) {
    return CWebGetRequest(category1, std::move(cbResult));
}

// The category is taken by value because a coroutine keeps its parameters across the wait; a
// reference could outlive the caller's string.
Engine::Routine GoogleSheetManager::CWebGetRequest(std::string str, ReplyAction cbResult) {
    std::shared_ptr<Engine::WebRequest> request = Engine::WebRequest::Get(MakeURL(str));
    request->SetTimeout(requestTimeout);
    // Execution is suspended here until the request ends. The local shared pointer keeps the
    // request alive, so Deliver can read its result afterwards.
    co_await request;
    Deliver(*request, cbResult);
}

// Posts the rows as one JSON body. The address carries category1 and category2 as a download's
// does, so they tell the script which rows the upload is meant for.
Engine::Routine GoogleSheetManager::CWebPostRequest(std::shared_ptr<SoundSourceData> soundSourceData,
                                                    ReplyAction cbResult) {
    Engine::Debug::Log("<color=blue>Uploading..</color> : " + sheetName);
    const std::string body = Engine::Json::Write(soundSourceData->ToSoundSheet());
    Engine::Debug::Log(body);
    std::shared_ptr<Engine::WebRequest> request = Engine::WebRequest::PostRaw(MakeURL(), body, "application/json");
    request->SetTimeout(requestTimeout);
    co_await request;
    Deliver(*request, cbResult);
}

// The strings are the names the registry knows, and renaming a C++ member does not change them.
// Only the methods without arguments are registered; the forms that take a callback are for C++
// callers.
void GoogleSheetManager::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<GoogleSheetManager>("GoogleSheetManager")
        .Base<Engine::Behaviour>()
        .Field("GOOGLE_SHEET_URL", &GoogleSheetManager::GOOGLE_SHEET_URL)
        .Field("GOOGLE_SHEET_URL_PREFIX", &GoogleSheetManager::GOOGLE_SHEET_URL_PREFIX)
        .Field("GOOGLE_SCRIPT_APP_URL", &GoogleSheetManager::GOOGLE_SCRIPT_APP_URL)
        .Field("sheetName", &GoogleSheetManager::sheetName)
        .Field("category1", &GoogleSheetManager::category1)
        .Field("category2", &GoogleSheetManager::category2)
        .Field("data", &GoogleSheetManager::data)
        .Field("categoryTop", &GoogleSheetManager::categoryTop)
        .Field("dataTop", &GoogleSheetManager::dataTop)
        .Field("BGM_PATH_ROOT", &GoogleSheetManager::BGM_PATH_ROOT)
        .Field("EFFECT_PATH_ROOT", &GoogleSheetManager::EFFECT_PATH_ROOT)
        .Field("NARRATION_PATH_ROOT", &GoogleSheetManager::NARRATION_PATH_ROOT)
        .Field("UI_PATH_ROOT", &GoogleSheetManager::UI_PATH_ROOT)
        .Field("requestTimeout", &GoogleSheetManager::requestTimeout)
        .Method("Download", &GoogleSheetManager::Download)
        .Method("Upload", &GoogleSheetManager::Upload)
        .Method("FindAudioFile", &GoogleSheetManager::FindAudioFile);
}
