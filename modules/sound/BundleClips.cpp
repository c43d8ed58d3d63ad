/*
 * Finds audio clips by name, through the plugged-in lookup if there is one and through
 * LocalizeResourceManager otherwise.
 */
#include "modules/sound/BundleClips.h"

#include "engine/core/FrameLoop.h"
#include "modules/localize/LocalizeResourceManager.h"

namespace Tovix::Module::Sound {

namespace {
BundleClips::Lookup& StandIn() {
    static BundleClips::Lookup lookup;
    return lookup;
}
}  // namespace

std::shared_ptr<Engine::AudioClip> BundleClips::GetAudioClipByName(const std::string& name) {
    if (const Lookup& lookup = StandIn()) return lookup(name);
    return Localize::LocalizeResourceManager::Instance()->GetAudioClipByName(name);
}

void BundleClips::SetLookup(Lookup lookup) {
    // The static initializer registers the reset hook once, on the first SetLookup call; before
    // that the lookup is empty and needs no clearing.
    static const bool resetRegistered = [] {
        Engine::RegisterReset("sound.bundleClips", [] { StandIn() = nullptr; });
        return true;
    }();
    (void)resetRegistered;
    StandIn() = std::move(lookup);
}

}  // namespace Tovix::Module::Sound
