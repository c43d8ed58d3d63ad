/*
 * Plays the store's asset delivery from local folders: a pack is available when it exists in the
 * pack folder and downloaded when it exists in the device store. RetrieveAssetBundleAsync,
 * ShowCellularDataConfirmation, RemoveAssetPack and GetDownloadSize queue a shared result object,
 * and Poll settles the queues in the order downloads, dialogs, removals, size queries. Scripts
 * decide how long a download runs and how it ends. SetPresent and IsDownloaded bypass the queues
 * and act on the disk at once.
 */
#include "engine/platform/device/AssetDeliveryStandIn.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/assets/AssetBundle.h"
#include "engine/core/Debug.h"

namespace Engine {

namespace {

namespace fs = std::filesystem;

// Pack names become file names on both sides; anything that could leave the folders is no pack.
bool IsPackName(const std::string& name) {
    // Dots are legal inside a name, so "." and ".." need their own test. An empty name joined to a
    // folder would mean the folder itself.
    if (name.empty() || name == "." || name == "..") return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
    });
}

// A single file gives its own size, a folder the sum of the regular files at any depth. A path
// that can't be opened gives 0, because the iterator's error ends the loop before its first round.
int64_t BytesOf(const fs::path& path) {
    std::error_code ec;
    if (fs::is_regular_file(path, ec)) return static_cast<int64_t>(fs::file_size(path, ec));
    int64_t total = 0;
    for (fs::recursive_directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) total += static_cast<int64_t>(it->file_size(ec));
    return total;
}

}  // namespace

AssetDeliveryStandIn::AssetDeliveryStandIn(AssetDeliveryStandInSettings settings) : _settings(std::move(settings)) {}

AssetDeliveryStandIn* AssetDeliveryStandIn::Install(AssetDeliveryStandInSettings settings) {
    auto standIn = std::make_unique<AssetDeliveryStandIn>(std::move(settings));
    // Taken before the move empties the unique_ptr; the pointer is good for as long as
    // AssetDelivery keeps the backend.
    AssetDeliveryStandIn* raw = standIn.get();
    AssetDelivery::Install(std::move(standIn));
    return raw;
}

std::string AssetDeliveryStandIn::DefaultDeviceStore() {
    // A variable that is set but empty counts as unset. With neither variable the store lies under
    // the working directory, in ./.local/share/hospital/asset-packs.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return (fs::path(xdg) / "hospital" / "asset-packs").string();
    const char* home = std::getenv("HOME");
    return (fs::path(home && *home ? home : ".") / ".local" / "share" / "hospital" / "asset-packs").string();
}

// A download copies its script when it is requested, so a change here doesn't touch one already
// queued. The removal error is looked up in Poll and does follow a late change.
void AssetDeliveryStandIn::SetScript(const std::string& packName, AssetPackScript script) {
    _scripts[packName] = script;
}

bool AssetDeliveryStandIn::SetPresent(const std::string& packName, bool present) {
    if (!present) {
        // The name goes into remove_all, where ".." would delete the device store's parent and ""
        // the whole store. Such a name can't be on the device, so the answer is still true.
        if (!IsPackName(packName)) return true;
        std::error_code ec;
        fs::remove_all(fs::path(_settings.deviceStore) / packName, ec);
        return true;
    }
    return InStore(packName) && CopyToDevice(packName);
}

const AssetPackScript& AssetDeliveryStandIn::ScriptOf(const std::string& packName) const {
    auto it = _scripts.find(packName);
    return it == _scripts.end() ? _settings.defaultScript : it->second;
}

// The name test comes first, so a name with a slash doesn't reach the disk. A file system error
// counts as absent instead of throwing.
bool AssetDeliveryStandIn::InStore(const std::string& packName) const {
    std::error_code ec;
    return IsPackName(packName) && fs::exists(fs::path(_settings.packFolder) / packName, ec);
}

bool AssetDeliveryStandIn::OnDevice(const std::string& packName) const {
    std::error_code ec;
    // With no device store set, the joined path would be looked up in the working directory, so
    // nothing counts as downloaded.
    return IsPackName(packName) && !_settings.deviceStore.empty() &&
           fs::exists(fs::path(_settings.deviceStore) / packName, ec);
}

// Expects a name that InStore has accepted, as both callers make sure.
bool AssetDeliveryStandIn::CopyToDevice(const std::string& packName) {
    const fs::path from = fs::path(_settings.packFolder) / packName;
    const fs::path to = fs::path(_settings.deviceStore) / packName;
    std::error_code ec;
    // The old copy goes first; otherwise files that the pack no longer has would stay beside the
    // new ones.
    fs::remove_all(to, ec);
    fs::create_directories(_settings.deviceStore, ec);
    // Errors from the two preparing steps are dropped; the copy's own result decides.
    ec.clear();
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    if (ec) {
        Debug::LogError("Asset pack '" + packName + "' couldn't be installed in '" + _settings.deviceStore +
                        "': " + ec.message() + ".");
        return false;
    }
    return true;
}

std::shared_ptr<AssetBundlePackRequest> AssetDeliveryStandIn::RetrieveAssetBundleAsync(const std::string& packName) {
    _calls.push_back("RetrieveAssetBundleAsync(" + packName + ")");
    auto request = std::make_shared<AssetBundlePackRequest>();
    // The queue and the caller share the request, and its first step comes with the next Poll,
    // even for a pack that is already on the device.
    _downloads.push_back({packName, request, ScriptOf(packName)});
    return request;
}

std::shared_ptr<CellularDataConfirmation> AssetDeliveryStandIn::ShowCellularDataConfirmation() {
    _calls.push_back("ShowCellularDataConfirmation()");
    auto dialog = std::make_shared<CellularDataConfirmation>();
    _dialogs.push_back(dialog);
    return dialog;
}

bool AssetDeliveryStandIn::IsDownloaded(const std::string& packName) {
    _calls.push_back("IsDownloaded(" + packName + ")");
    return OnDevice(packName);
}

std::shared_ptr<AssetPackRemoval> AssetDeliveryStandIn::RemoveAssetPack(const std::string& packName) {
    _calls.push_back("RemoveAssetPack(" + packName + ")");
    auto removal = std::make_shared<AssetPackRemoval>();
    _removals.push_back({packName, removal});
    return removal;
}

std::shared_ptr<AssetPackSizeQuery> AssetDeliveryStandIn::GetDownloadSize(const std::string& packName) {
    _calls.push_back("GetDownloadSize(" + packName + ")");
    auto query = std::make_shared<AssetPackSizeQuery>();
    _sizeQueries.push_back({packName, query});
    return query;
}

// Loads the device's copy, not the one in the pack folder. A pack that doesn't load fails the
// request, but its files stay on the device.
void AssetDeliveryStandIn::Open(Download& download) {
    auto bundle = AssetBundle::Load((fs::path(_settings.deviceStore) / download.pack).string());
    if (bundle) {
        download.request->Complete(std::move(bundle));
    } else {
        download.request->Fail(EAssetDeliveryError::AssetBundleLoadingError);
    }
}

// Moves one download on by one frame. With downloadFrames 4, steps one to four report 0.25, 0.5,
// 0.75 and 1, and the fifth installs and opens the pack; with 0 the first step does so.
void AssetDeliveryStandIn::Step(Download& d) {
    AssetBundlePackRequest& request = *d.request;
    if (!d.started) {
        d.started = true;
        // Asked before the device is, so a pack gone from the pack folder fails even if an
        // installed copy exists.
        if (!InStore(d.pack)) {
            request.Fail(EAssetDeliveryError::BundleUnavailable);
            return;
        }
        if (OnDevice(d.pack)) {
            Open(d);
            return;
        }
        if (d.script.waitForWifi) {
            request.SetProgress(EAssetDeliveryStatus::WaitingForWifi, 0.0f);
            return;
        }
    }
    // The waiting state lives in the request's status. After the confirmation, the first
    // SetProgress below replaces it with Downloading.
    if (request.status() == EAssetDeliveryStatus::WaitingForWifi && !d.confirmed) return;
    if (d.frames < d.script.downloadFrames) {
        ++d.frames;
        request.SetProgress(EAssetDeliveryStatus::Downloading,
                            static_cast<float>(d.frames) / static_cast<float>(d.script.downloadFrames));
        return;
    }
    // Checked after the frames are used up, so a scripted failure comes after progress reached 1
    // and before anything is copied.
    if (d.script.failWith != EAssetDeliveryError::NoError) {
        request.Fail(d.script.failWith);
        return;
    }
    if (!CopyToDevice(d.pack)) {
        request.Fail(EAssetDeliveryError::InsufficientStorage);
        return;
    }
    Open(d);
}

// The first download still waiting for an answer supplies the script. After an acceptance the
// waiting packs are confirmed, so a second dialog polled in the same frame finds none and fails
// with NetworkUnrestricted.
void AssetDeliveryStandIn::AnswerDialog(CellularDataConfirmation& dialog) {
    auto waiting = std::find_if(_downloads.begin(), _downloads.end(), [](const Download& d) {
        return !d.request->IsDone() && d.request->status() == EAssetDeliveryStatus::WaitingForWifi && !d.confirmed;
    });
    if (waiting == _downloads.end()) {
        dialog.Fail(EAssetDeliveryError::NetworkUnrestricted);
        return;
    }
    switch (waiting->script.wifiAnswer) {
        case EWifiAnswer::Accept:
            dialog.Answer(true);
            // One answer covers every pack waiting for it, as the store's dialog does.
            for (Download& d : _downloads)
                if (d.request->status() == EAssetDeliveryStatus::WaitingForWifi) d.confirmed = true;
            break;
        // The download stays unconfirmed and goes on waiting, so a later dialog can still release
        // it.
        case EWifiAnswer::Refuse:
            dialog.Answer(false);
            break;
        case EWifiAnswer::DialogError:
            dialog.Fail(waiting->script.dialogError);
            break;
    }
}

void AssetDeliveryStandIn::Poll() {
    // Downloads move first, so a dialog answered in this frame frees its pack in the next one.
    for (size_t i = 0; i < _downloads.size(); ++i) Step(_downloads[i]);
    // Finished downloads leave the queue here, so they aren't stepped again and the dialogs below
    // see unfinished ones.
    std::erase_if(_downloads, [](const Download& d) { return d.request->IsDone(); });

    // The queue is emptied before the answers go out, so a dialog added meanwhile waits for the
    // next Poll. Removals and size queries work the same way.
    auto dialogs = std::move(_dialogs);
    _dialogs.clear();
    for (auto& dialog : dialogs) AnswerDialog(*dialog);

    auto removals = std::move(_removals);
    _removals.clear();
    for (Removal& r : removals) {
        const EAssetDeliveryError error = ScriptOf(r.pack).removalError;
        // The files go before Finish, so whoever sees the removal done finds the pack gone.
        if (error == EAssetDeliveryError::NoError) SetPresent(r.pack, false);
        r.removal->Finish(error);
    }

    auto queries = std::move(_sizeQueries);
    _sizeQueries.clear();
    for (SizeQuery& q : queries) {
        if (InStore(q.pack)) {
            // Measured in the pack folder, so the size is the same whether or not the pack is
            // installed.
            q.query->Finish(BytesOf(fs::path(_settings.packFolder) / q.pack));
        } else {
            q.query->Fail(EAssetDeliveryError::BundleUnavailable);
        }
    }
}

}  // namespace Engine
