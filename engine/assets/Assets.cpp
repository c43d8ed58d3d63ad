/*
 * Connects the assets folder to the engine: InstallAssets registers the codecs and built-in
 * loaders, points Resources at the folder and adds the scene source. A flag remembers that this
 * was done, and the reset registered at the end clears the flag, the root and the caches so the
 * next install starts anew.
 */
#include "engine/assets/Assets.h"

#include <nlohmann/json.hpp>

#include "engine/assets/DataAsset.h"
#include "engine/assets/EventBinding.h"
#include "engine/assets/JsonFile.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneFileSource.h"
#include "engine/assets/SceneFiles.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/ValueCodecs.h"
#include "engine/core/Debug.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/SceneManager.h"

namespace Engine {

namespace {

bool g_installed = false;

void RegisterBuiltInLoaders() {
    Resources::RegisterLoader<Prefab>("prefab", ".prefab.json", [](const ResourceData& d) -> std::shared_ptr<Prefab> {
        CompiledFile compiled = SceneFiles::CompilePrefab(d.bytes, d.file);
        // Without a plan there is no prefab to hand out: the compiler's errors go to the log and
        // the caller gets null.
        if (!compiled.plan) {
            for (const std::string& e : compiled.errors) Debug::LogError(e);
            return nullptr;
        }
        return std::make_shared<Prefab>(d.path, std::move(compiled.plan));
    });
    // ".json" is registered here for TextAsset and below for DataAsset; the requested type decides
    // whether the file comes as raw text or parsed.
    for (const char* ext : {".txt", ".json", ".xml", ".csv", ".bytes"}) {
        Resources::RegisterLoader<TextAsset>("text", ext, [](const ResourceData& d) {
            return std::make_shared<TextAsset>(TextAsset{LastPathPart(d.path), d.bytes});
        });
    }
    Resources::RegisterLoader<DataAsset>("data", ".json", [](const ResourceData& d) -> std::shared_ptr<DataAsset> {
        std::string error;
        std::optional<nlohmann::json> data = ParseJsonFile(d.bytes, error);
        if (!data) {
            Debug::LogError(d.file + ": not valid JSON: " + error);
            return nullptr;
        }
        return std::make_shared<DataAsset>(DataAsset{LastPathPart(d.path), std::move(*data)});
    });
}

}  // namespace

void InstallAssets(const std::string& assetsDir) {
    // Both halves matter: after a reset the flag is false and everything is registered again, and
    // a different folder goes through the whole install.
    if (g_installed && Resources::root() == assetsDir) return;
    RegisterCoreCodecs();
    RegisterBuiltInLoaders();
    // Files compiled under an earlier root could share their relative paths with files of the new
    // one.
    SceneFiles::ClearCache();
    Resources::SetRoot(assetsDir);
    SceneManager::AddSource(std::make_shared<SceneFileSource>());
    g_installed = true;
    RegisterReset("assets", [] {
        g_installed = false;
        Resources::SetRoot("");
        Resources::ClearCache();
        SceneFiles::ClearCache();
        EventBindings::Reset();
    });
}

}  // namespace Engine
