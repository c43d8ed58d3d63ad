#pragma once

namespace Engine {

// Sounds as resources, kind "audio" (AudioClip): `name.wav` or `name.ogg`, else a generated clip
// when the clip manifest lists the name, else missing. Clips stay alive in the resource cache (or
// their bundle's), so sources and scene values may hold them by Ref.
void RegisterSoundResources();

}  // namespace Engine
