/*
 * Each test drives the manager through a whole bundle load: it sets the device language, the build
 * kind and perhaps a stored name or a scripted store, then starts the load and steps frames. These
 * settings come before StartLoad because the load picks its road there, and a packaged bundle even
 * answers within that call. The outcome object gathers progress and results as frames pass, so
 * checks before and after StepFrames pin the timing as well as the values. The store's call list
 * and the stored bundle name show what the load did besides returning a bundle.
 */
#include "modules/localize/LocalizeResourceManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "engine/assets/AssetBundle.h"
#include "engine/core/Application.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "modules/localize/AosBundleLoadErrorInfo.h"
#include "modules/localize/AssetBundleDownloader.h"
#include "modules/localize/LocalizeTest.h"

namespace {

namespace fs = std::filesystem;
using namespace Tovix::Module::Localize;
using Engine::EAssetDeliveryError;
using Engine::ESystemLanguage;
using Engine::PlayerPrefs;
using Testing::LocalizeTest;

// The default text tells a key that was never written apart from one stored with an empty name.
std::string StoredName() { return PlayerPrefs::GetString(LocalizeResourceManager::ASSET_BUNDLE_KEY, "<absent>"); }

// The component count is taken after several BundleDownloader() calls, so it also shows that
// repeated lookups add no second downloader.
TEST_F(LocalizeTest, InstanceIsOnePersistentObjectCarryingItsDownloader) {
    LocalizeResourceManager* manager = Manager();
    EXPECT_EQ(Manager(), manager);
    Engine::GameObject* go = manager->gameObject();
    EXPECT_EQ(go->name(), "LocalizeResourceManager");
    EXPECT_TRUE(go->dontDestroyOnLoad());
    ASSERT_NE(manager->BundleDownloader(), nullptr);
    EXPECT_EQ(manager->BundleDownloader()->gameObject(), go);
    EXPECT_EQ(go->GetComponents<AssetBundleDownloader>().size(), 1u);
}

// The name becomes the suffix of the test's name, so it must be unique in the table and hold only
// letters, digits or underscores. PrintTo makes a failure show that name instead of the struct's
// raw bytes.
struct ChoiceCase {
    const char* name;
    ESystemLanguage language;
    bool debugBuild;
    std::string bundle;
    friend void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }
};

class BundleChoiceTest : public LocalizeTest, public ::testing::WithParamInterface<ChoiceCase> {};

// The device language picks the bundle on both roads; debug builds read the packaged folder and
// never ask the store, release builds fetch the pack.
TEST_P(BundleChoiceTest, DeviceLanguagePicksTheBundle) {
    const ChoiceCase& c = GetParam();
    SetLanguage(c.language);
    Engine::Device::SetDebugBuild(c.debugBuild);
    // Has to be a reference: results and progress are written during later frames, and a copy
    // would stay as it was just after the start.
    auto& outcome = StartLoad();
    // Ten frames leave room to spare; an unscripted download gives its result on frame 5.
    StepFrames(10);
    ASSERT_EQ(outcome.results, 1);
    EXPECT_TRUE(outcome.success);
    ASSERT_TRUE(Manager()->HasAssetBundle());
    EXPECT_EQ(Manager()->assetBundle()->name(), c.bundle);
    EXPECT_TRUE(Logged(Engine::Format("#: Device Language : <b>{0}</b> => Download Bundle : <b>{1}</b>",
                                      Engine::Device::LanguageName(c.language), c.bundle)));
    EXPECT_TRUE(Logged(c.debugBuild ? "#: isDebugBuild : <b>True</b>" : "#: isDebugBuild : <b>False</b>"));
    // Loading from the packaged folder stores the bundle's name on success, while the store road
    // leaves the key absent when no earlier name was there.
    if (c.debugBuild) {
        EXPECT_TRUE(standIn->calls().empty());
        EXPECT_TRUE(Logged("Load Assetbundle StreamingAssets"));
        EXPECT_FALSE(Logged("Load Assetbundle Android"));
        EXPECT_EQ(StoredName(), c.bundle);
    } else {
        // Only the last call is compared, because on a first run an IsDownloaded query with an
        // empty name comes before it.
        EXPECT_EQ(standIn->calls().back(), "RetrieveAssetBundleAsync(" + c.bundle + ")");
        EXPECT_TRUE(Logged("Load Assetbundle Android"));
        EXPECT_FALSE(Logged("Load Assetbundle StreamingAssets"));
        EXPECT_EQ(StoredName(), "<absent>") << "a download alone stores no name";
    }
}

// Chinese and ChineseSimplified share one bundle, but ChineseTraditional gets English, as do
// languages without a bundle of their own, such as French, and Unknown.
const ChoiceCase CHOICE_CASES[] = {
    {"EnglishRelease", ESystemLanguage::English, false, "english"},
    {"KoreanRelease", ESystemLanguage::Korean, false, "korean"},
    {"JapaneseRelease", ESystemLanguage::Japanese, false, "japanese"},
    {"SpanishRelease", ESystemLanguage::Spanish, false, "spanish"},
    {"IndonesianRelease", ESystemLanguage::Indonesian, false, "indonesian"},
    {"ChineseRelease", ESystemLanguage::Chinese, false, "chinese"},
    {"ChineseSimplifiedRelease", ESystemLanguage::ChineseSimplified, false, "chinese"},
    {"ChineseTraditionalRelease", ESystemLanguage::ChineseTraditional, false, "english"},
    {"FrenchRelease", ESystemLanguage::French, false, "english"},
    {"UnknownRelease", ESystemLanguage::Unknown, false, "english"},
    {"KoreanDebug", ESystemLanguage::Korean, true, "korean"},
    {"ChineseSimplifiedDebug", ESystemLanguage::ChineseSimplified, true, "chinese"},
    {"ChineseTraditionalDebug", ESystemLanguage::ChineseTraditional, true, "english"},
    {"IndonesianDebug", ESystemLanguage::Indonesian, true, "indonesian"},
};
INSTANTIATE_TEST_SUITE_P(Cases, BundleChoiceTest, ::testing::ValuesIn(CHOICE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocalizeTest, DebugBuildWithoutTheBundleFileFailsWithTheBaseRecordAndNoFallback) {
    // Packaged data holding English and Korean only.
    UseAssets(FixtureAssets());
    // Japanese is not in this folder but English is, so a fallback would have succeeded. The
    // failure therefore shows that debug builds do not try one.
    SetLanguage(ESystemLanguage::Japanese);
    Engine::Device::SetDebugBuild(true);
    auto& outcome = StartLoad();
    ASSERT_EQ(outcome.results, 1) << "the packaged folder answers at once";
    EXPECT_FALSE(outcome.success);
    EXPECT_FALSE(Manager()->HasAssetBundle());
    ASSERT_NE(outcome.error, nullptr);
    // No store was involved, so the record keeps code 0, and its message has empty brackets and
    // "unknown" in place of an error name.
    EXPECT_EQ(outcome.error->aosErrorInfo, 0);
    EXPECT_EQ(outcome.error->GetErrorStringOrEmpty(), "Failed to Load Bundle () : unknown");
    // The name is stored only after a successful load, so a failed one leaves the key untouched.
    EXPECT_EQ(StoredName(), "<absent>");
    EXPECT_TRUE(standIn->calls().empty());
}

TEST_F(LocalizeTest, ReleaseDownloadReportsProgressEveryFrameThenSucceedsOnce) {
    SetLanguage(ESystemLanguage::Korean);
    auto& outcome = StartLoad();
    // The first progress value comes from within StartLoad, before any frame has passed.
    EXPECT_EQ(outcome.progress, (std::vector<float>{0.0f}));
    StepFrames(4);
    // Four download frames add a quarter each: 0.25 after frame 1, 1.0 after frame 4. Quarters are
    // exact in binary floating point, so comparing with plain equality works here. The result
    // comes one frame after full progress, on frame 5.
    EXPECT_EQ(outcome.progress, (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_EQ(outcome.results, 0);
    StepFrames(1);
    ASSERT_EQ(outcome.results, 1);
    EXPECT_EQ(outcome.resultFrame, 5);
    EXPECT_TRUE(outcome.success);
    // Success hands over a record too, with code 0 and an empty message, so a non-null record does
    // not mean failure.
    ASSERT_NE(outcome.error, nullptr);
    EXPECT_EQ(outcome.error->aosErrorInfo, 0);
    EXPECT_EQ(outcome.error->GetErrorStringOrEmpty(), "");
    EXPECT_EQ(Manager()->assetBundle()->name(), "korean");
    // First run: nothing stored, so nothing to remove.
    EXPECT_EQ(standIn->calls(), (std::vector<std::string>{"IsDownloaded()", "RetrieveAssetBundleAsync(korean)"}));
    EXPECT_EQ(StoredName(), "<absent>");
    // Extra frames after the end show that neither callback runs again.
    StepFrames(10);
    EXPECT_EQ(outcome.results, 1);
    EXPECT_EQ(outcome.progress.size(), 5u);
}

TEST_F(LocalizeTest, WaitingForWifiAskedOnceThenAcceptedDownloadGoesOn) {
    SetLanguage(ESystemLanguage::Japanese);
    Engine::AssetPackScript script;
    script.downloadFrames = 2;
    // With two download frames the steps are 0, 0.5 and 1.0. The wait for Wi-Fi adds no progress
    // entry of its own, and the dialog is shown once although the load keeps running over several
    // frames.
    script.waitForWifi = true;
    script.wifiAnswer = Engine::EWifiAnswer::Accept;
    standIn->SetScript("japanese", script);
    auto& outcome = StartLoad();
    StepFrames(10);
    ASSERT_EQ(outcome.results, 1);
    EXPECT_TRUE(outcome.success);
    EXPECT_EQ(Manager()->assetBundle()->name(), "japanese");
    EXPECT_EQ(outcome.progress, (std::vector<float>{0.0f, 0.5f, 1.0f}));
    EXPECT_EQ(std::count(standIn->calls().begin(), standIn->calls().end(), "ShowCellularDataConfirmation()"), 1);
    EXPECT_FALSE(Engine::Application::isQuitRequested());
}

struct RefusalCase {
    const char* name;
    Engine::EWifiAnswer answer;
    friend void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }
};

class MobileDataRefusalTest : public LocalizeTest, public ::testing::WithParamInterface<RefusalCase> {};

// The quit takes the place of the result: onResult never runs, neither for success nor for
// failure, so a caller must not count on it to clean up after a refusal.
TEST_P(MobileDataRefusalTest, AppQuitsAndNoResultComes) {
    SetLanguage(ESystemLanguage::Spanish);
    Engine::AssetPackScript script;
    script.waitForWifi = true;
    script.wifiAnswer = GetParam().answer;
    standIn->SetScript("spanish", script);
    auto& outcome = StartLoad();
    StepFrames(3);
    EXPECT_TRUE(Engine::Application::isQuitRequested());
    EXPECT_EQ(outcome.results, 0);
    EXPECT_FALSE(Manager()->HasAssetBundle());
    EXPECT_FALSE(Logged("Load Assetbundle StreamingAssets")) << "no English fallback either";
}

// A dialog that itself fails is treated like a refusal, not like a download error, which would
// have led to packaged English.
const RefusalCase REFUSAL_CASES[] = {
    {"Refused", Engine::EWifiAnswer::Refuse},
    {"DialogError", Engine::EWifiAnswer::DialogError},
};
INSTANTIATE_TEST_SUITE_P(Cases, MobileDataRefusalTest, ::testing::ValuesIn(REFUSAL_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocalizeTest, NetworkErrorFallsBackToPackagedEnglishAndStillHandsOnTheRecord) {
    SetLanguage(ESystemLanguage::Korean);
    Engine::AssetPackScript script;
    script.downloadFrames = 4;
    script.failWith = EAssetDeliveryError::NetworkError;
    standIn->SetScript("korean", script);
    auto& outcome = StartLoad();
    // Four download frames are followed by the error on frame 5, and the fallback's result comes
    // on frame 6.
    StepFrames(5);
    EXPECT_TRUE(Logged("LoadAssetBundle Error : NetworkError"));
    EXPECT_EQ(outcome.results, 0) << "one frame passes after the error is logged";
    StepFrames(1);
    ASSERT_EQ(outcome.results, 1);
    EXPECT_EQ(outcome.resultFrame, 6);
    // Success means that some bundle is loaded, not that the wanted one was. Callers learn of the
    // failed download from the record, which keeps code 3 beside the English bundle.
    EXPECT_TRUE(outcome.success);
    ASSERT_NE(outcome.error, nullptr);
    EXPECT_EQ(outcome.error->aosErrorInfo, 3);
    EXPECT_EQ(outcome.error->GetErrorStringOrEmpty(),
              "Failed to Load Bundle (NetworkError) : Network error. Unable to obtain asset pack details.");
    EXPECT_EQ(Manager()->assetBundle()->name(), "english");
    // The fallback goes through the packaged folder, so it stores "english" although the device
    // language is Korean. A later load then sees English as the previous bundle.
    EXPECT_EQ(StoredName(), "english");
}

TEST_F(LocalizeTest, FailedDownloadWithoutPackagedEnglishReportsFailureWithTheDownloadRecord) {
    UseAssets(temp().string());  // an app that packaged no bundles at all
    SetLanguage(ESystemLanguage::Korean);
    Engine::AssetPackScript script;
    script.downloadFrames = 2;
    script.failWith = EAssetDeliveryError::InsufficientStorage;
    standIn->SetScript("korean", script);
    auto& outcome = StartLoad();
    StepFrames(10);
    ASSERT_EQ(outcome.results, 1);
    EXPECT_FALSE(outcome.success);
    ASSERT_NE(outcome.error, nullptr);
    // Code 7 comes from the download. The failed fallback does not replace it with its own record,
    // which would carry code 0.
    EXPECT_EQ(outcome.error->aosErrorInfo, 7);
    EXPECT_FALSE(Manager()->HasAssetBundle());
    EXPECT_EQ(StoredName(), "<absent>");
}

TEST_F(LocalizeTest, ChangedLanguageRemovesThePreviousPackAndStoresTheNewNameBeforeDownloading) {
    PlayerPrefs::SetString(LocalizeResourceManager::ASSET_BUNDLE_KEY, "korean");
    // Puts the old pack on the device, so that there is something to remove.
    ASSERT_TRUE(standIn->SetPresent("korean", true));
    SetLanguage(ESystemLanguage::Japanese);
    auto& outcome = StartLoad();
    // Without a removal the first 0.0 would already be here after StartLoad.
    EXPECT_TRUE(outcome.progress.empty()) << "the download waits for the removal";
    StepFrames(1);
    // One frame completes the removal, and the new name is stored then, before the Japanese bundle
    // has arrived.
    EXPECT_EQ(StoredName(), "japanese");
    EXPECT_FALSE(fs::exists(temp() / "device" / "korean"));
    StepFrames(10);
    ASSERT_EQ(outcome.results, 1);
    EXPECT_TRUE(outcome.success);
    EXPECT_EQ(Manager()->assetBundle()->name(), "japanese");
    EXPECT_EQ(standIn->calls(), (std::vector<std::string>{"IsDownloaded(korean)", "RemoveAssetPack(korean)",
                                                          "RetrieveAssetBundleAsync(japanese)"}));
}

TEST_F(LocalizeTest, FailedRemovalKeepsTheStoredNameAndDownloadsAnyway) {
    PlayerPrefs::SetString(LocalizeResourceManager::ASSET_BUNDLE_KEY, "korean");
    ASSERT_TRUE(standIn->SetPresent("korean", true));
    Engine::AssetPackScript stubborn;
    stubborn.downloadFrames = 2;
    stubborn.removalError = EAssetDeliveryError::InternalError;
    standIn->SetScript("korean", stubborn);
    SetLanguage(ESystemLanguage::Japanese);
    auto& outcome = StartLoad();
    StepFrames(10);
    ASSERT_EQ(outcome.results, 1);
    EXPECT_TRUE(outcome.success);
    EXPECT_EQ(Manager()->assetBundle()->name(), "japanese");
    // The name still points to the pack whose removal failed, although Japanese is now loaded. The
    // stored name and the loaded bundle can therefore differ.
    EXPECT_EQ(StoredName(), "korean");
}

TEST_F(LocalizeTest, SameLanguageAsStoredRemovesNothingAndOpensThePackOnTheDevice) {
    PlayerPrefs::SetString(LocalizeResourceManager::ASSET_BUNDLE_KEY, "korean");
    ASSERT_TRUE(standIn->SetPresent("korean", true));
    SetLanguage(ESystemLanguage::Korean);
    auto& outcome = StartLoad();
    // One frame is enough because the pack is already on the device; a fresh download needs five.
    StepFrames(1);
    ASSERT_EQ(outcome.results, 1);
    EXPECT_TRUE(outcome.success);
    EXPECT_EQ(standIn->calls(), (std::vector<std::string>{"RetrieveAssetBundleAsync(korean)"}));
    // Kept below the comparison of calls(), since that list records IsDownloaded queries too.
    EXPECT_TRUE(Engine::AssetDelivery::IsDownloaded("korean"));
}

TEST_F(LocalizeTest, WithoutAStoreReleaseBuildsRunOnPackagedEnglish) {
    // The reset also clears the fixture's setup, so the assets folder and the owner object are set
    // again before the load starts.
    Engine::ResetEngine();  // drops the stand-in; the engine then has no asset delivery at all
    UseAssets(HOSPITAL_ASSETS_DIR);
    owner = Engine::GameObject::Create("test");
    SetLanguage(ESystemLanguage::Korean);
    auto& outcome = StartLoad();
    StepFrames(2);
    ASSERT_EQ(outcome.results, 1);
    EXPECT_TRUE(outcome.success);
    EXPECT_EQ(outcome.error->aosErrorInfo, static_cast<int>(EAssetDeliveryError::PlayStoreNotFound));
    EXPECT_EQ(Manager()->assetBundle()->name(), "english");
}

TEST_F(LocalizeTest, LoadStreamingAssetDefaultLoadsPackagedEnglish) {
    EXPECT_FALSE(Manager()->HasAssetBundle());
    EXPECT_TRUE(Manager()->LoadStreamingAssetDefault());
    EXPECT_EQ(Manager()->assetBundle()->name(), "english");
    EXPECT_EQ(Manager()->GetPrevBundleName(), "english");
    UseAssets(temp().string());
    EXPECT_FALSE(Manager()->LoadStreamingAssetDefault());
    // A failed load also drops the English bundle loaded a moment before; the old one is not kept
    // as a reserve.
    EXPECT_FALSE(Manager()->HasAssetBundle());
}

}  // namespace
