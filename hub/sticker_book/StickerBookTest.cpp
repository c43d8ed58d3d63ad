/*
 * Drives the sticker book's map scenes with a headless pointer for the tests built on this
 * fixture. SetUp registers the types and the world to screen mapping; a test may then choose a
 * settings file, mark stickers as owned and open a map. The pointer helpers each set the pointer
 * and step one frame, Drag is built from them and Place from Drag. The lookups search the loaded
 * scene on every call. UseSettingsFile, Restart and TearDown share settingsPath: while it is set,
 * TearDown deletes that file.
 */
#include "hub/sticker_book/StickerBookTest.h"

#include <unistd.h>

#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/headless/HeadlessInput.h"
#include "engine/render/Camera.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Storage.h"
#include "hub/sticker_book/Sticker.h"
#include "hub/sticker_book/StickerBoard.h"
#include "hub/sticker_book/StickerBookManager.h"
#include "hub/sticker_book/StickerBookTypes.h"
#include "hub/sticker_book/StickerContents.h"
#include "hub/sticker_book/StickerDataManager.h"
#include "hub/sticker_book/StickerPanel.h"
#include "hub/sticker_book/StickerSlot.h"
#include "modules/sound/SoundTypes.h"
#include "stage/tools/ToolsTypes.h"

namespace StickerBookTesting {

namespace fs = std::filesystem;
using Headless = Engine::Headless::HeadlessInput;

using StageTesting::FindInScene;

void StickerBookTest::SetUp() {
    StageTest::SetUp();
    auto& registry = Engine::TypeRegistry::Instance();
    Tovix::Module::Sound::RegisterSoundTypes(registry);
    RegisterStageToolsTypes(registry);
    Scripts::RegisterStickerBookTypes(registry);
    // The camera is looked up at each conversion, so the mapping follows whichever scene is
    // loaded; a scene with a main camera must be open before the pointer is used.
    Headless::SetWorldToScreen([](const Vector3& w) {
        const Vector3 s = Engine::Camera::main()->WorldToScreenPoint(w);
        return Engine::Vector2(s.x, s.y);
    });
}

void StickerBookTest::TearDown() {
    // Storage is shut down before its files are deleted below, so that it no longer has them in
    // use.
    Engine::ShutdownStorage();
    StageTest::TearDown();
    if (!settingsPath.empty()) {
        std::error_code ignored;
        // SQLite may leave side files beside the database under these suffixes; those that do not
        // exist are passed over.
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(settingsPath + suffix, ignored);
    }
}

void StickerBookTest::UseSettingsFile() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    settingsPath = (fs::temp_directory_path() /
                    (std::string("sticker-book-") + test->name() + "-" + std::to_string(::getpid()) + ".db"))
                       .string();
    Engine::InstallStorage(settingsPath);
}

void StickerBookTest::Restart() {
    const std::string path = settingsPath;
    // With the path cleared, TearDown leaves the file on disk. It is put back afterwards so that
    // storage reopens the same file and the final TearDown removes it.
    settingsPath.clear();
    TearDown();
    SetUp();
    settingsPath = path;
    Engine::InstallStorage(settingsPath);
}

void StickerBookTest::OpenMap(int number, bool waitForSlide) {
    OpenMapWith(
        number, [] {}, waitForSlide);
}

void StickerBookTest::OpenMapWith(int number, const std::function<void()>& beforeStart, bool waitForSlide) {
    // A failed load ends this helper at once, before beforeStart or any frame runs.
    ASSERT_TRUE(Engine::SceneManager::LoadSceneNow("StickerMap0" + std::to_string(number)));
    beforeStart();
    StepFrames(1);
    if (waitForSlide) StepSeconds(OPENING_SLIDE + 0.2);
}

Scripts::StickerBookManager* StickerBookTest::Manager() { return FindInScene<Scripts::StickerBookManager>(); }
Scripts::StickerPanel* StickerBookTest::Panel() { return FindInScene<Scripts::StickerPanel>(); }
Scripts::StickerBoard* StickerBookTest::Board() { return FindInScene<Scripts::StickerBoard>(); }
Scripts::StickerContents* StickerBookTest::Contents() { return FindInScene<Scripts::StickerContents>(); }
Scripts::StickerDataManager* StickerBookTest::Store() { return FindInScene<Scripts::StickerDataManager>(); }

// Finds a sticker only while a slot of the strip shows it; an id that is scrolled out gives null.
Scripts::StickerSlot* StickerBookTest::SlotOf(int id) {
    for (Scripts::StickerSlot* slot : Contents()->GetSlotList())
        if (slot->Id() == id) return slot;
    return nullptr;
}

Scripts::Sticker* StickerBookTest::PlacedSticker(int id) {
    for (Scripts::Sticker* sticker : Board()->Stickers())
        if (sticker->Id() == id) return sticker;
    return nullptr;
}

// Writes the stored keys and leaves existing slots alone. Slots take their state when shown, so
// call this before opening the map or refresh the carousel afterwards.
void StickerBookTest::Own(std::initializer_list<int> ids) {
    for (int id : ids) Engine::PlayerPrefs::SetInt(Scripts::StickerDataManager::OwnKey(id), 1);
}

void StickerBookTest::Press(const Vector3& at) {
    Headless::PressWorld(at);
    StepFrames(1);
}

void StickerBookTest::MoveTo(const Vector3& to) {
    Headless::MoveWorld(to);
    StepFrames(1);
}

void StickerBookTest::Release(const Vector3& at) {
    Headless::ReleaseWorld(at);
    StepFrames(1);
}

void StickerBookTest::Drag(const Vector3& from, const Vector3& to, double hold, int steps, double settle) {
    Press(from);
    StepSeconds(hold);
    // The moves are even parts of the way: with 10 steps the first covers a tenth and the last
    // lands exactly on `to`, where the release follows.
    for (int i = 1; i <= steps; ++i) MoveTo(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
    Release(to);
    StepSeconds(settle);
}

Scripts::Sticker* StickerBookTest::Place(int id, const Vector3& to) {
    Scripts::StickerSlot* slot = SlotOf(id);
    if (!slot) {
        ADD_FAILURE() << "no slot shows sticker " << id;
        return nullptr;
    }
    Drag(slot->transform()->position(), to);
    // Null here means that the drag ran but the board holds no such sticker after the settling
    // time.
    return PlacedSticker(id);
}

}  // namespace StickerBookTesting
