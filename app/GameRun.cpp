#include "app/GameRun.h"

#include <fstream>

#include "app/Modules.h"
#include "app/ScriptWaits.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/headless/HeadlessInput.h"

namespace App::Testing {

using Tovix::Module::Server::Testing::Standin;
using Tovix::Module::Server::Testing::TempPath;

// A script that cannot be opened gives an empty list.
std::vector<std::string> GameRunTest::FirstRunInput() {
    std::ifstream in(std::string(HOSPITAL_ASSETS_DIR) + "/road/first_run.input");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool GameRunTest::Start(const std::string& scene, bool withService, const std::vector<std::string>& input,
                        const std::string& language) {
    CoreSettings core;
    AssetSettings assets;
    assets.settingsPath = TempPath("settings") + ".db";
    DeviceSettings device;
    device.language = language;
    ServiceSettings services;
    services.deviceStore = TempPath("packs");
    if (withService) {
        service = std::make_unique<Standin>();
        if (!service->Started()) return false;
        services.service = service->Base();
    }
    RegisterAllTypes();
    InstallModules(core, assets, device, services);

    const std::string script = TempPath("input") + ".input";
    std::ofstream out(script);
    for (const std::string& line : input) out << line << '\n';
    // Closed before the load, so that lines still in the stream's buffer are in the file when it
    // is read.
    out.close();
    Engine::Headless::HeadlessInput::Install();
    // Comes before the script is loaded, the same order as in LoadInputScript.
    InstallScriptWaits();
    if (!Engine::Headless::HeadlessInput::LoadScriptFile(script)) return false;
    return Engine::SceneManager::LoadSceneNow(scene);
}

void GameRunTest::TearDown() {
    ShutdownModules();
    EngineTest::TearDown();
    service.reset();
}

}  // namespace App::Testing
