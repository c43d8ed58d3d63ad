#include "modules/localize/LocalizeTest.h"

#include <stdlib.h>

#include "engine/assets/Assets.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/RenderModule.h"
#include "engine/storage/Storage.h"
#include "engine/ui/UIModule.h"
#include "modules/localize/LocalizeTypes.h"

#ifndef LOCALIZE_TESTDATA
#error "LOCALIZE_TESTDATA must name the localize tests' fixture folder"
#endif

namespace Tovix::Module::Localize::Testing {

namespace fs = std::filesystem;

void LocalizeTest::SetUp() {
    EngineTest::SetUp();
    std::string pattern = (fs::temp_directory_path() / "localize-test-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs the writable buffer, and pattern
    // holds the real folder name only afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    _temp = pattern;

    Engine::Device::Reset();
    Engine::Device::SetSystemLanguage(Engine::ESystemLanguage::English);
    Engine::Device::SetDebugBuild(false);
    Engine::InstallRender();
    Engine::InstallUI();
    Engine::RegisterUITypes(Engine::TypeRegistry::Instance());
    RegisterLocalizeTypes(Engine::TypeRegistry::Instance());
    Engine::InstallStorage((_temp / "settings.db").string());
    UseAssets(HOSPITAL_ASSETS_DIR);
    // Comes after the render module and assets, because it adds loaders only for kinds that have
    // none yet.
    InstallLocalize();

    Engine::AssetDeliveryStandInSettings settings;
    settings.packFolder = (fs::path(HOSPITAL_ASSETS_DIR) / LocalizeResourceManager::STREAMING_ASSETS_FOLDER).string();
    settings.deviceStore = (_temp / "device").string();
    settings.defaultScript.downloadFrames = 4;
    standIn = Engine::AssetDeliveryStandIn::Install(settings);
    owner = Engine::GameObject::Create("test");
}

void LocalizeTest::TearDown() {
    // The engine goes down before its folder is deleted, since the settings database lies inside.
    // The error_code overload keeps a failed delete from throwing.
    EngineTest::TearDown();
    std::error_code ec;
    fs::remove_all(_temp, ec);
}

std::string LocalizeTest::FixtureAssets() { return (fs::path(LOCALIZE_TESTDATA) / "assets").string(); }

void LocalizeTest::UseAssets(const std::string& assetsDir) { Engine::InstallAssets(assetsDir); }

// Each call replaces the previous outcome, so a reference from an earlier call is no longer valid.
LoadOutcome& LocalizeTest::StartLoad() {
    _outcome = std::make_unique<LoadOutcome>();
    LoadOutcome* out = _outcome.get();
    Manager()->LoadBundleProcess(
        Engine::Action<float>(owner, [out](float p) { out->progress.push_back(p); }),
        LocalizeResourceManager::ResultAction(owner, [out](bool success, std::shared_ptr<bundleRequestError> error) {
            // Counts calls instead of setting a flag, so a test can tell one result from a
            // repeated one.
            ++out->results;
            out->success = success;
            out->error = std::move(error);
            out->resultFrame = Engine::Headless::HeadlessPlatform::steps();
        }));
    return *out;
}

}  // namespace Tovix::Module::Localize::Testing
