#include "app/Modules.h"

#include "engine/audio/AudioModule.h"
#include "engine/content/Content.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/InputModule.h"
#include "engine/net/Net.h"
#include "engine/physics2d/Physics2DModule.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/UIModule.h"
#include "engine/platform/device/AndroidBridge.h"
#include "engine/platform/device/Device.h"
#include "engine/assets/Assets.h"
#include "engine/skeleton/SkeletonSystem.h"
#include "engine/storage/Storage.h"
#include "engine/tween/Tweens.h"

#ifndef HOSPITAL_ASSETS_DIR
#error "HOSPITAL_ASSETS_DIR must name the assets folder"
#endif

namespace App {

void RegisterAllTypes() {
    auto& registry = Engine::TypeRegistry::Instance();
    // Core, render, physics, path, audio, skeleton and UI types, with the codecs and loaders
    // that scene files and the asset checker need.
    Engine::RegisterContentTypes(registry);
    Engine::InstallContent();
}

void InstallModules(const CoreSettings&, const AssetSettings& assets, const DeviceSettings& device) {
    using Engine::Device;
    Device::SetSystemLanguage(device.language.empty() ? Device::LanguageFromEnvironment()
                                                      : Device::ParseLanguage(device.language));
    Device::SetDebugBuild(device.debugBuild);
    if (!device.package.empty()) Device::SetIdentifier(device.package);

    Engine::InstallInput();
    Engine::InstallUI();  // its pointer events follow the input sampling
    Engine::InstallAudio();
    Engine::InstallTweens();
    Engine::InstallSkeletons();
    Engine::InstallPhysics2D();
    Engine::InstallRender();  // after the UI, so the draw list sees this frame's layout
    Engine::InstallNet();
    Engine::Android::InstallAndroidBridge();
    Engine::InstallStorage(assets.settingsPath.empty() ? Engine::DefaultSettingsPath() : assets.settingsPath);
    Engine::InstallAssets(assets.assetsDir.empty() ? HOSPITAL_ASSETS_DIR : assets.assetsDir);
    Engine::InstallContent();
}

void ShutdownModules() { Engine::ShutdownStorage(); }

}  // namespace App
