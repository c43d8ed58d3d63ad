#include <cstdio>
#include <string>

#include "app/Backend.h"
#include "app/Modules.h"
#include "app/Options.h"
#include "app/RoadLog.h"
#include "app/SoundSheetOptions.h"
#include "engine/assets/AssetChecker.h"
#include "engine/core/SceneManager.h"

namespace {

// The logo names the splash, the splash the home screen: a run starts where the app starts.
constexpr const char* FIRST_SCENE = "0.Logo";

}  // namespace

int main(int argc, char** argv) {
    App::OptionParser parser;
    App::CoreSettings core;
    App::AssetSettings assets;
    App::DeviceSettings device;
    App::ServiceSettings service;
    App::BackendSettings backend;
    App::AddCoreOptions(parser, core);
    App::AddBackendOptions(parser, backend);
    App::AddAssetOptions(parser, assets);
    App::AddDeviceOptions(parser, device);
    App::AddServiceOptions(parser, service);
    SoundSheetSettings soundSheet;
    App::AddSoundSheetOptions(parser, soundSheet);

    std::string error;
    if (!parser.Parse(argc, argv, error)) {
        std::fprintf(stderr, "hospital: %s\n%s", error.c_str(), parser.Help("hospital").c_str());
        return 2;
    }
    if (core.help) {
        std::fputs(parser.Help("hospital").c_str(), stdout);
        return 0;
    }

    App::RegisterAllTypes();
    App::AddInputScriptCheck();
    if (!soundSheet.action.empty()) return App::RunSoundSheet(core, assets, device, service, soundSheet);
    if (assets.checkAssets) return Engine::RunAssetCheck(assets.assetsDir.empty() ? HOSPITAL_ASSETS_DIR : assets.assetsDir, stdout);

    App::GameStart start;
    start.installModules = [&] { App::InstallModules(core, assets, device, service); };
    start.loadFirstScene = [&] {
        App::InstallRoadLog();
        return Engine::SceneManager::LoadSceneNow(core.scene.empty() ? FIRST_SCENE : core.scene);
    };
    start.shutdown = [] { App::ShutdownModules(); };
    return App::RunGame(core, backend, start);
}
