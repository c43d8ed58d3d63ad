/*
 * Forwards asset pack operations to one process-wide backend and keeps the state of the operation
 * objects it hands out. The game receives a shared object at once and watches it, while the
 * backend advances it from Poll, which the frame hook calls. Each object ends once: the first call
 * that finishes it sets its done flag, and later calls change nothing. With no backend installed,
 * the caller gets an object that has already failed, so the same waiting code works in both cases.
 */
#include "engine/platform/device/AssetDelivery.h"

#include "engine/assets/AssetBundle.h"
#include "engine/core/FrameLoop.h"

namespace Engine {

namespace {

std::unique_ptr<IAssetDeliveryBackend>& Backend() {
    static std::unique_ptr<IAssetDeliveryBackend> backend;
    return backend;
}

// Without a store on the device nothing can be fetched; the game then takes its own fallback.
constexpr EAssetDeliveryError NO_STORE = EAssetDeliveryError::PlayStoreNotFound;

}  // namespace

std::string AssetDeliveryErrorName(EAssetDeliveryError error) {
    switch (error) {
        case EAssetDeliveryError::NoError:
            return "NoError";
        case EAssetDeliveryError::AppUnavailable:
            return "AppUnavailable";
        case EAssetDeliveryError::BundleUnavailable:
            return "BundleUnavailable";
        case EAssetDeliveryError::NetworkError:
            return "NetworkError";
        case EAssetDeliveryError::AccessDenied:
            return "AccessDenied";
        case EAssetDeliveryError::InsufficientStorage:
            return "InsufficientStorage";
        case EAssetDeliveryError::AssetBundleLoadingError:
            return "AssetBundleLoadingError";
        case EAssetDeliveryError::Canceled:
            return "Canceled";
        case EAssetDeliveryError::InternalError:
            return "InternalError";
        case EAssetDeliveryError::PlayStoreNotFound:
            return "PlayStoreNotFound";
        case EAssetDeliveryError::NetworkUnrestricted:
            return "NetworkUnrestricted";
        case EAssetDeliveryError::AppNotOwned:
            return "AppNotOwned";
    }
    // Reached by values outside the enumerators, such as a raw 5 cast to the enum, which gives
    // "5". An enumerator added later also reads as its number until it gets a case.
    return std::to_string(static_cast<int>(error));
}

// Reports progress but never ends the request: even with status Completed, IsDone stays false
// until Complete or Fail is called. Progress is clamped, so 1.2 is stored as 1 and -0.1 as 0.
void AssetBundlePackRequest::SetProgress(EAssetDeliveryStatus status, float progress) {
    if (_done) return;
    _status = status;
    _progress = progress < 0.0f ? 0.0f : (progress > 1.0f ? 1.0f : progress);
}

// Status, progress and bundle are set together with the done flag, so a reader that sees IsDone
// between polls finds the result in place. The error keeps its initial NoError.
void AssetBundlePackRequest::Complete(std::shared_ptr<AssetBundle> bundle) {
    if (_done) return;
    _done = true;
    _status = EAssetDeliveryStatus::Completed;
    _progress = 1.0f;
    _bundle = std::move(bundle);
}

// Progress is left where it was: a download failing at 0.4 still reads 0.4, so the end must be
// read from IsDone or the status.
void AssetBundlePackRequest::Fail(EAssetDeliveryError error) {
    if (_done) return;
    _done = true;
    _status = EAssetDeliveryStatus::Failed;
    _error = error;
    _bundle = nullptr;
}

// A refusal is a normal answer: accepted is false and the error stays NoError, which tells it
// apart from a failed dialog.
void CellularDataConfirmation::Answer(bool accepted) {
    if (_done) return;
    _done = true;
    _accepted = accepted;
}

void CellularDataConfirmation::Fail(EAssetDeliveryError error) {
    if (_done) return;
    _done = true;
    _error = error;
    _accepted = false;
}

// The only ending of a removal, for success as well as failure; NoError means the pack was
// removed.
void AssetPackRemoval::Finish(EAssetDeliveryError error) {
    if (_done) return;
    _done = true;
    _error = error;
}

void AssetPackSizeQuery::Finish(int64_t size) {
    if (_done) return;
    _done = true;
    _size = size;
}

// The size stays 0 after a failure, so the error must be checked before a 0 is taken to mean that
// nothing has to be downloaded.
void AssetPackSizeQuery::Fail(EAssetDeliveryError error) {
    if (_done) return;
    _done = true;
    _error = error;
}

// Installing again replaces and destroys the previous backend. The hook is added only once and
// looks the backend up at every poll, so it serves whichever one is current.
void AssetDelivery::Install(std::unique_ptr<IAssetDeliveryBackend> backend) {
    Backend() = std::move(backend);
    if (!FrameLoop::HasHook("asset.delivery"))
        FrameLoop::AddHook(EFramePhase::RoutinePoll, HookPlace::ASSET_DELIVERY, "asset.delivery", [] {
            // The reset drops the backend without removing the hook here, so the poll must cope
            // with there being none.
            if (Backend()) Backend()->Poll();
        });
    RegisterReset("asset.delivery", [] { Backend().reset(); });
}

IAssetDeliveryBackend* AssetDelivery::backend() { return Backend().get(); }

std::shared_ptr<AssetBundlePackRequest> AssetDelivery::RetrieveAssetBundleAsync(const std::string& packName) {
    if (Backend()) return Backend()->RetrieveAssetBundleAsync(packName);
    auto request = std::make_shared<AssetBundlePackRequest>();
    // Failed before it is returned, because without a backend there is no Poll to finish it later
    // and a waiting routine would never resume.
    request->Fail(NO_STORE);
    return request;
}

std::shared_ptr<CellularDataConfirmation> AssetDelivery::ShowCellularDataConfirmation() {
    if (Backend()) return Backend()->ShowCellularDataConfirmation();
    auto dialog = std::make_shared<CellularDataConfirmation>();
    dialog->Fail(NO_STORE);
    return dialog;
}

// Without a backend the answer is false, so a pack counts as not downloaded.
bool AssetDelivery::IsDownloaded(const std::string& packName) { return Backend() && Backend()->IsDownloaded(packName); }

std::shared_ptr<AssetPackRemoval> AssetDelivery::RemoveAssetPack(const std::string& packName) {
    if (Backend()) return Backend()->RemoveAssetPack(packName);
    auto removal = std::make_shared<AssetPackRemoval>();
    // Finish with an error serves as the failure here, as a removal has no separate Fail.
    removal->Finish(NO_STORE);
    return removal;
}

std::shared_ptr<AssetPackSizeQuery> AssetDelivery::GetDownloadSize(const std::string& packName) {
    if (Backend()) return Backend()->GetDownloadSize(packName);
    auto query = std::make_shared<AssetPackSizeQuery>();
    query->Fail(NO_STORE);
    return query;
}

}  // namespace Engine
