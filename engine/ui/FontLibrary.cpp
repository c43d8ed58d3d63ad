/*
 * Turns a font name into an ordered list of faces to try. Resolve loads the JSON table on first
 * need, picks the entry for the name, lets FaceFor choose a face inside that file, and stores the
 * finished chain under the name. Table, language and chains share one state object; changing the
 * table or language clears the chains and raises the version, so a reference returned by Resolve
 * must not be held across such a change. The faces themselves live in a separate map that is not
 * cleared, so the pointers in a chain outlast it.
 */
#include "engine/ui/FontLibrary.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/core/Debug.h"
#include "engine/ui/FontFace.h"

namespace Engine {

namespace {

// Used when the font table itself cannot be read.
constexpr const char* LAST_RESORT_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// A region with this value in the table is replaced by the region of the current language when a
// face is chosen.
constexpr const char* FOLLOW_LANGUAGE = "language";

struct Entry {
    std::string file;
    std::string region;
};

struct Table {
    bool loaded = false;
    std::map<std::string, Entry, std::less<>> fonts;
    // Serves names that the table does not list, and comes second in the chain of a name whose own
    // face was found.
    Entry display;
    // Preset so that a table that is missing, broken or without a fallback still leads to a font
    // file.
    Entry fallback{LAST_RESORT_FONT, ""};
    std::map<std::string, std::string, std::less<>> regions;
    std::string defaultRegion = "KR";
};

struct State {
    std::string tablePath;
    Table table;
    std::string language;
    std::map<std::string, std::vector<FontFace*>, std::less<>> chains;
    std::set<std::string> logged;
    int version = 1;
};

State& S() {
    static State s;
    return s;
}

// Opened faces and collection indexes are pure caches and outlive resets.
std::map<std::pair<std::string, long>, std::unique_ptr<FontFace>>& Faces() {
    static std::map<std::pair<std::string, long>, std::unique_ptr<FontFace>> faces;
    return faces;
}
std::map<std::string, std::vector<std::string>>& FaceNameCache() {
    static std::map<std::string, std::vector<std::string>> names;
    return names;
}
// The empty path makes every open fail, so this face measures by estimate. It keeps a chain from
// being empty when no font file is usable.
FontFace& RoughFace() {
    static FontFace rough("", 0, "");
    return rough;
}

// "Chinese Simplified" and "chinese_simplified" both become "chinesesimplified". Only ASCII
// letters are lowered; other bytes pass through unchanged.
std::string Normalise(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == ' ' || c == '_' || c == '-') continue;
        out.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
    }
    return out;
}

std::string DefaultTablePath() { return std::string(HOSPITAL_DEFAULT_ASSETS_DIR) + "/fonts.json"; }

void LogOnce(const std::string& text) {
    if (S().logged.insert(text).second) Debug::LogError(text);
}

// Parts that are absent or of the wrong type stay empty, and an entry with an empty file yields no
// face in FaceFor.
Entry ReadEntry(const nlohmann::json& j) {
    Entry e;
    if (!j.is_object()) return e;
    if (j.contains("file") && j["file"].is_string()) e.file = j["file"].get<std::string>();
    if (j.contains("region") && j["region"].is_string()) e.region = j["region"].get<std::string>();
    return e;
}

void LoadTable() {
    Table& t = S().table;
    if (t.loaded) return;
    // Set before reading, so a missing or broken file is tried once and not on every new name. A
    // fresh Table, as UseTable and Reset assign, allows the next attempt.
    t.loaded = true;
    const std::string path = S().tablePath.empty() ? DefaultTablePath() : S().tablePath;
    std::ifstream in(path);
    if (!in) {
        LogOnce("Font table not found: " + path + "; every text uses DejaVu Sans.");
        return;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    // With exceptions turned off, bad JSON comes back as a discarded value, which is tested next.
    const nlohmann::json j = nlohmann::json::parse(buffer.str(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        LogOnce("Font table unreadable: " + path + "; every text uses DejaVu Sans.");
        return;
    }
    if (j.contains("fonts") && j["fonts"].is_object())
        for (auto& [name, value] : j["fonts"].items()) t.fonts[name] = ReadEntry(value);
    if (j.contains("display")) t.display = ReadEntry(j["display"]);
    if (j.contains("fallback")) {
        Entry f = ReadEntry(j["fallback"]);
        if (!f.file.empty()) t.fallback = f;
    }
    if (j.contains("regions") && j["regions"].is_object())
        for (auto& [name, value] : j["regions"].items())
            if (value.is_string()) t.regions[Normalise(name)] = value.get<std::string>();
    if (j.contains("defaultRegion") && j["defaultRegion"].is_string())
        t.defaultRegion = j["defaultRegion"].get<std::string>();
}

std::string CurrentRegion() {
    const Table& t = S().table;
    // The region keys were normalised when the table was loaded, so the language has to be
    // normalised too before the lookup.
    auto it = t.regions.find(Normalise(S().language));
    return it != t.regions.end() ? it->second : t.defaultRegion;
}

// The word must follow a space: in "Noto Sans CJK JP" the word "JP" starts at 14 and the character
// at 13 is a space. The size test comes first because a family no longer than the word would make
// that index wrap around.
bool EndsWithWord(const std::string& family, const std::string& word) {
    if (family.size() <= word.size()) return false;
    return family.compare(family.size() - word.size(), word.size(), word) == 0 &&
           family[family.size() - word.size() - 1] == ' ';
}

// Null when the file is not there or cannot be opened.
FontFace* FaceFor(const Entry& entry) {
    if (entry.file.empty()) return nullptr;
    std::error_code ec;
    // Tested before FaceNames, which also caches an empty list. A file that is absent now can
    // therefore still be found once the chains are rebuilt.
    if (!std::filesystem::is_regular_file(entry.file, ec)) return nullptr;
    const auto& names = FontLibrary::FaceNames(entry.file);
    if (names.empty()) return nullptr;
    // The first face is used when the file holds just one, no region is given or no name matches.
    long index = 0;
    if (names.size() > 1 && !entry.region.empty()) {
        const std::string region = entry.region == FOLLOW_LANGUAGE ? CurrentRegion() : entry.region;
        for (size_t i = 0; i < names.size(); ++i) {
            // Monospaced faces of a collection can end in the same region word, so they are passed
            // over.
            if (names[i].find("Mono") != std::string::npos) continue;
            if (EndsWithWord(names[i], region)) {
                index = static_cast<long>(i);
                break;
            }
        }
    }
    auto& slot = Faces()[{entry.file, index}];
    // One object per file and index, so two names leading to the same face get the same pointer.
    // Resolve relies on this to spot duplicates.
    if (!slot) slot = std::make_unique<FontFace>(entry.file, index, names[static_cast<size_t>(index)]);
    return slot.get();
}

}  // namespace

int FontLibrary::version() { return S().version; }

void FontLibrary::UseTable(const std::string& path) {
    ++S().version;
    S().tablePath = path;
    // The new table counts as not loaded, so the file is read at the next Resolve that builds a
    // chain, not here.
    S().table = Table();
    S().chains.clear();
}

void FontLibrary::SetLanguage(std::string_view language) {
    // Setting the same language again keeps the chains and the version, which spares callers that
    // watch the version needless work.
    if (S().language == language) return;
    S().language = std::string(language);
    S().chains.clear();
    ++S().version;
}

const std::string& FontLibrary::language() { return S().language; }

const std::vector<std::string>& FontLibrary::FaceNames(const std::string& path) {
    auto it = FaceNameCache().find(path);
    if (it != FaceNameCache().end()) return it->second;
    std::vector<std::string> names;
    if (TTF_WasInit() > 0 || TTF_Init() == 0) {
        // Only the face count and the names are read, so the size given here does not affect the
        // result.
        if (TTF_Font* first = TTF_OpenFontIndex(path.c_str(), 12, 0)) {
            const long count = TTF_FontFaces(first);
            TTF_CloseFont(first);
            for (long i = 0; i < count; ++i) {
                TTF_Font* f = TTF_OpenFontIndex(path.c_str(), 12, i);
                const char* family = f ? TTF_FontFaceFamilyName(f) : nullptr;
                // A face that fails to open still takes a place, because the position in this list
                // is used as the face index.
                names.emplace_back(family ? family : "");
                if (f) TTF_CloseFont(f);
            }
        }
    }
    return FaceNameCache().emplace(path, std::move(names)).first->second;
}

const std::vector<FontFace*>& FontLibrary::Resolve(std::string_view fontName) {
    auto it = S().chains.find(fontName);
    if (it != S().chains.end()) return it->second;
    LoadTable();
    const Table& t = S().table;
    auto named = t.fonts.find(fontName);
    const Entry& own = named != t.fonts.end() ? named->second : t.display;

    std::vector<FontFace*> chain;
    auto add = [&chain](FontFace* f) {
        // Skips null and repeated faces, for example when the name's own entry is also the display
        // entry.
        if (f && std::find(chain.begin(), chain.end(), f) == chain.end()) chain.push_back(f);
    };
    FontFace* primary = FaceFor(own);
    if (primary) {
        add(primary);
        // Added only when the name's own face was found; otherwise the chain goes straight to the
        // fallback.
        add(FaceFor(t.display));
    } else if (!own.file.empty()) {
        LogOnce("Font file missing: " + own.file + " (font \"" + std::string(fontName) +
                "\"); using DejaVu Sans instead.");
    }
    FontFace* fallback = FaceFor(t.fallback);
    if (!fallback && !t.fallback.file.empty()) LogOnce("Fallback font file missing: " + t.fallback.file + ".");
    add(fallback);
    if (chain.empty()) chain.push_back(&RoughFace());
    return S().chains.emplace(std::string(fontName), std::move(chain)).first->second;
}

void FontLibrary::Reset() {
    S().tablePath.clear();
    S().table = Table();
    S().language.clear();
    S().chains.clear();
    S().logged.clear();
    // The version goes on counting instead of returning to 1, so a caller comparing it with a
    // remembered value sees the change.
    ++S().version;
}

}  // namespace Engine
