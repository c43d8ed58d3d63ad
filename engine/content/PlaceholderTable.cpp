/*
 * Looks up picture descriptions by path from one JSON file that is read on demand. Find compares
 * the current assets root with the one in the shared state and calls ReadTable when they differ,
 * so a lookup after a change of folder rebuilds the entries. Reset unsets the root, which makes
 * the next Find read again.
 */
#include "engine/content/PlaceholderTable.h"

#include <map>
#include <optional>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/Debug.h"

namespace Engine {

namespace {

struct TableState {
    std::optional<std::string> root;  // the assets folder the table was read from
    std::map<std::string, SpriteDescription, std::less<>> entries;
};

TableState& State() {
    static TableState state;
    return state;
}

void ReadTable(TableState& state) {
    state.entries.clear();
    // Set before the file is read, so a missing or malformed file is not tried again on each Find.
    state.root = Resources::root();
    auto text = Resources::ReadAssetFile(PlaceholderTable::FILE_NAME);
    if (!text) return;
    const nlohmann::json table = nlohmann::json::parse(*text, nullptr, false, true);
    if (!table.is_object()) {
        Debug::LogError(std::string(PlaceholderTable::FILE_NAME) + ": expected a JSON object of picture paths.");
        return;
    }
    std::vector<std::string> errors;
    for (auto it = table.begin(); it != table.end(); ++it) {
        auto d = SpriteDescription::Read(*it, std::string(PlaceholderTable::FILE_NAME) + ": " + it.key(), errors);
        if (d) state.entries.emplace(it.key(), std::move(*d));
    }
    for (const std::string& e : errors) Debug::LogError(e);
}

}  // namespace

const SpriteDescription* PlaceholderTable::Find(const std::string& path) {
    TableState& state = State();
    if (state.root != Resources::root()) ReadTable(state);
    auto it = state.entries.find(path);
    // The pointer goes into the map and dangles once the table is reread or reset.
    return it == state.entries.end() ? nullptr : &it->second;
}

void PlaceholderTable::Reset() {
    State().root.reset();
    State().entries.clear();
}

}  // namespace Engine
