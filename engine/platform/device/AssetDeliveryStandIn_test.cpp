#include "engine/platform/device/AssetDeliveryStandIn.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/Assets.h"
#include "engine/core/FrameLoop.h"
#include "engine/testing/EngineTest.h"

namespace {

namespace fs = std::filesystem;
using namespace Engine;

void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    // The stream is a temporary, so the file is flushed and closed at the end of this statement
    // and can be read right after.
    std::ofstream(path, std::ios::binary) << text;
}

// A store with two small packs and an empty device, in a folder of the test's own.
class AssetDeliveryStandInTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // mkdtemp replaces the six X in place, so afterwards the string holds the path of the new
        // folder.
        std::string pattern = (fs::temp_directory_path() / "asset-delivery-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        _root = pattern;
        for (const char* pack : {"korean", "japanese"}) {
            // The index carries the pack's own name, which lets a test tell from name() which
            // bundle was opened.
            WriteFile(_root / "store" / pack / "index.json",
                      std::string(R"({"name": ")") + pack +
                          R"(", "assets": [{"name": "hello", "kind": "text", "file": "hello.txt"}]})");
            WriteFile(_root / "store" / pack / "hello.txt", std::string("hello from ") + pack);
        }
        // Listed in the store but not a bundle anyone can open.
        WriteFile(_root / "store" / "broken" / "index.json", "{ not json");
        InstallAssets((_root / "assets").string());
    }
    void TearDown() override {
        EngineTest::TearDown();
        std::error_code ec;
        // Runs after the base teardown; with an error code, a failed cleanup doesn't throw out of
        // the test.
        fs::remove_all(_root, ec);
    }

    // The frame count goes into the default script, so it holds for packs that get no script of
    // their own through SetScript.
    AssetDeliveryStandIn* Install(int downloadFrames = 4) {
        AssetDeliveryStandInSettings settings;
        settings.packFolder = (_root / "store").string();
        settings.deviceStore = (_root / "device").string();
        settings.defaultScript.downloadFrames = downloadFrames;
        return AssetDeliveryStandIn::Install(settings);
    }
    bool OnDisk(const std::string& pack) const { return fs::exists(_root / "device" / pack / "hello.txt"); }

    fs::path _root;
};

TEST_F(AssetDeliveryStandInTest, WithoutABackendEveryOperationFailsAtOnce) {
    auto request = AssetDelivery::RetrieveAssetBundleAsync("korean");
    auto dialog = AssetDelivery::ShowCellularDataConfirmation();
    auto removal = AssetDelivery::RemoveAssetPack("korean");
    auto size = AssetDelivery::GetDownloadSize("korean");
    for (bool done : {request->IsDone(), dialog->IsDone(), removal->IsDone(), size->IsDone()}) EXPECT_TRUE(done);
    EXPECT_EQ(request->status(), EAssetDeliveryStatus::Failed);
    EXPECT_EQ(request->error(), EAssetDeliveryError::PlayStoreNotFound);
    EXPECT_EQ(request->assetBundle(), nullptr);
    EXPECT_FALSE(dialog->accepted());
    EXPECT_NE(removal->error(), EAssetDeliveryError::NoError);
    EXPECT_NE(size->error(), EAssetDeliveryError::NoError);
    EXPECT_FALSE(AssetDelivery::IsDownloaded("korean"));
}

// Four download frames give four progress values, and the pack opens in the fifth frame.
TEST_F(AssetDeliveryStandInTest, DownloadClimbsOneStepAFrameThenOpensThePackFromTheDevice) {
    Install(4);
    auto request = AssetDelivery::RetrieveAssetBundleAsync("korean");
    EXPECT_EQ(request->status(), EAssetDeliveryStatus::Pending);
    std::vector<float> seen;
    for (int frame = 0; frame < 4; ++frame) {
        StepFrames(1);
        ASSERT_FALSE(request->IsDone()) << "frame " << frame;
        EXPECT_EQ(request->status(), EAssetDeliveryStatus::Downloading);
        seen.push_back(request->downloadProgress());
    }
    // Quarters are exact in a float, so the values can be compared for equality.
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_FALSE(OnDisk("korean")) << "installed only when the download is through";
    // Progress already stands at 1; this frame copies the pack to the device and opens it.
    StepFrames(1);
    ASSERT_TRUE(request->IsDone());
    EXPECT_EQ(request->status(), EAssetDeliveryStatus::Completed);
    EXPECT_EQ(request->error(), EAssetDeliveryError::NoError);
    ASSERT_NE(request->assetBundle(), nullptr);
    EXPECT_EQ(request->assetBundle()->name(), "korean");
    EXPECT_TRUE(OnDisk("korean"));
    EXPECT_TRUE(AssetDelivery::IsDownloaded("korean"));
    EXPECT_FALSE(AssetDelivery::IsDownloaded("japanese"));
}

TEST_F(AssetDeliveryStandInTest, APackAlreadyOnTheDeviceOpensInTheNextFrameWithoutDownloading) {
    // A real download would take 101 frames here, so finishing after one shows that the installed
    // copy was used.
    AssetDeliveryStandIn* standIn = Install(100);
    ASSERT_TRUE(standIn->SetPresent("japanese", true));
    auto request = AssetDelivery::RetrieveAssetBundleAsync("japanese");
    StepFrames(1);
    ASSERT_TRUE(request->IsDone());
    EXPECT_EQ(request->assetBundle()->name(), "japanese");
}

// One way for a request to fail; PrintTo makes the test output show the case's name instead of raw
// bytes.
struct FailureCase {
    const char* name;
    std::string pack;
    EAssetDeliveryError failWith;
    // The frame in which the request ends, counted from 1. With three download frames, a failure
    // after the download falls in frame 4, and a pack refused at the start in frame 1.
    int framesToFail;
    EAssetDeliveryError expected;
    friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
};

class AssetDeliveryFailureTest : public AssetDeliveryStandInTest, public ::testing::WithParamInterface<FailureCase> {};

// Checks the frame before the failure as well as the failing one, so an error that comes too early
// is caught too.
TEST_P(AssetDeliveryFailureTest, EndsFailedWithItsCodeAndNothingInstalled) {
    const FailureCase& c = GetParam();
    AssetDeliveryStandIn* standIn = Install(3);
    AssetPackScript script;
    script.downloadFrames = 3;
    script.failWith = c.failWith;
    standIn->SetScript(c.pack, script);
    auto request = AssetDelivery::RetrieveAssetBundleAsync(c.pack);
    // For a case that fails in frame 1 this steps 0 frames, and the check below sees the request
    // as it was handed out.
    StepFrames(c.framesToFail - 1);
    EXPECT_FALSE(request->IsDone());
    StepFrames(1);
    ASSERT_TRUE(request->IsDone());
    EXPECT_EQ(request->status(), EAssetDeliveryStatus::Failed);
    EXPECT_EQ(request->error(), c.expected);
    EXPECT_EQ(request->assetBundle(), nullptr);
    // A pack that doesn't open has already been copied, so it does count as downloaded and is left
    // out of this check.
    if (c.expected != EAssetDeliveryError::AssetBundleLoadingError) {
        EXPECT_FALSE(AssetDelivery::IsDownloaded(c.pack));
    }
}

// "../store/korean" leads from the store folder back to a pack that exists, so it is the name
// check that refuses it, not a missing file. "broken" exists and copies well, and fails when its
// index is read.
const FailureCase FAILURE_CASES[] = {
    {"UnknownPack", "french", EAssetDeliveryError::NoError, 1, EAssetDeliveryError::BundleUnavailable},
    {"NameLeavingTheStore", "../store/korean", EAssetDeliveryError::NoError, 1, EAssetDeliveryError::BundleUnavailable},
    {"NetworkErrorAfterTheDownload", "korean", EAssetDeliveryError::NetworkError, 4, EAssetDeliveryError::NetworkError},
    {"AccessDenied", "japanese", EAssetDeliveryError::AccessDenied, 4, EAssetDeliveryError::AccessDenied},
    {"PackThatDoesNotOpen", "broken", EAssetDeliveryError::NoError, 4, EAssetDeliveryError::AssetBundleLoadingError},
};
// The case name becomes part of the test name, where googletest accepts letters, digits and
// underscores, hence names without spaces.
INSTANTIATE_TEST_SUITE_P(Cases, AssetDeliveryFailureTest, ::testing::ValuesIn(FAILURE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AssetDeliveryStandInTest, WaitingForWifiHoldsTheDownloadUntilTheDialogIsAccepted) {
    AssetDeliveryStandIn* standIn = Install(2);
    AssetPackScript script;
    script.downloadFrames = 2;
    script.waitForWifi = true;
    standIn->SetScript("korean", script);
    auto request = AssetDelivery::RetrieveAssetBundleAsync("korean");
    // Far more frames than the two the download needs, so a pack that ignored the wait would be
    // finished by now.
    StepFrames(30);
    EXPECT_EQ(request->status(), EAssetDeliveryStatus::WaitingForWifi);
    EXPECT_EQ(request->downloadProgress(), 0.0f);

    auto dialog = AssetDelivery::ShowCellularDataConfirmation();
    EXPECT_FALSE(dialog->IsDone());
    // In this frame the download is stepped before the dialog is answered, so the pack is still
    // waiting when the frame ends.
    StepFrames(1);
    ASSERT_TRUE(dialog->IsDone());
    EXPECT_TRUE(dialog->accepted());
    EXPECT_EQ(dialog->error(), EAssetDeliveryError::NoError);
    EXPECT_EQ(request->status(), EAssetDeliveryStatus::WaitingForWifi) << "the pack moves in the frame after";
    // The first of two download frames, hence 1 / 2 = 0.5 below.
    StepFrames(1);
    EXPECT_EQ(request->status(), EAssetDeliveryStatus::Downloading);
    EXPECT_EQ(request->downloadProgress(), 0.5f);
    // The first of these frames brings progress to 1, the second installs and opens the pack.
    StepFrames(2);
    ASSERT_TRUE(request->IsDone());
    EXPECT_EQ(request->assetBundle()->name(), "korean");
}

// One scripted answer and what the dialog must report; packWaits false stands for a dialog shown
// while no download needs it.
struct DialogCase {
    const char* name;
    bool packWaits;
    EWifiAnswer answer;
    bool accepted;
    EAssetDeliveryError error;
    friend void PrintTo(const DialogCase& c, std::ostream* os) { *os << c.name; }
};

class AssetDeliveryDialogTest : public AssetDeliveryStandInTest, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(AssetDeliveryDialogTest, AnswersAsScriptedAndARefusedPackKeepsWaiting) {
    const DialogCase& c = GetParam();
    AssetDeliveryStandIn* standIn = Install(2);
    AssetPackScript script;
    // This script keeps the default of 30 download frames, so in the case without waiting the
    // download is still running when the dialog is answered.
    script.waitForWifi = c.packWaits;
    script.wifiAnswer = c.answer;
    // Differs from the default InternalError, so the failing case shows that the scripted error is
    // the one passed on.
    script.dialogError = EAssetDeliveryError::Canceled;
    standIn->SetScript("korean", script);
    auto request = AssetDelivery::RetrieveAssetBundleAsync("korean");
    StepFrames(1);
    auto dialog = AssetDelivery::ShowCellularDataConfirmation();
    StepFrames(1);
    ASSERT_TRUE(dialog->IsDone());
    EXPECT_EQ(dialog->accepted(), c.accepted);
    EXPECT_EQ(dialog->error(), c.error);
    // Neither a refusal nor a dialog error ends the request; it must still be waiting ten frames
    // later.
    if (c.packWaits && !c.accepted) {
        StepFrames(10);
        EXPECT_EQ(request->status(), EAssetDeliveryStatus::WaitingForWifi);
    }
}

// A refusal is an answer, not an error, so it reports NoError with accepted false. With nothing
// waiting, the scripted Accept isn't used and the dialog fails.
const DialogCase DIALOG_CASES[] = {
    {"Accepted", true, EWifiAnswer::Accept, true, EAssetDeliveryError::NoError},
    {"Refused", true, EWifiAnswer::Refuse, false, EAssetDeliveryError::NoError},
    {"DialogFails", true, EWifiAnswer::DialogError, false, EAssetDeliveryError::Canceled},
    {"NothingWaits", false, EWifiAnswer::Accept, false, EAssetDeliveryError::NetworkUnrestricted},
};
INSTANTIATE_TEST_SUITE_P(Cases, AssetDeliveryDialogTest, ::testing::ValuesIn(DIALOG_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// Both packs are removed in the same frame, one with the default script and one with a scripted
// error, so the error must stay with its own pack.
TEST_F(AssetDeliveryStandInTest, RemovalTakesThePackOffTheDeviceUnlessScriptedToFail) {
    AssetDeliveryStandIn* standIn = Install();
    // SetPresent installs at once, so no download frames are needed before the removal.
    standIn->SetPresent("korean", true);
    standIn->SetPresent("japanese", true);
    AssetPackScript stubborn;
    stubborn.removalError = EAssetDeliveryError::InternalError;
    standIn->SetScript("japanese", stubborn);

    auto removed = AssetDelivery::RemoveAssetPack("korean");
    auto kept = AssetDelivery::RemoveAssetPack("japanese");
    EXPECT_FALSE(removed->IsDone());
    // The request alone leaves the files in place.
    EXPECT_TRUE(AssetDelivery::IsDownloaded("korean")) << "removal happens in the frame's poll";
    StepFrames(1);
    ASSERT_TRUE(removed->IsDone());
    ASSERT_TRUE(kept->IsDone());
    EXPECT_EQ(removed->error(), EAssetDeliveryError::NoError);
    EXPECT_EQ(kept->error(), EAssetDeliveryError::InternalError);
    EXPECT_FALSE(AssetDelivery::IsDownloaded("korean"));
    EXPECT_TRUE(AssetDelivery::IsDownloaded("japanese"));
}

TEST_F(AssetDeliveryStandInTest, SizeIsThePackBytesAndAnUnknownPackIsAnError) {
    Install();
    auto size = AssetDelivery::GetDownloadSize("korean");
    auto unknown = AssetDelivery::GetDownloadSize("french");
    StepFrames(1);
    ASSERT_TRUE(size->IsDone());
    EXPECT_EQ(size->error(), EAssetDeliveryError::NoError);
    // Added up from the two files the pack consists of. Nothing was downloaded, so the size has to
    // come from the store side.
    const auto expected =
        fs::file_size(_root / "store/korean/index.json") + fs::file_size(_root / "store/korean/hello.txt");
    EXPECT_EQ(size->size(), static_cast<int64_t>(expected));
    ASSERT_TRUE(unknown->IsDone());
    EXPECT_EQ(unknown->error(), EAssetDeliveryError::BundleUnavailable);
}

// No frame is stepped: calls are recorded when they are made, not when they are settled, and even
// an empty pack name leaves its entry.
TEST_F(AssetDeliveryStandInTest, EveryCallIsRecordedInOrder) {
    AssetDeliveryStandIn* standIn = Install();
    AssetDelivery::IsDownloaded("");
    AssetDelivery::RemoveAssetPack("korean");
    AssetDelivery::RetrieveAssetBundleAsync("japanese");
    AssetDelivery::ShowCellularDataConfirmation();
    AssetDelivery::GetDownloadSize("japanese");
    EXPECT_EQ(standIn->calls(), (std::vector<std::string>{
                                    "IsDownloaded()", "RemoveAssetPack(korean)", "RetrieveAssetBundleAsync(japanese)",
                                    "ShowCellularDataConfirmation()", "GetDownloadSize(japanese)"}));
}

// The raw pointer from Install isn't kept here, since the reset drops the backend it would point
// to.
TEST_F(AssetDeliveryStandInTest, EngineResetForgetsTheBackend) {
    Install();
    EXPECT_NE(AssetDelivery::backend(), nullptr);
    ResetEngine();
    EXPECT_EQ(AssetDelivery::backend(), nullptr);
}

}  // namespace
