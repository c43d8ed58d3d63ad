/*
 * Turns the store's error number into readable text. The lookup walks a fixed table for the number
 * held in aosErrorInfo and puts the entry's name and message into errorHeader. A number without an
 * entry gives an empty string, which is how callers see that there is nothing to report.
 */
#include "modules/localize/AosBundleLoadErrorInfo.h"

#include "engine/core/Format.h"

namespace Tovix::Module::Localize {

namespace {

// Matched by code, not by position: the numbers jump from 4 to 7, so the fifth entry is code 7.
struct ErrorText {
    int32_t code;
    const char* name;
    const char* message;
};

// The store's own wording, so a player who reports the popup text tells us what the store said.
const ErrorText ERROR_TEXTS[] = {
    {1, "AppUnavailable", "The requesting app is unavailable."},
    {2, "BundleUnavailable", "The requested asset pack is unavailable."},
    {3, "NetworkError", "Network error. Unable to obtain asset pack details."},
    {4, "AccessDenied",
     "Download not permitted under current device circumstances, for example the app is running in the background."},
    {7, "InsufficientStorage", "Asset pack installation failed due to insufficient storage."},
    {8, "AssetBundleLoadingError", "AssetBundle failed to load."},
    {9, "Canceled", "The download was cancelled, likely by the user cancelling the download notification."},
    {10, "InternalError", "Unknown error retrieving asset pack."},
    {11, "PlayStoreNotFound", "The Play Store app is either not installed or not the official version."},
    {12, "NetworkUnrestricted", "no asset packs are waiting for Wi-Fi."},
    {13, "AppNotOwned",
     "The app isn't owned by any user on this device. An app is \"owned\" if it has been acquired from the Play "
     "Store."},
};

}  // namespace

std::string AosBundleLoadErrorInfo::GetErrorStringOrEmpty() const {
    // Code 2 formats "BundleUnavailable" as argument 0 and its message as argument 1; codes 0, 5
    // and 6 fall through.
    for (const ErrorText& e : ERROR_TEXTS)
        if (e.code == aosErrorInfo) return Engine::Format(errorHeader, e.name, e.message);
    return "";
}

}  // namespace Tovix::Module::Localize
