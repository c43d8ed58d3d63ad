#include "engine/audio/AudioModule.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/Mixer.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/TypeRegistry.h"

namespace Engine {

void InstallAudio() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    // The platform phase opens the frame: the mixer renders the time that has just passed
    // before any handler of this frame can start, stop or pause a source.
    FrameLoop::AddHook(EFramePhase::Platform, HookPlace::AUDIO, "audio", [] { Mixer::Pump(); });
    RegisterReset("audio", [] { Mixer::Reset(); });
}

void RegisterAudioTypes(TypeRegistry& registry) {
    registry.Register<AudioSource>("AudioSource")
        .Base<Behaviour>()
        .Field("clip", &AudioSource::_clip)
        .Field("volume", &AudioSource::_volume)
        .Field("pitch", &AudioSource::_pitch)
        .Field("loop", &AudioSource::_loop)
        .Field("mute", &AudioSource::_mute)
        .Field("playOnAwake", &AudioSource::playOnAwake);
}

}  // namespace Engine
