#pragma once

namespace Engine {
class TypeRegistry;
}

namespace Tovix::Module::Localize {

// LocalizeResourceManager, AssetBundleDownloader, and the scene components LocalizeSetupText
// (field "key") and LocalizeSetupSprite (field "imgName").
void RegisterLocalizeTypes(Engine::TypeRegistry& registry);

// Lets language bundles hold pictures ("texture": PNG, JPEG) and clips ("audio": WAV, Ogg)
// wherever the engine does not read those kinds already. Call after the engine's modules are
// installed; calling it again changes nothing.
void InstallLocalize();

}  // namespace Tovix::Module::Localize
