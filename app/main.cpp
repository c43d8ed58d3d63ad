/*
 * Turns the command line into one of five outcomes: a usage error, the help text, a sound sheet
 * action, an asset check or a run of the game. Each option group fills its own settings struct,
 * which the later steps read. A run hands RunGame three callbacks, so RunGame decides when the
 * modules are installed, the first scene is loaded and the modules are shut down.
 */
#include <cstdio>
#include <string>

#include "app/Backend.h"
#include "app/Modules.h"
#include "app/Options.h"
#include "app/RoadLog.h"
#include "app/SoundSheetOptions.h"
#include "engine/assets/AssetChecker.h"
#include "engine/core/LogOutput.h"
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
    App::LogSettings log;
    App::AddCoreOptions(parser, core);
    App::AddBackendOptions(parser, backend);
    App::AddAssetOptions(parser, assets);
    App::AddDeviceOptions(parser, device);
    App::AddServiceOptions(parser, service);
    SoundSheetSettings soundSheet;
    App::AddSoundSheetOptions(parser, soundSheet);
    App::AddLogOptions(parser, log);

    std::string error;
    // A bad command line exits with 2 and complains on stderr, while help that was asked for goes
    // to stdout and exits with 0.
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
    // An empty action means no sound sheet was asked for. When both tools are requested this one
    // wins, and both return before the log output is installed.
    if (!soundSheet.action.empty()) return App::RunSoundSheet(core, assets, device, service, soundSheet);
    if (assets.checkAssets) return Engine::RunAssetCheck(assets.assetsDir.empty() ? HOSPITAL_ASSETS_DIR : assets.assetsDir, stdout);

    Engine::LogOutputSettings output;
    output.verbose = log.verbose || device.debugBuild;
    output.filePath = App::DefaultLogPath();
    Engine::LogOutput::Install(output);

    App::GameStart start;
    start.installModules = [&] { App::InstallModules(core, assets, device, service); };
    start.loadFirstScene = [&](bool window) {
        // Installed before the first load, so that the opening scene's own line is noted too.
        App::InstallRoadLog(!window);
        return Engine::SceneManager::LoadSceneNow(core.scene.empty() ? FIRST_SCENE : core.scene);
    };
    start.shutdown = [] { App::ShutdownModules(); };
    const int status = App::RunGame(core, backend, start);
    Engine::LogOutput::Close();
    return status;
}
