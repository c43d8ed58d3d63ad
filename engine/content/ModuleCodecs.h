#pragma once

namespace Engine {

// The value codecs for the field types of each engine module's components, so scene and prefab
// files can set every field and Instantiate can copy it. Each may be called again harmlessly.
// (The UI module registers its own: RegisterUISceneFiles.)
void RegisterRenderCodecs();
void RegisterParticleCodecs();
void RegisterPhysics2DCodecs();
void RegisterAudioCodecs();
void RegisterSkeletonCodecs();

}  // namespace Engine
