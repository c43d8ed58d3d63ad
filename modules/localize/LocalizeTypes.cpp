/*
 * Connects the localize module to the engine: its component types, the checks for its asset files,
 * and loaders for the pictures and sounds in language bundles. Registration makes the components
 * and their named fields known to the type registry and adds two file checks, each a test on the
 * path paired with a function that returns a list of problems. Installing loaders is a separate
 * step that depends on what the engine can already read.
 */
#include "modules/localize/LocalizeTypes.h"

#include <cstdint>
#include <memory>
#include <span>

#include "engine/assets/AssetChecker.h"
#include "engine/assets/DataAsset.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/TypeRegistry.h"
#include "engine/net/XmlReader.h"
#include "engine/render/Texture2D.h"
#include "modules/localize/AssetBundleDownloader.h"
#include "modules/localize/DefaultText.h"
#include "modules/localize/LoadBundleEditorOnly.h"
#include "modules/localize/LocalizeResourceManager.h"
#include "modules/localize/LocalizeSetupSprite.h"
#include "modules/localize/LocalizeSetupText.h"

namespace Tovix::Module::Localize {

namespace {

// Gives a view and copies nothing, so the result is valid only while the resource data lives.
std::span<const uint8_t> BytesOf(const Engine::ResourceData& d) {
    return {reinterpret_cast<const uint8_t*>(d.bytes.data()), d.bytes.size()};
}

}  // namespace

void RegisterLocalizeTypes(Engine::TypeRegistry& registry) {
    Engine::RegisterCoreTypes(registry);
    registry.Register<AssetBundleDownloader>("AssetBundleDownloader").Base<Engine::Behaviour>();
    registry.Register<LocalizeResourceManager>("LocalizeResourceManager").Base<Engine::Behaviour>();
    registry.Register<LocalizeSetupText>("LocalizeSetupText")
        .Base<Engine::Behaviour>()
        .Field("key", &LocalizeSetupText::key);
    registry.Register<LocalizeSetupSprite>("LocalizeSetupSprite")
        .Base<Engine::Behaviour>()
        .Field("imgName", &LocalizeSetupSprite::imgName);

    // What the bundles and the app carry for this module: string tables and the built-in texts.
    Engine::AddAssetFileKind(
        {"string table", "string tables",
         [](const std::string& relative, const nlohmann::json*) { return relative.ends_with(".xml"); },
         [](const std::string& relative, const std::string& text) {
             // An empty list means the file is fine; otherwise there is one entry, the path
             // followed by the reader's message.
             std::string error;
             if (Engine::XmlReader::ReadStringTable(text, &error)) return std::vector<std::string>{};
             return std::vector<std::string>{relative + ": " + error};
         }});
    Engine::AddAssetFileKind({"built-in text table", "built-in text tables",
                              [](const std::string& relative, const nlohmann::json*) {
                                  // Matches one exact path, unlike the string table check, which
                                  // takes any path ending in ".xml".
                                  return relative == std::string(LocalizeResourceManager::DEFAULT_TEXT_PATH) + ".json";
                              },
                              [](const std::string&, const std::string&) {
                                  // Ignores the path and text it is given and loads the asset
                                  // through Resources, as the running game would. Parsing is done
                                  // only for the errors it logs, which become the list of
                                  // problems; the parsed result is dropped.
                                  return Engine::ErrorsLoggedBy([] {
                                      if (auto asset = Engine::Resources::Load<Engine::DataAsset>(
                                              LocalizeResourceManager::DEFAULT_TEXT_PATH))
                                          DefaultText::FromAsset(*asset);
                                  });
                              }});
    LoadBundleEditorOnly::RegisterType(registry);
}

// The two kinds are checked separately, so an engine that reads textures but not sounds gets just
// the sound loaders.
void InstallLocalize() {
    using Engine::Resources;
    // An empty kind name means that no loader is registered for the type. This test also makes a
    // repeated call harmless, since the first call fills the kind in.
    if (Resources::KindOf<Engine::Texture2D>().empty()) {
        for (const char* ext : {".png", ".jpg", ".jpeg"}) {
            Resources::RegisterLoader<Engine::Texture2D>(
                "texture", ext, [](const Engine::ResourceData& d) { return Engine::Texture2D::Decode(BytesOf(d)); });
        }
    }
    if (Resources::KindOf<Engine::AudioClip>().empty()) {
        for (const char* ext : {".wav", ".ogg"}) {
            Resources::RegisterLoader<Engine::AudioClip>(
                "audio", ext, [](const Engine::ResourceData& d) -> std::shared_ptr<Engine::AudioClip> {
                    // The path is passed along with the bytes, whereas the texture decoder gets
                    // the bytes alone.
                    return Engine::AudioClip::FromMemory(BytesOf(d), d.path);
                });
        }
    }
}

}  // namespace Tovix::Module::Localize
