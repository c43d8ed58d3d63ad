#pragma once

namespace Engine {

class TypeRegistry;

// Puts the mixer into the frame loop (first thing of each frame) and its reset into the
// engine's. Calling it again changes nothing.
void InstallAudio();
// "AudioSource" with its scene-file fields: clip, volume, pitch, loop, mute, playOnAwake.
void RegisterAudioTypes(TypeRegistry& registry);

}  // namespace Engine
