#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Action.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "modules/localize/AosBundleLoadErrorInfo.h"

namespace Engine {
class AssetBundle;
class AssetBundlePackRequest;
class AssetPackRemoval;
}  // namespace Engine

namespace Tovix::Module::Localize {

// Fetches language bundles as asset packs from the app store. Sits on the localize manager's
// object and runs its routines there, so they live as long as the manager does.
class AssetBundleDownloader : public Engine::Behaviour {
public:
    using ResultAction = Engine::Action<std::shared_ptr<Engine::AssetBundle>, std::shared_ptr<AosBundleLoadErrorInfo>>;

    // Fetches the pack, reporting progress every frame; asks before a download uses mobile data
    // and quits the app when the user says no. onResult gets the bundle (null on failure) and
    // the store's error record (code 0 on success).
    Engine::Routine CLoadAssetBundleAOS(std::string assetBundleName, Engine::Action<float> onProgress,
                                        ResultAction onResult);
    void LoadAssetBundle(std::string bundleName, Engine::Action<float> onProgress, ResultAction onResult);

    bool IsDownloaded(const std::string& assetBundleName) const;
    // onResult(true) when the store removed the pack without error, else onResult(false).
    void RemoveAssetBundle(const std::string& assetBundleName, Engine::Action<bool> onResult);
    // onResult(bytes), or -1 when the store could not tell.
    Engine::Routine CGetDownloadSize(std::string assetBundleName, Engine::Action<int64_t> onResult);

    const std::shared_ptr<Engine::AssetBundlePackRequest>& bundleRequest() const { return _bundleRequest; }

private:
    Engine::Routine CWaitForRemoval(std::shared_ptr<Engine::AssetPackRemoval> removal, Engine::Action<bool> onResult);

    std::shared_ptr<Engine::AssetBundlePackRequest> _bundleRequest;
};

}  // namespace Tovix::Module::Localize
