/*
 * Picks the language bundle for the device, loads it and serves texts, images, sounds and font
 * names for it. A debug build reads the packaged bundle at once; a release build may first remove
 * the previous language's pack, then downloads, and falls back on packaged English. Both ways end
 * in _assetBundle, which the asset getters read. LoadTextDataFromBundle must run after that and
 * before GetStringByKey, while GetDefaultStringByKey works with no bundle at all. The last bundle
 * name is kept in PlayerPrefs so that a language change can be noticed on a later start.
 */
#include "modules/localize/LocalizeResourceManager.h"

#include <filesystem>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/DataAsset.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/storage/PlayerPrefs.h"
#include "modules/localize/AssetBundleDownloader.h"
#include "modules/localize/DefaultText.h"
#include "modules/localize/XmlManager.h"

namespace Tovix::Module::Localize {

using Engine::Debug;
using Engine::Device;
using Engine::ESystemLanguage;

namespace {

// Our display fonts have Korean and Latin glyphs; these stand in for them elsewhere. Fonts are
// names the UI maps to font files, so "loading" one is taking its name.
constexpr const char* NOTO_SANS = "NotoSans";
// Both names contain NOTO_SANS; SetTextFont relies on this to recognise a font it has already
// replaced.
constexpr const char* NOTO_SANS_BOLD = "NotoSans-Bold";
constexpr const char* NOTO_SANS_REGULAR = "NotoSans-Regular";

}  // namespace

std::string ReplaceLineBreaks(std::string text) {
    // Two characters become one, so the search goes on right behind the new line break: in a,
    // backslash, n, b the match is at 1, the text shrinks from 4 to 3 characters and the next
    // search starts at 2.
    for (size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1))
        text.replace(at, 2, "\n");
    return text;
}

void LocalizeResourceManager::Awake() {
    // The manager holds the loaded bundle and runs the download, so it has to survive a scene
    // change.
    Engine::DontDestroyOnLoad(gameObject());
    // The downloader comes with the manager; the manager finds it when it first needs it.
    if (!GetComponent<AssetBundleDownloader>()) gameObject()->AddComponent<AssetBundleDownloader>();
}

AssetBundleDownloader* LocalizeResourceManager::BundleDownloader() {
    // Looked up once and then kept; the component is added here if the object does not have one
    // yet.
    if (!_assetBundleDownloader) {
        _assetBundleDownloader = GetComponent<AssetBundleDownloader>();
        if (!_assetBundleDownloader) _assetBundleDownloader = gameObject()->AddComponent<AssetBundleDownloader>();
    }
    return _assetBundleDownloader.Get();
}

std::string LocalizeResourceManager::GetAssetBundleNameByLanguage(ESystemLanguage language) {
    switch (language) {
        case ESystemLanguage::English:
            return "english";
        case ESystemLanguage::Korean:
            return "korean";
        case ESystemLanguage::Japanese:
            return "japanese";
        case ESystemLanguage::Spanish:
            return "spanish";
        case ESystemLanguage::Indonesian:
            return "indonesian";
        case ESystemLanguage::Chinese:
        case ESystemLanguage::ChineseSimplified:
            return "chinese";
        default:
            return DEFAULT_LANGAUGE;  // Traditional Chinese readers get English too: we have no such bundle
    }
}

// In a debug build onResult runs before this call returns; a release build answers from a
// coroutine, so callers must cope with both.
void LocalizeResourceManager::LoadBundleProcess(Engine::Action<float> onProgress, ResultAction onResult) {
    const ESystemLanguage language = Device::systemLanguage();
    const std::string bundleName = GetAssetBundleNameByLanguage(language);
    Debug::Log(Engine::Format("#: Device Language : <b>{0}</b> => Download Bundle : <b>{1}</b>",
                              Device::LanguageName(language), bundleName));
    Debug::Log(Engine::Format("#: isDebugBuild : <b>{0}</b>", Device::isDebugBuild()));
    if (Device::isDebugBuild()) {
        // Developers run with whatever bundles are packaged; a missing one should show, not hide.
        _assetBundle = GetStreamingAssetBundle(bundleName);
        // No download took place, so the record is a default one and the flag alone tells whether
        // the bundle loaded.
        onResult(_assetBundle != nullptr, std::make_shared<bundleRequestError>());
        return;
    }
    LoadReleaseBundle(bundleName, std::move(onProgress), std::move(onResult));
}

// With "korean" saved and the device now in Japanese, the Korean pack is removed first if it is
// present, and "japanese" is downloaded from the removal's callback. With an unchanged language
// the download starts directly.
void LocalizeResourceManager::LoadReleaseBundle(const std::string& bundleName, Engine::Action<float> onProgress,
                                                ResultAction onResult) {
    Debug::Log("Load Assetbundle Android");
    const std::string prev = GetPrevBundleName();
    AssetBundleDownloader* downloader = BundleDownloader();
    if (bundleName != prev && downloader->IsDownloaded(prev)) {
        // The old language's pack only takes room on the device once the language changed.
        downloader->RemoveAssetBundle(
            prev, Engine::Action<bool>(this, [this, bundleName, onProgress, onResult](bool removed) {
                // A failed removal keeps the old name saved, and the download goes ahead all the
                // same.
                if (removed) SaveBundleName(bundleName);
                DownloadBundle(bundleName, onProgress, onResult);
            }));
        // The callback starts the download; going on from here would start a second one.
        return;
    }
    DownloadBundle(bundleName, std::move(onProgress), std::move(onResult));
}

// A failed download can still end in onResult(true) with a non-zero error code, because packaged
// English counts as success. Judge success by the flag, not by the record.
void LocalizeResourceManager::DownloadBundle(const std::string& bundleName, Engine::Action<float> onProgress,
                                             ResultAction onResult) {
    BundleDownloader()->LoadAssetBundle(
        bundleName, std::move(onProgress),
        AssetBundleDownloader::ResultAction(this, [this, onResult](std::shared_ptr<Engine::AssetBundle> bundle,
                                                                   std::shared_ptr<AosBundleLoadErrorInfo> errorInfo) {
            _assetBundle = std::move(bundle);
            // When English loads here its name is saved too, so the next start compares the
            // device's bundle with "english".
            if (!_assetBundle) _assetBundle = GetStreamingAssetBundle(DEFAULT_LANGAUGE);
            // The download's record goes on even when English saved the day: the splash logs it.
            onResult(_assetBundle != nullptr, std::move(errorInfo));
        }));
}

std::shared_ptr<Engine::AssetBundle> LocalizeResourceManager::GetStreamingAssetBundle(const std::string& bundleName) {
    Debug::Log("Load Assetbundle StreamingAssets");
    const std::filesystem::path file =
        std::filesystem::path(Engine::Resources::root()) / STREAMING_ASSETS_FOLDER / bundleName;
    auto bundle = Engine::AssetBundle::Load(file.string());
    // Saved only after a successful load, so a missing file leaves the earlier name in place.
    if (bundle) SaveBundleName(bundleName);
    return bundle;
}

bool LocalizeResourceManager::LoadStreamingAssetDefault() {
    // Replaces the current bundle even when loading fails, which leaves _assetBundle null.
    _assetBundle = GetStreamingAssetBundle(DEFAULT_LANGAUGE);
    return _assetBundle != nullptr;
}

std::string LocalizeResourceManager::GetPrevBundleName() const {
    // Empty until a name has been saved.
    return Engine::PlayerPrefs::GetString(ASSET_BUNDLE_KEY, "");
}

void LocalizeResourceManager::SaveBundleName(const std::string& bundleName) {
    Engine::PlayerPrefs::SetString(ASSET_BUNDLE_KEY, bundleName);
}

void LocalizeResourceManager::LoadTextDataFromBundle(const std::string& stringDataName) {
    // A call made before the bundle is there leaves _init false, so it can be repeated later.
    if (_init || !_assetBundle) return;
    // Set before the lookup: the first call with a bundle is the only attempt, even if the table
    // is not found or a later call names another one.
    _init = true;
    auto asset = _assetBundle->LoadAsset<Engine::TextAsset>(stringDataName);
    if (!asset) {
        Debug::LogError("Can not found TextAsset : " + stringDataName);
        return;
    }
    XmlManager::ReadXmlToDicString(*asset, _stringDataDict);
}

// A missing table and an unknown key both give an empty string. Line breaks are converted in the
// returned copy; the dictionary keeps the text as written.
std::string LocalizeResourceManager::GetStringByKey(const std::string& key) const {
    if (!_stringDataDict) return "";
    auto it = _stringDataDict->find(key);
    return it == _stringDataDict->end() ? std::string() : ReplaceLineBreaks(it->second);
}

// Loads and parses the asset on each call. The device language's block is tried first, then
// English, so a language without a block gets English for every key.
std::string LocalizeResourceManager::GetDefaultStringByKey(const std::string& key) const {
    auto asset = Engine::Resources::Load<Engine::DataAsset>(DEFAULT_TEXT_PATH);
    if (!asset) {
        Debug::LogError(std::string("Built-in texts '") + DEFAULT_TEXT_PATH + "' are missing.");
        return "";
    }
    auto texts = DefaultText::FromAsset(*asset);
    if (!texts) return "";
    const auto* english = texts->FindBlock(static_cast<int>(ESystemLanguage::English));
    const auto* block = texts->FindBlock(static_cast<int>(Device::systemLanguage()));
    const DefaultText::StringData* entry = block ? block->Find(key) : nullptr;
    // A block short of a key says it in English rather than not at all.
    if (!entry && english) entry = english->Find(key);
    return entry ? ReplaceLineBreaks(entry->value) : std::string();
}

std::shared_ptr<Engine::TextAsset> LocalizeResourceManager::GetTextAssetByName(const std::string& fileName) const {
    // Null until a bundle is loaded; the texture and audio getters follow the same rule.
    return _assetBundle ? _assetBundle->LoadAsset<Engine::TextAsset>(fileName) : nullptr;
}

std::shared_ptr<Engine::Texture2D> LocalizeResourceManager::GetTextureByName(const std::string& imgName) const {
    return GetTextureFromAssetBundle(imgName);
}

std::shared_ptr<Engine::Texture2D> LocalizeResourceManager::GetTextureFromAssetBundle(
    const std::string& imgName) const {
    return _assetBundle ? _assetBundle->LoadAsset<Engine::Texture2D>(imgName) : nullptr;
}

std::shared_ptr<Engine::AudioClip> LocalizeResourceManager::GetAudioClipByName(const std::string& fileName) const {
    return _assetBundle ? _assetBundle->LoadAsset<Engine::AudioClip>(fileName) : nullptr;
}

std::shared_ptr<Engine::Sprite> LocalizeResourceManager::GetSpriteByName(const std::string& imgName) const {
    auto texture = GetTextureFromAssetBundle(imgName);
    if (!texture) return nullptr;
    auto sprite = Engine::Sprite::Create(std::move(texture));
    // The sprite is built from a texture at run time, so it is given the name it was asked for by.
    if (sprite) sprite->name = imgName;
    return sprite;
}

// True where the display fonts are to be swapped. Korean and English keep them, and so does
// Traditional Chinese through the default case, which fits the English bundle it gets.
bool LocalizeResourceManager::GetTextFontChange() const {
    switch (Device::systemLanguage()) {
        case ESystemLanguage::Japanese:
        case ESystemLanguage::Spanish:
        case ESystemLanguage::Indonesian:
        case ESystemLanguage::Chinese:
        case ESystemLanguage::ChineseSimplified:
            return true;
        default:
            return false;
    }
}

// Nothing returned means "keep the font", as for a name that is already NotoSans. "mirafuBold" and
// "mirafuBlack" both become NotoSans-Bold, and any other name becomes NotoSans-Regular. The
// language is not checked here; GetTextFontChange answers that.
std::optional<std::string> LocalizeResourceManager::SetTextFont(const std::string& fontName) {
    if (fontName.find(NOTO_SANS) != std::string::npos) return std::nullopt;
    if (fontName == "mirafuBold" || fontName == "mirafuBlack") {
        if (!_fontNotoSansBold) _fontNotoSansBold = NOTO_SANS_BOLD;
        return _fontNotoSansBold;
    }
    if (!_fontNotoSansRegular) _fontNotoSansRegular = NOTO_SANS_REGULAR;
    return _fontNotoSansRegular;
}

}  // namespace Tovix::Module::Localize
