#include "app/Modules.h"

#include "devtools/DevtoolsTypes.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioModule.h"
#include "engine/content/Content.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/InputModule.h"
#include "engine/net/Net.h"
#include "engine/physics2d/Physics2DModule.h"
#include "engine/platform/device/AndroidBridge.h"
#include "engine/platform/device/AssetDeliveryStandIn.h"
#include "engine/platform/device/Device.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Texture2D.h"
#include "engine/skeleton/SkeletonSystem.h"
#include "engine/storage/Storage.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UIModule.h"
#include "hub/intro/IntroTypes.h"
#include "hub/side_games/SideGamesTypes.h"
#include "hub/lobby/LobbyTypes.h"
#include "hub/sticker_book/StickerBookTypes.h"
#include "modules/core/ButtonTypes.h"
#include "modules/hands_guide/HandsGuideTypes.h"
#include "modules/input/InputTypes.h"
#include "modules/localize/LocalizeTypes.h"
#include "modules/native/NativeTypes.h"
#include "modules/native/desktop/DesktopPlugin.h"
#include "modules/resolution/ResolutionTypes.h"
#include "modules/screen_effect/ScreenEffectTypes.h"
#include "modules/sound/SoundTypes.h"
#include "shell/more_app/MoreAppTypes.h"
#include "shell/popup/PopupTypes.h"
#include "shell/scenes/HomeSceneTypes.h"
#include "shell/scenes/StartScenesTypes.h"
#include "shell/server/ServerManager.h"
#include "shell/server/ServerTypes.h"
#include "shell/utilities/CheckInternetConnect.h"
#include "shell/utilities/UtilitiesTypes.h"
#include "stage/common/CommonTypes.h"
#include "stage/framework/FrameworkTypes.h"
#include "stage/framework/StageManagerTypes.h"
#include "stage/opening/OpeningTypes.h"
#include "stage/scratch/ScratchTypes.h"
#include "stage/tools/ToolsTypes.h"
#include "treatments/cold/ColdGaugesTypes.h"
#include "treatments/cold/ColdTypes.h"
#include "devtools/DevtoolsTypes.h"
#include "treatments/stomachache/StomachacheTypes.h"
#include "treatments/virus/VirusTypes.h"

#ifndef HOSPITAL_ASSETS_DIR
#error "HOSPITAL_ASSETS_DIR must name the assets folder"
#endif

namespace App {

void RegisterAllTypes() {
    // All calls below share this one registry, so a new module with component types needs its own
    // call in this list.
    auto& registry = Engine::TypeRegistry::Instance();
    // Core, render, physics, path, audio, skeleton and UI types, with the codecs and loaders
    // that scene files and the asset checker need.
    Engine::RegisterContentTypes(registry);
    // Registering types also installs content, so a caller that only checks assets need not go
    // through InstallModules for it. InstallModules makes the same call, so it has to bear
    // repetition in one process.
    Engine::InstallContent();
    namespace Module = Tovix::Module;
    Module::Core::RegisterButtonTypes(registry);
    Module::Input::RegisterInputTypes(registry);
    Module::HandsGuide::Scripts::RegisterHandsGuideTypes(registry);
    Module::Resolution::RegisterResolutionTypes(registry);
    Module::Sound::RegisterSoundTypes(registry);
    Module::ScreenEffect::RegisterScreenEffectTypes(registry);
    Module::Native::RegisterNativeTypes(registry);
    Module::Localize::RegisterLocalizeTypes(registry);
    Module::Server::RegisterServerTypes(registry);
    Module::Popup::RegisterPopupTypes(registry);
    RegisterUtilitiesTypes(registry);
    MoreApp::RegisterMoreAppTypes(registry);
    Module::CommonScene::RegisterStartScenesTypes(registry);
    Module::CommonScene::RegisterHomeSceneTypes(registry);
    RegisterStageFrameworkTypes(registry);
    RegisterStageCommonTypes(registry);
    RegisterStageManagerTypes(registry);
    RegisterColdGaugesTypes(registry);
    RegisterStageToolsTypes(registry);
    RegisterStageScratchTypes(registry);
    RegisterIntroTypes(registry);
    RegisterSideGamesTypes(registry);
    RegisterDevtoolsTypes(registry);
    Module::StickerBook::Scripts::RegisterStickerBookTypes(registry);
    RegisterStageOpeningTypes(registry);
    RegisterLobbyTypes(registry);
    RegisterColdTypes(registry);
    RegisterStomachacheTypes(registry);
    RegisterVirusTypes(registry);
}

void InstallModules(const CoreSettings&, const AssetSettings& assets, const DeviceSettings& device,
                    const ServiceSettings& service) {
    using Engine::Device;
    // An explicit language wins; only an empty one falls back to the environment's locale.
    Device::SetSystemLanguage(device.language.empty() ? Device::LanguageFromEnvironment()
                                                      : Device::ParseLanguage(device.language));
    Device::SetDebugBuild(device.debugBuild);
    // Without a package name the identifier is not set here, so whatever Device already holds
    // stays.
    if (!device.package.empty()) Device::SetIdentifier(device.package);

    Engine::InstallInput();
    Engine::InstallUI();
    Engine::InstallAudio();
    Engine::InstallTweens();
    Engine::InstallSkeletons();
    Engine::InstallPhysics2D();
    Engine::InstallRender();
    Engine::InstallNet();
    Engine::Android::InstallAndroidBridge();
    // An empty path selects the engine's default settings file.
    Engine::InstallStorage(assets.settingsPath.empty() ? Engine::DefaultSettingsPath() : assets.settingsPath);
    const std::string assetsDir = assets.assetsDir.empty() ? HOSPITAL_ASSETS_DIR : assets.assetsDir;
    Engine::InstallAssets(assetsDir);
    Engine::InstallContent();
    // Net gets its picture decoding from the render side through this hook. A failed decode
    // returns the empty texture and sets the error text with it.
    Engine::Net::SetPictureDecoder([](std::span<const uint8_t> bytes, std::string& error) {
        auto texture = Engine::Texture2D::Decode(bytes);
        if (!texture) error = "not a picture";
        return texture;
    });

    // What lies outside the game, played by stand-ins of ours.
    Tovix::Module::Native::Desktop::DesktopPluginSettings plugin;
    plugin.versionCode = HOSPITAL_VERSION_CODE;
    // An empty address leaves the plug-in settings' own default in place instead of overwriting it
    // with nothing.
    if (!device.storePage.empty()) plugin.storePageAddress = device.storePage;
    plugin.localPushLog = service.localPushLog;
    Tovix::Module::Native::Desktop::DesktopPlugin::Install(plugin);
    Engine::AssetDeliveryStandInSettings packs;
    // Packs belong inside the chosen assets folder: with --assets=demo this is demo/bundles.
    packs.packFolder = assetsDir + "/bundles";
    packs.deviceStore =
        service.deviceStore.empty() ? Engine::AssetDeliveryStandIn::DefaultDeviceStore() : service.deviceStore;
    Engine::AssetDeliveryStandIn::Install(packs);
    Tovix::Module::Localize::InstallLocalize();
    // One address fills both fields, so a single service setting covers them.
    Tovix::Module::Server::ServerManager::Configure({service.service, service.service});
    CheckInternetConnect::Configure({service.probe, 10});
    Tovix::Module::CommonScene::InstallStartScenes();
}

// Pairs with the InstallStorage call in InstallModules; the other modules get no shutdown call
// here.
void ShutdownModules() { Engine::ShutdownStorage(); }

}  // namespace App
