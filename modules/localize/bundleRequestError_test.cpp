/*
 * Checks the texts a player sees when a language bundle cannot be loaded. The parameterised test
 * builds a download record for each store code and compares the full message, including the error
 * name the engine gives for that code. The plain test covers the base record, which keeps a code
 * or a text but mentions neither in its message.
 */
#include "modules/localize/bundleRequestError.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "engine/platform/device/AssetDelivery.h"
#include "modules/localize/AosBundleLoadErrorInfo.h"

namespace {

using namespace Tovix::Module::Localize;

// One store code and the whole text expected for it; empty text means that the code has no
// message.
struct TextCase {
    const char* name;
    int32_t code;
    std::string expected;
    friend void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }
};

class ErrorTextTest : public ::testing::TestWithParam<TextCase> {};

// The splash shows these texts; they read the store's error by name and message.
TEST_P(ErrorTextTest, DownloadRecordReadsTheStoreError) {
    const TextCase& c = GetParam();
    // Held through the base type, as callers hold it, so the text must come from the virtual
    // override and not from the base version.
    std::unique_ptr<bundleRequestError> record = std::make_unique<AosBundleLoadErrorInfo>(c.code);
    EXPECT_EQ(record->GetErrorStringOrEmpty(), c.expected);
    EXPECT_EQ(record->aosErrorInfo, c.code);
    // Codes without a message have no prefix to compare, so they stop at the checks above.
    if (c.code != 0 && !c.expected.empty()) {
        // The error log names the store's error the same way as the popup.
        const std::string name = Engine::AssetDeliveryErrorName(static_cast<Engine::EAssetDeliveryError>(c.code));
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test. Code 3, for example, must begin with "Failed to Load Bundle (NetworkError)
        // : ".
        EXPECT_EQ(c.expected.rfind("Failed to Load Bundle (" + name + ") : ", 0), 0u);
    }
}

// Covers 0 to 13 without a gap and steps just outside on both sides with 14 and -1. The codes 5
// and 6 inside the range have no message, so they give empty text just like those outside it.
const TextCase TEXT_CASES[] = {
    {"NoError", 0, ""},
    {"AppUnavailable", 1, "Failed to Load Bundle (AppUnavailable) : The requesting app is unavailable."},
    {"BundleUnavailable", 2, "Failed to Load Bundle (BundleUnavailable) : The requested asset pack is unavailable."},
    {"NetworkError", 3, "Failed to Load Bundle (NetworkError) : Network error. Unable to obtain asset pack details."},
    {"AccessDenied", 4,
     "Failed to Load Bundle (AccessDenied) : Download not permitted under current device circumstances, for "
     "example the app is running in the background."},
    {"UnusedFive", 5, ""},
    {"UnusedSix", 6, ""},
    {"InsufficientStorage", 7,
     "Failed to Load Bundle (InsufficientStorage) : Asset pack installation failed due to insufficient storage."},
    {"AssetBundleLoadingError", 8, "Failed to Load Bundle (AssetBundleLoadingError) : AssetBundle failed to load."},
    {"Canceled", 9,
     "Failed to Load Bundle (Canceled) : The download was cancelled, likely by the user cancelling the download "
     "notification."},
    {"InternalError", 10, "Failed to Load Bundle (InternalError) : Unknown error retrieving asset pack."},
    {"PlayStoreNotFound", 11,
     "Failed to Load Bundle (PlayStoreNotFound) : The Play Store app is either not installed or not the official "
     "version."},
    {"NetworkUnrestricted", 12, "Failed to Load Bundle (NetworkUnrestricted) : no asset packs are waiting for Wi-Fi."},
    {"AppNotOwned", 13,
     "Failed to Load Bundle (AppNotOwned) : The app isn't owned by any user on this device. An app is \"owned\" if "
     "it has been acquired from the Play Store."},
    {"Beyond", 14, ""},
    {"Negative", -1, ""},
};
INSTANTIATE_TEST_SUITE_P(Cases, ErrorTextTest, ::testing::ValuesIn(TEXT_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BundleRequestErrorTest, BaseRecordSaysUnknownAndTheDefaultIsShort) {
    // The header's first placeholder is filled with nothing, which leaves the empty brackets, and
    // the second with "unknown".
    EXPECT_EQ(bundleRequestError().GetErrorStringOrEmpty(), "Failed to Load Bundle () : unknown");
    EXPECT_EQ(bundleRequestError(3).GetErrorStringOrEmpty(), "Failed to Load Bundle () : unknown")
        << "only the download record reads the code";
    const bundleRequestError withText(std::string("no file"));
    EXPECT_EQ(withText.iosErrorInfo, "no file");
    // Each constructor fills one field only, so a record made from a text keeps the code at 0.
    EXPECT_EQ(withText.aosErrorInfo, 0);
    // The header remains a pattern with its placeholders; formatting produces a new string and
    // leaves the field alone.
    EXPECT_EQ(withText.errorHeader, "Failed to Load Bundle ({0}) : {1}");
    EXPECT_EQ(bundleRequestError::GetDefaultError(), "Failed to Load Bundle");
}

}  // namespace
