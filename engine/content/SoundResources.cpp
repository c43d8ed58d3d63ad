/*
 * Connects AudioClip to the resource system with one loader shared by both file extensions and one
 * fallback that asks the clip manifest by name.
 */
#include "engine/content/SoundResources.h"

#include <cstdint>
#include <memory>
#include <span>

#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/content/ClipManifest.h"

namespace Engine {

void RegisterSoundResources() {
    for (const char* ext : {".wav", ".ogg"}) {
        Resources::RegisterLoader<AudioClip>("audio", ext, [](const ResourceData& d) -> std::shared_ptr<AudioClip> {
            // The span only views the bytes held by `d`; nothing is copied here.
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(d.bytes.data());
            std::unique_ptr<AudioClip> clip =
                AudioClip::FromMemory(std::span<const std::uint8_t>(bytes, d.bytes.size()), LastPathPart(d.path));
            // A null result turns into an empty shared_ptr, so a failed load is passed on as null.
            return std::shared_ptr<AudioClip>(std::move(clip));
        });
    }
    Resources::RegisterFallback<AudioClip>("clips.json", [](const std::string& name) -> std::shared_ptr<AudioClip> {
        return std::shared_ptr<AudioClip>(ClipManifest::MakeListedClip(name));
    });
}

}  // namespace Engine
