/*
 * Runs the downloader against a scripted store and checks what its callbacks deliver. The
 * LocalizeTest fixture supplies the manager, the store script and the frame stepping. Requests
 * finish in coroutines, so a test first starts one, then steps frames, and only then looks at the
 * locals its callback wrote. Those locals often start with a value the test would reject, so a
 * callback that never ran cannot pass.
 */
#include "modules/localize/AssetBundleDownloader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "engine/assets/AssetBundle.h"
#include "engine/core/GameObject.h"
#include "modules/localize/LocalizeTest.h"

namespace {

namespace fs = std::filesystem;
using namespace Tovix::Module::Localize;
using Engine::EAssetDeliveryError;
using Testing::LocalizeTest;

class AssetBundleDownloaderTest : public LocalizeTest {
protected:
    // Goes through the manager, so the tests use the downloader on the manager's own object, where
    // its routines run.
    AssetBundleDownloader* Downloader() { return Manager()->BundleDownloader(); }
};

TEST_F(AssetBundleDownloaderTest, DownloadSizeIsThePackBytesOrMinusOne) {
    int64_t korean = 0, french = 0;
    Downloader()->StartCoroutine(Downloader()->CGetDownloadSize(
        "korean", Engine::Action<int64_t>(owner, [&korean](int64_t bytes) { korean = bytes; })));
    Downloader()->StartCoroutine(Downloader()->CGetDownloadSize(
        "french", Engine::Action<int64_t>(owner, [&french](int64_t bytes) { french = bytes; })));
    StepFrames(1);
    int64_t expected = 0;
    // The expected size is added up from the packaged files, subfolders included, so changing the
    // bundle's content needs no edit here.
    for (const auto& f : fs::recursive_directory_iterator(fs::path(HOSPITAL_ASSETS_DIR) / "bundles" / "korean"))
        if (f.is_regular_file()) expected += static_cast<int64_t>(f.file_size());
    EXPECT_EQ(korean, expected);
    // Keeps an empty folder from passing as 0 == 0.
    EXPECT_GT(korean, 0);
    EXPECT_EQ(french, -1);
}

struct RemovalCase {
    const char* name;
    EAssetDeliveryError error;
    bool expected;
    // GoogleTest finds this by name and prints the case name in its failure messages instead of
    // raw bytes.
    friend void PrintTo(const RemovalCase& c, std::ostream* os) { *os << c.name; }
};

class RemovalTest : public AssetBundleDownloaderTest, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(RemovalTest, ReportsWhetherTheStoreRemovedThePack) {
    standIn->SetPresent("korean", true);
    Engine::AssetPackScript script;
    script.removalError = GetParam().error;
    standIn->SetScript("korean", script);
    int calls = 0;
    // Starts as the opposite of the expected answer: for "Removed" it is false and must become
    // true.
    bool removed = !GetParam().expected;
    EXPECT_TRUE(Downloader()->IsDownloaded("korean"));
    Downloader()->RemoveAssetBundle("korean", Engine::Action<bool>(owner, [&](bool ok) {
                                        ++calls;
                                        removed = ok;
                                    }));
    // The callback must not run inside the call itself; the answer comes with a later frame.
    EXPECT_EQ(calls, 0);
    StepFrames(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(removed, GetParam().expected);
    // A failed removal has to leave the pack on the device.
    EXPECT_EQ(Downloader()->IsDownloaded("korean"), !GetParam().expected);
}

const RemovalCase REMOVAL_CASES[] = {
    {"Removed", EAssetDeliveryError::NoError, true},
    {"InternalError", EAssetDeliveryError::InternalError, false},
    {"AccessDenied", EAssetDeliveryError::AccessDenied, false},
};
// The case name becomes part of the test name, so it must be unique and hold just letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, RemovalTest, ::testing::ValuesIn(REMOVAL_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AssetBundleDownloaderTest, UnknownPackGivesNothingAndItsRecord) {
    // Starts non-null, so the null check below proves that the callback handed over a null bundle.
    std::shared_ptr<Engine::AssetBundle> bundle = std::make_shared<Engine::AssetBundle>();
    std::shared_ptr<AosBundleLoadErrorInfo> error;
    Downloader()->LoadAssetBundle(
        "klingon", nullptr,
        AssetBundleDownloader::ResultAction(
            owner, [&](std::shared_ptr<Engine::AssetBundle> b, std::shared_ptr<AosBundleLoadErrorInfo> e) {
                bundle = std::move(b);
                error = std::move(e);
            }));
    StepFrames(3);
    EXPECT_EQ(bundle, nullptr);
    ASSERT_NE(error, nullptr);
    // 2 is BundleUnavailable in the error table.
    EXPECT_EQ(error->aosErrorInfo, 2);
    EXPECT_TRUE(Logged("LoadAssetBundle Error : BundleUnavailable"));
    ASSERT_NE(Downloader()->bundleRequest(), nullptr);
    EXPECT_TRUE(Downloader()->bundleRequest()->IsDone());
}

TEST_F(AssetBundleDownloaderTest, DownloadEndsWithTheManagerObject) {
    int results = 0;
    Downloader()->LoadAssetBundle(
        "korean", nullptr,
        AssetBundleDownloader::ResultAction(
            owner, [&](std::shared_ptr<Engine::AssetBundle>, std::shared_ptr<AosBundleLoadErrorInfo>) { ++results; }));
    // Two frames let the routine start before its object goes away; the ten after that give a
    // surviving routine time to report.
    StepFrames(2);
    Engine::Destroy(Manager()->gameObject());
    StepFrames(10);
    EXPECT_EQ(results, 0);
}

}  // namespace
