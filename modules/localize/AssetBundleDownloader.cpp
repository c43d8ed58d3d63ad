/*
 * Wraps the store's asset-pack requests in coroutines that wait for the store and then report
 * through a callback. Loading polls its request once a frame, while removal and size queries
 * simply await theirs. The load request stays in _bundleRequest after it finishes, so
 * bundleRequest() can still be inspected, and a new load replaces it. Run one load at a time,
 * since the loop reads that field again on each pass.
 */
#include "modules/localize/AssetBundleDownloader.h"

#include "engine/assets/AssetBundle.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/platform/device/AssetDelivery.h"

namespace Tovix::Module::Localize {

using Engine::AssetDelivery;
using Engine::EAssetDeliveryError;
using Engine::EAssetDeliveryStatus;

// The arguments are taken by value because the coroutine outlives the call that started it.
Engine::Routine AssetBundleDownloader::CLoadAssetBundleAOS(std::string assetBundleName,
                                                           Engine::Action<float> onProgress, ResultAction onResult) {
    _bundleRequest = AssetDelivery::RetrieveAssetBundleAsync(assetBundleName);
    while (!_bundleRequest->IsDone()) {
        if (_bundleRequest->status() == EAssetDeliveryStatus::WaitingForWifi) {
            auto dialog = AssetDelivery::ShowCellularDataConfirmation();
            co_await dialog;
            if (dialog->error() != EAssetDeliveryError::NoError || !dialog->accepted()) {
                // Without the player's yes there is no bundle, and the game cannot run without one.
                Engine::Application::Quit();
                // Leaves without calling onResult, so a caller waiting for the outcome hears
                // nothing while the app quits.
                co_return;
            }
            // The status may lag behind the player's yes; without this wait the next pass would
            // show the dialog again.
            co_await Engine::WaitWhile(
                [this] { return _bundleRequest->status() == EAssetDeliveryStatus::WaitingForWifi; });
        }
        onProgress(_bundleRequest->downloadProgress());
        co_await Engine::WaitForNextFrame();
    }
    if (_bundleRequest->error() != EAssetDeliveryError::NoError) {
        Engine::Debug::LogError(
            Engine::Format("LoadAssetBundle Error : {0}", Engine::AssetDeliveryErrorName(_bundleRequest->error())));
        co_await Engine::WaitForNextFrame();
    }
    // Runs for success and failure alike; the error number becomes the record's code, so NoError
    // must convert to 0.
    onResult(_bundleRequest->assetBundle(),
             std::make_shared<AosBundleLoadErrorInfo>(static_cast<int32_t>(_bundleRequest->error())));
}

void AssetBundleDownloader::LoadAssetBundle(std::string bundleName, Engine::Action<float> onProgress,
                                            ResultAction onResult) {
    StartCoroutine(CLoadAssetBundleAOS(std::move(bundleName), std::move(onProgress), std::move(onResult)));
}

bool AssetBundleDownloader::IsDownloaded(const std::string& assetBundleName) const {
    return AssetDelivery::IsDownloaded(assetBundleName);
}

void AssetBundleDownloader::RemoveAssetBundle(const std::string& assetBundleName, Engine::Action<bool> onResult) {
    // The store is asked right here, before the routine starts; the routine only waits for the
    // answer.
    StartCoroutine(CWaitForRemoval(AssetDelivery::RemoveAssetPack(assetBundleName), std::move(onResult)));
}

Engine::Routine AssetBundleDownloader::CWaitForRemoval(std::shared_ptr<Engine::AssetPackRemoval> removal,
                                                       Engine::Action<bool> onResult) {
    co_await removal;
    onResult(removal->error() == EAssetDeliveryError::NoError);
}

Engine::Routine AssetBundleDownloader::CGetDownloadSize(std::string assetBundleName, Engine::Action<int64_t> onResult) {
    auto query = AssetDelivery::GetDownloadSize(assetBundleName);
    co_await query;
    // -1 cannot be mistaken for a size, whereas 0 could be one.
    onResult(query->error() == EAssetDeliveryError::NoError ? query->size() : -1);
}

}  // namespace Tovix::Module::Localize
