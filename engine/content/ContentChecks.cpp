/*
 * Tells the asset checker how to recognise and read each kind of content file. A kind pairs a
 * function that claims a file, by its path or its parsed JSON, with one that reads the file and
 * returns its faults. Most kinds run the real loader inside ErrorsLoggedBy and hand back what it
 * logged; skeleton data takes the error from its load result instead. LoadedAs builds the kinds
 * that load as a resource type, and Table those that are one fixed file.
 */
#include "engine/content/ContentChecks.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetChecker.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/content/ClipManifest.h"
#include "engine/content/Font.h"
#include "engine/content/PictureResources.h"
#include "engine/content/PlaceholderTable.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/skeleton/SkeletonJson.h"

namespace Engine {

namespace {

using Faults = std::vector<std::string>;

using Extensions = std::vector<std::string>;

// The extension of `relative` among `extensions`, or empty.
std::string ExtensionOf(const std::string& relative, const Extensions& extensions) {
    // A path that is nothing but the extension, such as ".png", does not match, so the path left
    // after cutting it off is not empty. The comparison is case-sensitive.
    for (const std::string& e : extensions)
        if (relative.size() > e.size() && relative.ends_with(e)) return e;
    return {};
}

// Files of those extensions, loaded as resources of type T by their path without the extension.
template <class T>
AssetFileKind LoadedAs(std::string name, std::string plural, Extensions extensions) {
    // Both functions hold their own copy of the list, because they outlive this call.
    return {std::move(name), std::move(plural),
            [extensions](const std::string& relative, const nlohmann::json*) {
                return !ExtensionOf(relative, extensions).empty();
            },
            [extensions](const std::string& relative, const std::string&) {
                // Resources are asked for without the extension:
                // "Materials/broken_look.material.json" loses its last 14 characters and is loaded
                // as "Materials/broken_look".
                const std::string path = relative.substr(0, relative.size() - ExtensionOf(relative, extensions).size());
                bool loaded = false;
                Faults faults = ErrorsLoggedBy([&] { loaded = Resources::Load<T>(path) != nullptr; });
                // A loader can return null without logging anything; this line keeps such a file
                // from passing. When errors were logged, they already explain the failure.
                if (!loaded && faults.empty()) faults.push_back(relative + ": can't be loaded");
                return faults;
            }};
}

// A table at the top of the folder, read by `read` (which logs its faults).
AssetFileKind Table(std::string name, std::string file, std::function<void()> read) {
    // Built before the return statement, which moves the name away.
    std::string plural = name + "s";
    return {std::move(name), std::move(plural),
            [file](const std::string& relative, const nlohmann::json*) { return relative == file; },
            [read](const std::string&, const std::string&) { return ErrorsLoggedBy(read); }};
}

}  // namespace

void RegisterContentChecks() {
    // Skeleton data has no extension of its own: an export is known by its "skeleton" and "bones".
    AddAssetFileKind({"skeleton", "skeletons",
                      [](const std::string& relative, const nlohmann::json* doc) {
                          // The pointer is tested before use, so a null document is simply no
                          // match.
                          return relative.ends_with(".json") && doc && doc->is_object() && doc->contains("skeleton") &&
                                 doc->contains("bones");
                      },
                      [](const std::string& relative, const std::string& text) {
                          SkeletonLoadResult result = SkeletonJson::ReadText(text, relative);
                          // The load result carries one error text, so a skeleton file reports at
                          // most one fault.
                          return result ? Faults{} : Faults{result.error};
                      }});
    AddAssetFileKind({"picture description", "picture descriptions",
                      [](const std::string& relative, const nlohmann::json*) {
                          // 12 is the length of ".sprite.json", cut off again below to get the
                          // picture's path: "Pictures/broken_size.sprite.json" becomes
                          // "Pictures/broken_size".
                          return relative.size() > 12 && relative.ends_with(".sprite.json");
                      },
                      [](const std::string& relative, const std::string&) {
                          return ErrorsLoggedBy(
                              [&] { FindSpriteDescription(relative.substr(0, relative.size() - 12)); });
                      }});
    AddAssetFileKind(LoadedAs<Texture2D>("picture", "pictures", {".png", ".jpg", ".jpeg"}));
    AddAssetFileKind(LoadedAs<AudioClip>("sound", "sounds", {".wav", ".ogg"}));
    AddAssetFileKind(LoadedAs<Material>("material", "materials", {".material.json"}));
    AddAssetFileKind(LoadedAs<Mesh>("mesh", "meshes", {".mesh.json"}));
    AddAssetFileKind(LoadedAs<RenderTexture>("camera target", "camera targets", {".rendertexture.json"}));
    AddAssetFileKind(Table("clip manifest", ClipManifest::FILE_NAME, [] {
        // Forgetting comes first so that the next line really reads the file. A manifest read
        // earlier would be reused and log nothing, and its faults would be missed.
        ClipManifest::Reset();
        ClipManifest::Current();
    }));
    AddAssetFileKind(Table("placeholder table", PlaceholderTable::FILE_NAME, [] {
        PlaceholderTable::Reset();
        // Called only because a lookup makes the table load; the answer is dropped.
        PlaceholderTable::Find("");
    }));
    AddAssetFileKind(Table("font table", "fonts.json", [] {
        ForgetFontNames();
        // As with the placeholders, the request is made so that the font table gets read, and its
        // result is not used.
        Resources::MakeFallback(typeid(Font), "");
    }));
}

}  // namespace Engine
