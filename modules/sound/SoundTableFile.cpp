/*
 * Turns the text of a table file into sound rows and back, and hooks that into resource loading
 * and the asset check. Reading keeps going after a fault in a member or row, so one run logs them
 * all, and gives up the table at the end if there was one. The member names stand in the lists
 * here, in the reads of Read and in the assignments of Write; a new column has to go into all
 * three, since Read refuses names that are not in the lists.
 */
#include "modules/sound/SoundTableFile.h"

#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/assets/AssetChecker.h"
#include "engine/assets/JsonFile.h"
#include "engine/assets/Resources.h"
#include "engine/assets/ValueCodecs.h"
#include "engine/core/Debug.h"

namespace Tovix::Module::Sound {

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// The sheet's columns: a table file keeps every one of them so the sheet tool can round-trip it.
constexpr std::array<std::string_view, 12> SHEET_COLUMNS = {"category1", "category2", "type",    "localize",
                                                            "fileName",  "ext",       "delay",   "loop",
                                                            "interval",  "volume",    "overlap", "key"};
// May be absent from a row, unlike the columns. Write puts out idx and clips but not playing, so a
// preview mark does not survive a save.
constexpr std::array<std::string_view, 3> EXTRA_MEMBERS = {"idx", "clips", "playing"};

bool Known(const std::string& member) {
    for (std::string_view m : SHEET_COLUMNS)
        if (m == member) return true;
    for (std::string_view m : EXTRA_MEMBERS)
        if (m == member) return true;
    return false;
}

// Reads one row's members with strict type checks. An absent member leaves the target as it was,
// so the SoundSource default stays; absence of a required column is logged by Read instead. A
// wrong type is logged and clears _ok, without ending the reading of the row.
class RowReader {
public:
    RowReader(const json& row, std::string where) : _row(row), _where(std::move(where)) {}

    bool ok() const { return _ok; }

    void Text(const char* member, std::string& out) {
        if (const json* v = Get(member)) {
            if (v->is_string()) {
                out = v->get<std::string>();
            } else {
                Fail(member, "a text");
            }
        }
    }
    void Bool(const char* member, bool& out) {
        if (const json* v = Get(member)) {
            if (v->is_boolean()) {
                out = v->get<bool>();
            } else {
                Fail(member, "true or false");
            }
        }
    }
    void Float(const char* member, float& out) {
        if (const json* v = Get(member)) {
            // Accepts whole numbers too, so "delay": 0 passes.
            if (v->is_number()) {
                out = v->get<float>();
            } else {
                Fail(member, "a number");
            }
        }
    }
    void Int(const char* member, int& out) {
        if (const json* v = Get(member)) {
            // The parser holds non-negative integers as unsigned, so each signedness gets its own
            // range test. 4294967295 fails the first one, where a plain get<int>() would turn it
            // into -1; 1.5 is neither kind and fails as well.
            const bool fits = v->is_number_unsigned() ? v->get<uint64_t>() <= INT32_MAX
                                                      : v->is_number_integer() && v->get<int64_t>() >= INT32_MIN &&
                                                            v->get<int64_t>() <= INT32_MAX;
            if (fits) {
                out = v->get<int>();
            } else {
                Fail(member, "an integer");
            }
        }
    }
    void Type(ESoundType& out) {
        if (const json* v = Get("type")) {
            std::optional<ESoundType> type = v->is_string() ? ParseSoundType(v->get<std::string>()) : std::nullopt;
            if (type) {
                out = *type;
            } else {
                Fail("type", "\"Bgm\", \"Narration\", \"Effect\" or \"UI\"");
            }
        }
    }
    void Clips(std::vector<std::shared_ptr<Engine::AudioClip>>& out) {
        const json* v = Get("clips");
        if (!v) return;
        if (!v->is_array()) {
            Fail("clips", "a list of clip paths");
            return;
        }
        for (const json& path : *v) {
            if (!path.is_string()) {
                Fail("clips", "a list of clip paths");
                return;
            }
            const std::string p = path.get<std::string>();
            if (auto clip = Engine::Resources::Load<Engine::AudioClip>(p)) {
                out.push_back(std::move(clip));
            } else {
                // Leaves _ok alone, so a lost clip does not cost the table.
                Engine::Debug::LogError(_where + ": clip '" + p + "' not found.");
            }
        }
    }

private:
    const json* Get(const char* member) {
        // A member holding null is found here, so it fails the caller's type test instead of
        // counting as absent.
        auto it = _row.find(member);
        return it == _row.end() ? nullptr : &*it;
    }
    void Fail(const char* member, const char* expected) {
        // Indexing a const json needs the member to exist, so call this after Get has found it.
        Engine::Debug::LogError(_where + "." + member + ": expected " + expected + ", got " + _row[member].dump());
        _ok = false;
    }

    const json& _row;
    std::string _where;
    bool _ok = true;
};

}  // namespace

std::shared_ptr<SoundSourceData> SoundTableFile::Read(const std::string& text, const std::string& file,
                                                      const std::string& name) {
    std::string error;
    const std::optional<json> parsed = Engine::ParseJsonFile(text, error);
    if (!parsed) {
        Engine::Debug::LogError(file + ": not valid JSON: " + error);
        return nullptr;
    }
    const json& doc = *parsed;
    // The order matters: contains comes before the const lookup, which must not be used on an
    // absent member.
    if (!doc.is_object() || !doc.contains("soundSourceList") || !doc["soundSourceList"].is_array()) {
        Engine::Debug::LogError(file + ": expected an object with the list \"soundSourceList\".");
        return nullptr;
    }
    bool ok = true;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it.key() != "soundSourceList") {
            Engine::Debug::LogError(file + ": unknown member \"" + it.key() + "\".");
            ok = false;
        }
    }

    auto table = std::make_shared<SoundSourceData>();
    table->name = name;
    table->sourceFile = file;
    const json& rows = doc["soundSourceList"];
    for (size_t i = 0; i < rows.size(); ++i) {
        const json& row = rows[i];
        std::string where = file + ": soundSourceList[" + std::to_string(i) + "]";
        if (!row.is_object()) {
            Engine::Debug::LogError(where + ": expected a row object.");
            ok = false;
            continue;
        }
        // From here on messages name the row by its key too, as in "t.sound.json:
        // soundSourceList[0] (pop)"; if the key is absent or not a text, the position alone
        // identifies the row.
        if (row.contains("key") && row["key"].is_string()) where += " (" + row["key"].get<std::string>() + ")";
        for (std::string_view column : SHEET_COLUMNS) {
            if (!row.contains(column)) {
                Engine::Debug::LogError(where + ": the column \"" + std::string(column) + "\" is missing.");
                ok = false;
            }
        }
        for (auto m = row.begin(); m != row.end(); ++m) {
            if (!Known(m.key())) {
                Engine::Debug::LogError(where + ": unknown member \"" + m.key() + "\".");
                ok = false;
            }
        }

        auto source = std::make_shared<SoundSource>();
        RowReader r(row, where);
        r.Text("category1", source->category1);
        r.Text("category2", source->category2);
        r.Type(source->type);
        r.Bool("localize", source->localize);
        r.Text("fileName", source->fileName);
        r.Text("ext", source->ext);
        r.Float("delay", source->delay);
        r.Bool("loop", source->loop);
        r.Float("interval", source->interval);
        r.Float("volume", source->volume);
        r.Int("overlap", source->overlap);
        r.Text("key", source->key);
        r.Int("idx", source->idx);
        r.Bool("playing", source->playing);
        r.Clips(source->clips);
        ok = ok && r.ok();
        // A faulty row is added as well; it never gets out, because ok is then false and the whole
        // table is dropped below.
        table->soundSourceList.push_back(std::move(source));
    }
    if (!ok) return nullptr;
    return table;
}

std::string SoundTableFile::Write(const SoundSourceData& table) {
    std::string out = "{\"soundSourceList\": [";
    bool first = true;
    for (const auto& row : table.soundSourceList) {
        // Null rows are skipped, so the comma depends on first and not on the row's position.
        if (!row) continue;
        // ordered_json keeps the order of assignment; plain json would sort the members by name.
        ordered_json j;
        j["category1"] = row->category1;
        j["category2"] = row->category2;
        j["type"] = ToString(row->type);
        j["localize"] = row->localize;
        j["fileName"] = row->fileName;
        j["ext"] = row->ext;
        j["delay"] = Engine::ShortestFloatJson(row->delay);
        j["loop"] = row->loop;
        j["interval"] = Engine::ShortestFloatJson(row->interval);
        j["volume"] = Engine::ShortestFloatJson(row->volume);
        j["overlap"] = row->overlap;
        j["key"] = row->key;
        j["idx"] = row->idx;
        ordered_json clips = ordered_json::array();
        // At run time a localized row holds clips of the loaded language; writing them would tie
        // the file to it.
        if (!row->localize) {
            for (const auto& clip : row->clips)
                if (auto path = Engine::Resources::PathOf(clip.get())) clips.push_back(*path);
        }
        j["clips"] = std::move(clips);
        out += first ? "\n  " : ",\n  ";
        // -1 keeps the row on one line, and the replace handler turns invalid UTF-8 into the
        // replacement character where the default would throw.
        out += j.dump(-1, ' ', false, json::error_handler_t::replace);
        first = false;
    }
    out += first ? "]}\n" : "\n]}\n";
    return out;
}

void SoundTableFile::RegisterLoader() {
    Engine::Resources::RegisterLoader<SoundSourceData>(
        "soundtable", EXTENSION, [](const Engine::ResourceData& d) -> std::shared_ptr<SoundSourceData> {
            // "Sound/Tables/Ward" gives the name "Ward"; a path without a slash is the name
            // itself.
            const size_t slash = d.path.rfind('/');
            return Read(d.bytes, d.file, slash == std::string::npos ? d.path : d.path.substr(slash + 1));
        });
    Engine::AddAssetFileKind({"sound table", "sound tables",
                              [](const std::string& relative, const json*) { return relative.ends_with(EXTENSION); },
                              [](const std::string& relative, const std::string& text) {
                                  // The checker drops the table and goes by the errors logged, so
                                  // a clip path that loads nothing counts here although Read
                                  // accepts the table.
                                  return Engine::ErrorsLoggedBy([&] { Read(text, relative, relative); });
                              }});
}

}  // namespace Tovix::Module::Sound
