#include <cstdio>
#include <string>

#include "app/Modules.h"
#include "app/Options.h"
#include "engine/assets/AssetChecker.h"
#include "engine/core/Action.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/headless/HeadlessInput.h"
#include "engine/platform/headless/HeadlessPlatform.h"

namespace {

// Until the game's own scenes exist, a run starts in this empty scene.
constexpr const char* FIRST_SCENE = "Empty";
// A headless run without --seconds stops after this much virtual time.
constexpr double DEFAULT_HEADLESS_SECONDS = 60;

void RegisterBuiltInScenes() {
    Engine::SceneManager::RegisterScene("Empty", [] { Engine::GameObject::Create("Main Camera"); });
}

}  // namespace

int main(int argc, char** argv) {
    App::OptionParser parser;
    App::CoreSettings core;
    App::AssetSettings assets;
    App::DeviceSettings device;
    App::AddCoreOptions(parser, core);
    App::AddAssetOptions(parser, assets);
    App::AddDeviceOptions(parser, device);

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
    if (assets.checkAssets) return Engine::RunAssetCheck(assets.assetsDir.empty() ? HOSPITAL_ASSETS_DIR : assets.assetsDir, stdout);

    // No window backend yet: every run is headless.
    Engine::Headless::HeadlessPlatform::Install(core.width, core.height);
    App::InstallModules(core, assets, device);
    Engine::Headless::HeadlessInput::Install();
    if (!core.inputScript.empty() && !Engine::Headless::HeadlessInput::LoadScriptFile(core.inputScript, &error)) {
        std::fprintf(stderr, "hospital: %s: %s\n", core.inputScript.c_str(), error.c_str());
        return 2;
    }

    RegisterBuiltInScenes();
    Engine::SceneManager::sceneLoaded().AddListener(Engine::Action<std::string>::Unowned([](const std::string& name) {
        std::printf("scene loaded: %s\n", name.c_str());
        std::fflush(stdout);
    }));
    const std::string first = core.scene.empty() ? FIRST_SCENE : core.scene;
    if (!Engine::SceneManager::LoadSceneNow(first)) return 1;

    const double seconds = core.seconds >= 0 ? core.seconds : DEFAULT_HEADLESS_SECONDS;
    Engine::Headless::HeadlessPlatform::StepSeconds(seconds);
    App::ShutdownModules();
    std::printf("ran %.2f virtual seconds (%lld frames)%s\n", seconds,
                static_cast<long long>(Engine::Headless::HeadlessPlatform::steps()),
                Engine::Application::isQuitRequested() ? ", the game quit" : "");
    return 0;
}
