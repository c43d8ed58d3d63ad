// The sticker book's play script as a player plays it: the `hospital` program run headless on
// "StickerMap01" with assets/road/sticker_book.input, stopped after each of its moves, read back
// from the stored settings it leaves; then started again on them to show the map.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <variant>

#include "app/ProgramRun.h"
#include "engine/math/Color32.h"
#include "engine/platform/sdl/SdlImage.h"
#include "engine/storage/SettingsDatabase.h"
#include "hub/sticker_book/StickerDataManager.h"

namespace {

namespace fs = std::filesystem;
using Store = Tovix::Module::StickerBook::Scripts::StickerDataManager;

// The path starts from HOSPITAL_ASSETS_DIR, fixed when the test is built, so the run does not
// depend on the working directory.
const std::string SCRIPT = std::string(HOSPITAL_ASSETS_DIR) + "/road/sticker_book.input";

App::Testing::ProgramRun Hospital(const std::string& arguments) {
    return App::Testing::RunProgram("--language english --debug-build --scene StickerMap01 " + arguments);
}

class StickerBookRoad : public ::testing::Test {
protected:
    void SetUp() override {
        // Test name and process id together keep tests running side by side from sharing settings
        // files or pictures.
        dir = fs::temp_directory_path() /
              ("sticker-road-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
               std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ignored;
        // With an error code passed in, a failed removal does not throw out of TearDown.
        fs::remove_all(dir, ignored);
    }
    // What the settings at `path` hold for the doctor (sticker 0) on the town's map (map 0).
    struct Doctor {
        bool placed = false;
        float x = 0, y = 0;
        int layer = 0, flip = 0;
        int owned = 0;
    };
    // Opens the settings database the program left and picks the doctor's values out of the loaded
    // map. A doctor who is not on the map comes back with placed false and zeros.
    static Doctor Read(const std::string& path) {
        Engine::PrefMap values;
        auto store = Engine::SettingsDatabase::Open(path, values);
        Doctor d;
        auto get = [&](const char* format) -> const Engine::PrefValue* {
            auto it = values.find(Store::AttachKey(format, 0, 0));
            return it == values.end() ? nullptr : &it->second;
        };
        // The stored x decides whether he counts as placed; y, layer and flip are read on the
        // understanding that they are stored along with it.
        if (const auto* x = get(Store::STICKER_ATTACH_INFO_POSITION_X_FORAMT)) {
            d.placed = true;
            d.x = std::get<float>(*x);
            d.y = std::get<float>(*get(Store::STICKER_ATTACH_INFO_POSITION_Y_FORAMT));
            d.layer = std::get<int>(*get(Store::STICKER_ATTACH_INFO_LAYER));
            d.flip = std::get<int>(*get(Store::STICKER_ATTACH_INFO_FLIP));
        }
        // Counts the ownership keys that exist for ids 0 to 14, whatever value they hold, so a
        // full collection gives 15.
        for (int id = 0; id < 15; ++id) d.owned += values.count(Store::OwnKey(id)) > 0;
        return d;
    }

    fs::path dir;
};

TEST_F(StickerBookRoad, TheScriptPlacesMovesTurnsAndRemovesTheDoctor) {
    // Each stage gives the second at which the program stops, chosen to fall after one move of the
    // script and before the next, and what the settings must hold by then.
    struct Stage {
        const char* name;
        double seconds;
        bool placed;
        float x, y;
        int flip;
    } stages[] = {
        {"pulled out onto the map", 14.0, true, 0.0f, 0.6f, 0},
        {"moved to the right", 16.0, true, 2.6f, 1.1f, 0},
        {"tapped: turned round", 17.5, true, 2.6f, 1.1f, 1},
        {"dragged onto the carousel: gone home", 21.0, false, 0, 0, 0},
    };
    for (const Stage& s : stages) {
        SCOPED_TRACE(s.name);
        // Every stage plays the script from its beginning on a settings file of its own, such as
        // "14.000000.db", so no stage inherits the sticker of the one before.
        const std::string settings = (dir / (std::to_string(s.seconds) + ".db")).string();
        const App::Testing::ProgramRun run = Hospital("--headless --input " + SCRIPT + " --settings " + settings +
                                                      " --seconds " + std::to_string(s.seconds));
        ASSERT_EQ(run.status, 0) << run.out;
        EXPECT_NE(run.out.find("scene loaded: StickerMap02"), std::string::npos) << "the visit to the seaside";
        const Doctor d = Read(settings);
        EXPECT_EQ(d.owned, 15);
        ASSERT_EQ(d.placed, s.placed);
        // Once he has gone home no position or flip is stored, so there is nothing further to
        // compare.
        if (!s.placed) continue;
        // A tolerance of 0.02 units is two pixels at the 100 pixels per unit used for the picture
        // below.
        EXPECT_NEAR(d.x, s.x, 0.02f);
        EXPECT_NEAR(d.y, s.y, 0.02f);
        EXPECT_EQ(d.flip, s.flip);
        EXPECT_GE(d.layer, 10);
    }
}

TEST_F(StickerBookRoad, TheNextStartShowsTheDoctorWhereHeWasLeft) {
    const std::string settings = (dir / "device.db").string();
    // At 17.5 seconds he has been moved and turned round but not yet dragged back to the carousel,
    // so position and flip both differ from their defaults.
    ASSERT_EQ(Hospital("--headless --input " + SCRIPT + " --settings " + settings + " --seconds 17.5").status, 0);
    const Doctor before = Read(settings);
    ASSERT_TRUE(before.placed);

    const std::string picture = (dir / "map.png").string();
    // The second start gets the same settings but no input script, so nothing moves him before the
    // picture is taken.
    const App::Testing::ProgramRun run =
        Hospital("--screenshot " + picture + " --settings " + settings + " --seconds 1");
    ASSERT_EQ(run.status, 0) << run.out;
    const Doctor after = Read(settings);
    EXPECT_TRUE(after.placed);
    // Exact equality is meant here: loading and showing the map must leave the stored numbers
    // untouched.
    EXPECT_EQ(after.x, before.x);
    EXPECT_EQ(after.y, before.y);
    EXPECT_EQ(after.layer, before.layer);
    EXPECT_EQ(after.flip, before.flip);

    std::string error;
    const auto image = Engine::SdlImage::LoadPng(picture, &error);
    ASSERT_TRUE(image) << error;
    // Around where he lies (screen pixels), his coat and face cover the town's sky.
    const int cx = 640 + static_cast<int>(before.x * 100), cy = 360 - static_cast<int>(before.y * 100) + 15;
    int sky = 0, elsewhere = 0;
    const Engine::Color32 SKY(0xbf, 0xe9, 0xff, 255);
    auto isSky = [&](Engine::Color32 c) {
        return std::abs(c.r - SKY.r) <= 8 && std::abs(c.g - SKY.g) <= 8 && std::abs(c.b - SKY.b) <= 8;
    };
    // The square is 40 by 40, 1600 pixels. Fewer than 200 may be sky where he lies, while more
    // than 1400 must be sky in the same square 200 pixels to the left, which shows that the map
    // was drawn and that he is what covers it.
    for (int y = cy - 20; y < cy + 20; ++y)
        for (int x = cx - 20; x < cx + 20; ++x) {
            sky += isSky(image->At(x, y));
            elsewhere += isSky(image->At(x - 200, y));
        }
    EXPECT_LT(sky, 200);
    EXPECT_GT(elsewhere, 1400) << "open sky beside him";
}

}  // namespace
