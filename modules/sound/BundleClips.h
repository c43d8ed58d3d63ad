#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace Tovix::Module::Sound {

// Where the localized rows of a sound table find their clips: the language bundle's audio clip of
// that asset name, or none when no bundle is loaded or it has no such asset.
class BundleClips {
public:
    using Lookup = std::function<std::shared_ptr<Engine::AudioClip>(const std::string& name)>;

    // Asks the localization module's bundle, unless a stand-in is plugged in.
    static std::shared_ptr<Engine::AudioClip> GetAudioClipByName(const std::string& name);

    // A stand-in bundle (tests); an empty lookup gives the localization module back. Cleared by
    // the engine reset.
    static void SetLookup(Lookup lookup);
};

}  // namespace Tovix::Module::Sound
