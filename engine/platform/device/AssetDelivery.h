#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Engine {

class AssetBundle;

// The app store's error numbers for asset packs (5 and 6 are not used by it).
enum class EAssetDeliveryError {
    NoError = 0,
    AppUnavailable = 1,
    BundleUnavailable = 2,
    NetworkError = 3,
    AccessDenied = 4,
    InsufficientStorage = 7,
    AssetBundleLoadingError = 8,
    Canceled = 9,
    InternalError = 10,
    PlayStoreNotFound = 11,
    NetworkUnrestricted = 12,
    AppNotOwned = 13,
};

// "NetworkError", "NoError", ...; a number the store does not use reads as that number.
std::string AssetDeliveryErrorName(EAssetDeliveryError error);

enum class EAssetDeliveryStatus { Pending, Downloading, WaitingForWifi, Completed, Failed };

// A pack being fetched and opened as a bundle. Backends write it while they poll; the game reads.
class AssetBundlePackRequest {
public:
    bool IsDone() const { return _done; }
    EAssetDeliveryStatus status() const { return _status; }
    // 0..1 over the download; 1 once the pack is on the device.
    float downloadProgress() const { return _progress; }
    EAssetDeliveryError error() const { return _error; }
    // The opened bundle once done without error; null otherwise.
    const std::shared_ptr<AssetBundle>& assetBundle() const { return _bundle; }

    // Backend side.
    void SetProgress(EAssetDeliveryStatus status, float progress);
    void Complete(std::shared_ptr<AssetBundle> bundle);
    void Fail(EAssetDeliveryError error);

private:
    bool _done = false;
    EAssetDeliveryStatus _status = EAssetDeliveryStatus::Pending;
    float _progress = 0.0f;
    EAssetDeliveryError _error = EAssetDeliveryError::NoError;
    std::shared_ptr<AssetBundle> _bundle;
};

// The store's own dialog asking whether a waiting download may use mobile data.
class CellularDataConfirmation {
public:
    bool IsDone() const { return _done; }
    EAssetDeliveryError error() const { return _error; }
    bool accepted() const { return _accepted; }

    // Backend side.
    void Answer(bool accepted);
    void Fail(EAssetDeliveryError error);

private:
    bool _done = false;
    EAssetDeliveryError _error = EAssetDeliveryError::NoError;
    bool _accepted = false;
};

class AssetPackRemoval {
public:
    bool IsDone() const { return _done; }
    EAssetDeliveryError error() const { return _error; }

    // Backend side.
    void Finish(EAssetDeliveryError error);

private:
    bool _done = false;
    EAssetDeliveryError _error = EAssetDeliveryError::NoError;
};

class AssetPackSizeQuery {
public:
    bool IsDone() const { return _done; }
    EAssetDeliveryError error() const { return _error; }
    // Bytes the download would take; meaningful once done without error.
    int64_t size() const { return _size; }

    // Backend side.
    void Finish(int64_t size);
    void Fail(EAssetDeliveryError error);

private:
    bool _done = false;
    EAssetDeliveryError _error = EAssetDeliveryError::NoError;
    int64_t _size = 0;
};

// Whatever serves the packs: the store's client on a phone, the stand-in on the desktop.
class IAssetDeliveryBackend {
public:
    virtual ~IAssetDeliveryBackend() = default;
    virtual std::shared_ptr<AssetBundlePackRequest> RetrieveAssetBundleAsync(const std::string& packName) = 0;
    virtual std::shared_ptr<CellularDataConfirmation> ShowCellularDataConfirmation() = 0;
    virtual bool IsDownloaded(const std::string& packName) = 0;
    virtual std::shared_ptr<AssetPackRemoval> RemoveAssetPack(const std::string& packName) = 0;
    virtual std::shared_ptr<AssetPackSizeQuery> GetDownloadSize(const std::string& packName) = 0;
    // Moves the operations in flight on; called once per frame, before routines resume.
    virtual void Poll() = 0;
};

// The game's door to asset packs. Operations started here are polled once per frame in the
// routine phase, so a routine awaiting one resumes in the frame it finished. Without a backend
// every operation fails at once as if no store were installed.
class AssetDelivery {
public:
    // Takes the backend and hooks it into the frame; the engine reset drops it again.
    static void Install(std::unique_ptr<IAssetDeliveryBackend> backend);
    static IAssetDeliveryBackend* backend();

    static std::shared_ptr<AssetBundlePackRequest> RetrieveAssetBundleAsync(const std::string& packName);
    static std::shared_ptr<CellularDataConfirmation> ShowCellularDataConfirmation();
    static bool IsDownloaded(const std::string& packName);
    static std::shared_ptr<AssetPackRemoval> RemoveAssetPack(const std::string& packName);
    static std::shared_ptr<AssetPackSizeQuery> GetDownloadSize(const std::string& packName);
};

}  // namespace Engine
