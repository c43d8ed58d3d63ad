/*
 * Loads pictures as textures and sprites, and stands in a placeholder look where a picture is
 * missing. RegisterPictureResources hooks the functions here into Resources: loaders work from a
 * file that was found, fallbacks from a path alone. A sprite's settings come from a description
 * file beside the picture or from PlaceholderTable, and a fault in the description file ends the
 * search with a logged error and a null result.
 */
#include "engine/content/PictureResources.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/content/JsonValue.h"
#include "engine/content/PlaceholderTable.h"
#include "engine/core/Debug.h"

namespace Engine {

namespace {

// Added to the resource path without the picture's extension: Pictures/doctor gives
// Pictures/doctor.sprite.json.
constexpr const char* DESCRIPTION_EXTENSION = ".sprite.json";
constexpr const char* PICTURE_EXTENSIONS[] = {".png", ".jpg", ".jpeg"};

std::optional<SpriteDescription> ReadDescriptionFile(const std::string& file, const std::string& text) {
    // The last two arguments turn exceptions off, so bad JSON comes back as a discarded value, and
    // let the file contain comments.
    const nlohmann::json value = nlohmann::json::parse(text, nullptr, false, true);
    if (value.is_discarded()) {
        Debug::LogError(file + ": not valid JSON.");
        return std::nullopt;
    }
    std::vector<std::string> errors;
    auto d = SpriteDescription::Read(value, file, errors);
    for (const std::string& e : errors) Debug::LogError(e);
    return d;
}

std::shared_ptr<Texture2D> DecodePicture(const ResourceData& d) {
    // The 1 by 1 size is only a start; LoadImage gives the texture the picture's own size.
    auto texture = Texture2D::Create(1, 1);
    texture->name = d.file;  // names the file in the decoder's error
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(d.bytes.data());
    if (!texture->LoadImage(std::span<const std::uint8_t>(bytes, d.bytes.size()))) return nullptr;
    // Once decoding has worked, the file name gives way to the short name: Pictures/doctor becomes
    // doctor.
    texture->name = LastPathPart(d.path);
    return texture;
}

// The file beside the picture, else the table's entry, else the defaults; nullopt when the file
// beside it is faulty, so that a slip in it shows as a missing picture rather than a wrong one.
std::optional<SpriteDescription> DescriptionFor(const ResourceData& d) {
    if (d.fromAssetsFolder()) {
        const std::string file = d.path + DESCRIPTION_EXTENSION;
        if (auto text = Resources::ReadAssetFile(file)) return ReadDescriptionFile(file, *text);
    }
    if (const SpriteDescription* entry = PlaceholderTable::Find(d.path)) return *entry;
    return SpriteDescription{};
}

std::shared_ptr<Sprite> PictureSprite(const ResourceData& d) {
    // Comes before decoding, so a faulty description costs no decoding and logs only its own
    // fault.
    std::optional<SpriteDescription> description = DescriptionFor(d);
    if (!description) return nullptr;
    std::shared_ptr<Texture2D> texture = DecodePicture(d);
    if (!texture) return nullptr;
    std::shared_ptr<Sprite> sprite = description->MakeSprite(std::move(texture));
    if (sprite) sprite->name = LastPathPart(d.path);
    return sprite;
}

}  // namespace

// Has no defaults to fall back on, unlike DescriptionFor, so the texture fallback can tell an
// unknown path from a described one.
std::optional<SpriteDescription> FindSpriteDescription(const std::string& path) {
    const std::string file = path + DESCRIPTION_EXTENSION;
    if (auto text = Resources::ReadAssetFile(file)) return ReadDescriptionFile(file, *text);
    if (const SpriteDescription* entry = PlaceholderTable::Find(path)) return *entry;
    return std::nullopt;
}

void RegisterPictureResources() {
    for (const char* ext : PICTURE_EXTENSIONS) {
        Resources::RegisterLoader<Texture2D>("texture", ext, DecodePicture);
        Resources::RegisterLoader<Sprite>("sprite", ext, PictureSprite);
    }
    // A description alone, where the picture would be, gives its placeholder look; one without a
    // look describes a picture that is missing.
    Resources::RegisterLoader<Sprite>("sprite", DESCRIPTION_EXTENSION, [](const ResourceData& d) {
        auto description = ReadDescriptionFile(d.file, d.bytes);
        return description ? description->MakePlaceholderSprite(LastPathPart(d.path)) : nullptr;
    });
    // Looks in the table only, since the loader above already takes a description file that stands
    // alone.
    Resources::RegisterFallback<Sprite>("placeholders", [](const std::string& path) -> std::shared_ptr<Sprite> {
        const SpriteDescription* entry = PlaceholderTable::Find(path);
        return entry ? entry->MakePlaceholderSprite(LastPathPart(path)) : nullptr;
    });
    // No texture loader is registered for description files, so this fallback has to look for the
    // file as well as the table entry.
    Resources::RegisterFallback<Texture2D>("placeholders", [](const std::string& path) -> std::shared_ptr<Texture2D> {
        auto description = FindSpriteDescription(path);
        return description ? description->PaintPlaceholder(LastPathPart(path)) : nullptr;
    });
}

}  // namespace Engine
