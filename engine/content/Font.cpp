/*
 * Resolves Font resources by looking their name up among the keys of the "fonts" object in
 * fonts.json. The registered loader consults one shared name set, which is filled on first use and
 * refilled when the assets root changes. A separate call points the UI's font library at the same
 * file.
 */
#include "engine/content/Font.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "engine/assets/Resources.h"
#include "engine/core/Debug.h"
#include "engine/ui/FontLibrary.h"

namespace Engine {

namespace {

constexpr const char* FONT_TABLE = "fonts.json";

struct FontNames {
    std::optional<std::string> root;  // the assets folder the names were read from
    std::set<std::string, std::less<>> names;
};

FontNames& State() {
    static FontNames state;
    return state;
}

const std::set<std::string, std::less<>>& ListedFonts() {
    FontNames& state = State();
    if (state.root == Resources::root()) return state.names;
    // Recorded before the read, so a missing or malformed table counts as an empty list and is not
    // read again on each lookup under this root.
    state.root = Resources::root();
    state.names.clear();
    auto text = Resources::ReadAssetFile(FONT_TABLE);
    if (!text) return state.names;
    // With exceptions off, malformed text gives a discarded value, which fails the object check
    // below; comments in the table are accepted.
    const nlohmann::json table = nlohmann::json::parse(*text, nullptr, false, true);
    if (!table.is_object() || !table.contains("fonts") || !table["fonts"].is_object()) {
        Debug::LogError(std::string(FONT_TABLE) + ": expected an object with a \"fonts\" object.");
        return state.names;
    }
    for (auto it = table["fonts"].begin(); it != table["fonts"].end(); ++it) state.names.insert(it.key());
    return state.names;
}

}  // namespace

void RegisterFontResources() {
    Resources::RegisterFallback<Font>("fonts.json", [](const std::string& path) -> std::shared_ptr<Font> {
        const std::string name = LastPathPart(path);
        if (!ListedFonts().count(name)) return nullptr;
        return std::make_shared<Font>(Font{name});
    });
}

void ForgetFontNames() {
    State().root.reset();
    State().names.clear();
}

void UseAssetsFolderForFonts() {
    if (Resources::root().empty() || !Resources::ReadAssetFile(FONT_TABLE)) return;
    FontLibrary::UseTable(Resources::root() + "/" + FONT_TABLE);
}

}  // namespace Engine
