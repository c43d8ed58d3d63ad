#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/device/AssetDelivery.h"

namespace Engine {

// What the user does with the store's mobile-data dialog.
enum class EWifiAnswer { Accept, Refuse, DialogError };

// How one pack behaves in the stand-in.
struct AssetPackScript {
    // Frames the download runs; progress climbs by 1 / downloadFrames a frame and the pack opens
    // in the frame after it reached 1.
    int downloadFrames = 30;
    // The download first waits for Wi-Fi, until the mobile-data dialog is accepted.
    bool waitForWifi = false;
    EWifiAnswer wifiAnswer = EWifiAnswer::Accept;
    // The dialog's error when the answer is DialogError.
    EAssetDeliveryError dialogError = EAssetDeliveryError::InternalError;
    // The download ends with this error instead of the pack.
    EAssetDeliveryError failWith = EAssetDeliveryError::NoError;
    // Removing the pack ends with this error and leaves it on the device.
    EAssetDeliveryError removalError = EAssetDeliveryError::NoError;
};

struct AssetDeliveryStandInSettings {
    // The store's side: one bundle (folder or archive) per pack name.
    std::string packFolder;
    // The device's side: where downloaded packs are installed, and what "present" means.
    std::string deviceStore;
    // For packs without a script of their own.
    AssetPackScript defaultScript;
};

// The store's asset delivery off the device: packs are copied from the pack folder into the
// device store over scripted frames, and opened from there. Every call is recorded.
class AssetDeliveryStandIn final : public IAssetDeliveryBackend {
public:
    explicit AssetDeliveryStandIn(AssetDeliveryStandInSettings settings);
    // Makes a stand-in the asset-delivery backend; AssetDelivery owns it.
    static AssetDeliveryStandIn* Install(AssetDeliveryStandInSettings settings);
    // The per-user device store: $XDG_DATA_HOME/hospital/asset-packs, else
    // ~/.local/share/hospital/asset-packs.
    static std::string DefaultDeviceStore();

    void SetScript(const std::string& packName, AssetPackScript script);
    // Puts the pack on the device at once (false when the store has no such pack), or takes it off.
    bool SetPresent(const std::string& packName, bool present);

    // "RetrieveAssetBundleAsync(korean)", "ShowCellularDataConfirmation()", "IsDownloaded(korean)",
    // "RemoveAssetPack(korean)", "GetDownloadSize(korean)", in call order.
    const std::vector<std::string>& calls() const { return _calls; }
    const AssetDeliveryStandInSettings& settings() const { return _settings; }

    std::shared_ptr<AssetBundlePackRequest> RetrieveAssetBundleAsync(const std::string& packName) override;
    std::shared_ptr<CellularDataConfirmation> ShowCellularDataConfirmation() override;
    bool IsDownloaded(const std::string& packName) override;
    std::shared_ptr<AssetPackRemoval> RemoveAssetPack(const std::string& packName) override;
    std::shared_ptr<AssetPackSizeQuery> GetDownloadSize(const std::string& packName) override;
    void Poll() override;

private:
    struct Download {
        std::string pack;
        std::shared_ptr<AssetBundlePackRequest> request;
        AssetPackScript script;
        bool started = false;
        bool confirmed = false;
        int frames = 0;
    };
    struct Removal {
        std::string pack;
        std::shared_ptr<AssetPackRemoval> removal;
    };
    struct SizeQuery {
        std::string pack;
        std::shared_ptr<AssetPackSizeQuery> query;
    };

    const AssetPackScript& ScriptOf(const std::string& packName) const;
    bool InStore(const std::string& packName) const;
    bool OnDevice(const std::string& packName) const;
    bool CopyToDevice(const std::string& packName);
    void Open(Download& download);
    void Step(Download& download);
    void AnswerDialog(CellularDataConfirmation& dialog);

    AssetDeliveryStandInSettings _settings;
    std::map<std::string, AssetPackScript> _scripts;
    std::vector<std::string> _calls;
    std::vector<Download> _downloads;
    std::vector<std::shared_ptr<CellularDataConfirmation>> _dialogs;
    std::vector<Removal> _removals;
    std::vector<SizeQuery> _sizeQueries;
};

}  // namespace Engine
