#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Action.h"
#include "engine/core/Ref.h"
#include "engine/platform/device/Device.h"
#include "modules/core/Singleton.h"
#include "modules/localize/bundleRequestError.h"

namespace Engine {
class AssetBundle;
class AudioClip;
class Sprite;
class Texture2D;
struct TextAsset;
}  // namespace Engine

namespace Tovix::Module::Localize {

class AssetBundleDownloader;

// The language bundle of the device language and everything read from it: the string table,
// pictures with lettering, narration clips, and the fonts that replace our display fonts where
// they lack the glyphs. Also the few built-in texts for the time before the bundle is there.
class LocalizeResourceManager : public Core::PersistentSingleton<LocalizeResourceManager> {
public:
    using ResultAction = Engine::Action<bool, std::shared_ptr<bundleRequestError>>;

    static constexpr const char* ASSET_BUNDLE_KEY = "asset_bundle_key";
    static constexpr const char* DEFAULT_LANGAUGE = "english";
    // The app's packaged data folder, under the assets folder: one bundle per language.
    static constexpr const char* STREAMING_ASSETS_FOLDER = "bundles";
    static constexpr const char* DEFAULT_TEXT_PATH = "default_localize_text";

    // Only marks the object to survive scene loads; Instance() alone registers the manager.
    void Awake() override;

    // ---- the bundle ----

    // The downloader on this object, found on first use.
    AssetBundleDownloader* BundleDownloader();
    // Gets the bundle of the device language: from the packaged folder in debug builds, else from
    // the store with the packaged English bundle as the fallback. onResult runs once, unless the
    // player refuses the download over mobile data (the app quits).
    void LoadBundleProcess(Engine::Action<float> onProgress, ResultAction onResult);
    static std::string GetAssetBundleNameByLanguage(Engine::ESystemLanguage language);
    // Loads the packaged bundle of that name; on success it becomes the stored bundle name.
    std::shared_ptr<Engine::AssetBundle> GetStreamingAssetBundle(const std::string& bundleName);
    bool LoadStreamingAssetDefault();
    bool HasAssetBundle() const { return _assetBundle != nullptr; }
    std::string GetPrevBundleName() const;
    void SaveBundleName(const std::string& bundleName);

    // ---- texts, pictures, clips, fonts ----

    // Reads the bundle's string table of that name, once per process and only with a bundle.
    void LoadTextDataFromBundle(const std::string& stringDataName);
    // The entry with "\n" turned into line breaks; empty when the key or the table is absent.
    std::string GetStringByKey(const std::string& key) const;
    // The string table was read (the splash reads it once the language bundle is there).
    bool HasStringTable() const { return _stringDataDict.has_value(); }
    // The built-in text for the device language, or the English one when that language has none.
    std::string GetDefaultStringByKey(const std::string& key) const;

    std::shared_ptr<Engine::TextAsset> GetTextAssetByName(const std::string& fileName) const;
    std::shared_ptr<Engine::Texture2D> GetTextureByName(const std::string& imgName) const;
    std::shared_ptr<Engine::Texture2D> GetTextureFromAssetBundle(const std::string& imgName) const;
    std::shared_ptr<Engine::AudioClip> GetAudioClipByName(const std::string& fileName) const;
    // A new sprite over the whole texture, pivot at its centre; null without the texture.
    std::shared_ptr<Engine::Sprite> GetSpriteByName(const std::string& imgName) const;

    // True where our display fonts lack the language's glyphs.
    bool GetTextFontChange() const;
    // The font to draw with instead of fontName, or none to keep it.
    std::optional<std::string> SetTextFont(const std::string& fontName);

    const std::shared_ptr<Engine::AssetBundle>& assetBundle() const { return _assetBundle; }

private:
    void LoadReleaseBundle(const std::string& bundleName, Engine::Action<float> onProgress, ResultAction onResult);
    void DownloadBundle(const std::string& bundleName, Engine::Action<float> onProgress, ResultAction onResult);

    Engine::Ref<AssetBundleDownloader> _assetBundleDownloader;
    std::shared_ptr<Engine::AssetBundle> _assetBundle;

    std::optional<std::map<std::string, std::string>> _stringDataDict;
    bool _init = false;
    std::optional<std::string> _fontNotoSansBold;
    std::optional<std::string> _fontNotoSansRegular;
};

// Backslash-n pairs, as the text tables write line breaks, to real line breaks.
std::string ReplaceLineBreaks(std::string text);

}  // namespace Tovix::Module::Localize
