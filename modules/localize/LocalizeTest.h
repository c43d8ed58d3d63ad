#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/device/AssetDeliveryStandIn.h"
#include "engine/platform/device/Device.h"
#include "engine/testing/EngineTest.h"
#include "modules/localize/LocalizeResourceManager.h"
#include "modules/localize/bundleRequestError.h"

namespace Tovix::Module::Localize::Testing {

// What one LoadBundleProcess reported.
struct LoadOutcome {
    std::vector<float> progress;
    int results = 0;
    bool success = false;
    std::shared_ptr<bundleRequestError> error;
    int64_t resultFrame = -1;
};

// A fresh engine with the game's assets (or the test's own), an explicit device language, a
// settings store in a folder of the test's own and the asset-delivery stand-in serving the
// shipped bundles into a device store there too.
class LocalizeTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The assets folder of these tests' own fixtures (a bundle with pictures and a clip, one
    // without a string table, small built-in texts).
    static std::string FixtureAssets();
    // Switches the assets folder (the app's packaged bundles live under it).
    void UseAssets(const std::string& assetsDir);

    void SetLanguage(Engine::ESystemLanguage language) { Engine::Device::SetSystemLanguage(language); }
    LocalizeResourceManager* Manager() { return LocalizeResourceManager::Instance(); }
    // Starts LoadBundleProcess; the outcome fills in as frames are stepped.
    LoadOutcome& StartLoad();

    const std::filesystem::path& temp() const { return _temp; }
    Engine::AssetDeliveryStandIn* standIn = nullptr;
    Engine::GameObject* owner = nullptr;  // the callbacks' owner

private:
    std::filesystem::path _temp;
    std::unique_ptr<LoadOutcome> _outcome;
};

}  // namespace Tovix::Module::Localize::Testing
