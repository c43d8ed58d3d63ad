/*
 * Carries out one download or upload of a sound-table file from a shell. Checking the settings is
 * a call of its own; the run opens the table, hands it to a GoogleSheetManager in an otherwise
 * empty scene, and steps the headless engine until the manager's callback sets the outcome or the
 * frames run out. Command and manager share the one table, so after a download its new rows can be
 * counted and their clips reported from it.
 */
#include "devtools/sheet_sync/SoundSheetCommand.h"

#include <filesystem>
#include <memory>
#include <optional>

#include "devtools/sheet_sync/GoogleSheetManager.h"
#include "engine/assets/Resources.h"
#include "engine/core/Action.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/device/Device.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "modules/sound/SoundSource.h"
#include "modules/sound/SoundTableFile.h"

namespace {

namespace fs = std::filesystem;
using Tovix::Module::Sound::SoundSourceData;
using Tovix::Module::Sound::SoundTableFile;

constexpr const char* COMMAND_SCENE = "SoundSheet";
// Virtual seconds beyond the request's own time-out before the command gives up waiting.
constexpr double GRACE_SECONDS = 5;

std::string TableName(const fs::path& path) {
    std::string name = path.filename().string();
    const std::string ext = SoundTableFile::EXTENSION;
    // The size must be greater than the extension's, so a file named by the extension alone keeps
    // its name and the cut never leaves an empty one. A name without the extension is used as it
    // is.
    if (name.size() > ext.size() && name.compare(name.size() - ext.size(), ext.size(), ext) == 0)
        name.resize(name.size() - ext.size());
    return name;
}

// The table in the file; a new empty one when a download is to create the file. None, with the
// reason printed, when the file cannot be used: a download never writes over something that is
// not a table.
std::shared_ptr<SoundSourceData> OpenTable(const SoundSheetSettings& s, const fs::path& path, std::FILE* out) {
    std::error_code error;
    if (!fs::exists(path, error)) {
        if (s.action == "upload") {
            std::fprintf(out, "sound sheet: there is no table %s to upload\n", path.c_str());
            return nullptr;
        }
        auto table = std::make_shared<SoundSourceData>();
        table->name = TableName(path);
        return table;
    }
    const std::optional<std::string> text = Engine::ReadWholeFile(path.string());
    // Null both when the file could not be read and when its text is not a table; the two share
    // the message below, and null tells the caller to stop before any request.
    std::shared_ptr<SoundSourceData> table =
        text ? SoundTableFile::Read(*text, path.string(), TableName(path)) : nullptr;
    if (!table) std::fprintf(out, "sound sheet: %s is not a sound table; nothing was done\n", path.c_str());
    return table;
}

void ReportClips(const GoogleSheetManager& manager, const SoundSourceData& table, std::FILE* out) {
    for (const auto& row : table.soundSourceList) {
        if (!row) continue;
        // Tested before the clips, because a localized row without clips is not one whose clip is
        // missing.
        if (row->localize) {
            std::fprintf(out, "  %s: %s comes from the language bundle\n", row->key.c_str(), row->fileName.c_str());
        } else if (row->clips.empty()) {
            std::fprintf(out, "  %s: no clip %s under %s\n", row->key.c_str(), row->fileName.c_str(),
                         manager.RootOf(row->type).c_str());
        }
    }
}

}  // namespace

// Names only the first thing that is wrong, in the order of the tests. An empty action means that
// no command was asked for and so passes.
std::string CheckSoundSheetSettings(const SoundSheetSettings& s) {
    if (s.action.empty()) return "";
    if (s.action != "download" && s.action != "upload") return "--sound-sheet is download or upload";
    if (s.tab.empty()) return "--sound-sheet needs --sheet-tab (the spreadsheet tab)";
    if (s.tablePath.empty()) return "--sound-sheet needs --table (the table file)";
    if (s.sheetUrl.empty()) return "--sound-sheet needs --sheet (the spreadsheet's sharing address)";
    if (!Engine::IsWebAddress(s.scriptUrl)) return "--sound-sheet needs --sheet-script (the web script's address)";
    return "";
}

int RunSoundSheetCommand(const SoundSheetSettings& s, std::FILE* out) {
    // Absolute, so that the messages name the file in full.
    const fs::path path = fs::absolute(s.tablePath);
    std::shared_ptr<SoundSourceData> table = OpenTable(s, path, out);
    if (!table) return 2;
    // The tool writes the file it was given, whole, and only after a whole download.
    table->sourceFile = path.string();
    SoundSourceData::SetAuthoring(true);

    Engine::SceneManager::RegisterScene(COMMAND_SCENE, [] {});
    Engine::SceneManager::LoadSceneNow(COMMAND_SCENE);
    auto* manager = Engine::GameObject::Create("GoogleSheetManager")->AddComponent<GoogleSheetManager>();
    manager->GOOGLE_SHEET_URL = s.sheetUrl;
    // An empty setting must not be assigned, as it would replace the manager's own prefix.
    if (!s.sheetUrlPrefix.empty()) manager->GOOGLE_SHEET_URL_PREFIX = s.sheetUrlPrefix;
    manager->GOOGLE_SCRIPT_APP_URL = s.scriptUrl;
    manager->sheetName = s.tab;
    manager->category1 = s.category1;
    manager->category2 = s.category2;
    manager->requestTimeout = s.timeoutSeconds;
    manager->data = table;

    // None until the callback comes. The tests below treat none like false, so running out of
    // frames is a failure.
    std::optional<bool> outcome;
    // The callback refers to this local, which is why the waiting is done in this function.
    const auto done = Engine::Action<bool>::Unowned([&outcome](bool result) { outcome = result; });
    if (s.action == "download") {
        manager->DownloadSheetData(done);
    } else {
        manager->UploadSheetData(done);
    }
    // Sixty frames to a virtual second: with the default 30 seconds the limit is (30 + 5) * 60 =
    // 2100 frames. The limit lies beyond the request's time-out, so the manager can report a late
    // reply itself.
    const int limit = static_cast<int>((s.timeoutSeconds + GRACE_SECONDS) * 60);
    for (int frame = 0; !outcome && frame < limit; ++frame) Engine::Headless::HeadlessPlatform::Step(1);

    // Taken after the wait, because a download replaces the rows.
    const int rows = static_cast<int>(table->soundSourceList.size());
    if (s.action == "download") {
        if (!outcome.value_or(false)) {
            std::fprintf(out, "sound sheet: the download of the tab %s failed; %s is unchanged\n", s.tab.c_str(),
                         path.c_str());
            return 1;
        }
        std::fprintf(out, "sound sheet: %d rows of the tab %s written to %s\n", rows, s.tab.c_str(), path.c_str());
        ReportClips(*manager, *table, out);
        return 0;
    }
    if (!outcome.value_or(false)) {
        std::fprintf(out, "sound sheet: the tab %s did not take the rows of %s\n", s.tab.c_str(), path.c_str());
        return 1;
    }
    std::fprintf(out, "sound sheet: %d rows of %s sent to the tab %s\n", rows, path.c_str(), s.tab.c_str());
    return 0;
}
