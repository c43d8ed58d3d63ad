#pragma once

// Shared by the sticker book's tests: the stage fixture with the sticker book's types, a map scene
// of the shipped assets, the player's pointer in world units, and the pieces of the scene.

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>

#include "engine/math/Vector3.h"
#include "stage/common/StageTest.h"

namespace Tovix::Module::StickerBook::Scripts {
class Sticker;
class StickerBoard;
class StickerBookManager;
class StickerContents;
class StickerDataManager;
class StickerPanel;
class StickerSlot;
}  // namespace Tovix::Module::StickerBook::Scripts

namespace StickerBookTesting {

namespace Scripts = Tovix::Module::StickerBook::Scripts;
using Engine::Vector3;

// The opening slide of the strip lasts 3.8 s.
inline constexpr double OPENING_SLIDE = 3.8;

class StickerBookTest : public StageTesting::StageTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // "StickerMap0N", loaded and past its first frame. With `waitForSlide`, also past the
    // strip's opening slide.
    void OpenMap(int number, bool waitForSlide = true);
    // The same, with `beforeStart` run on the loaded scene before its first frame.
    void OpenMapWith(int number, const std::function<void()>& beforeStart, bool waitForSlide = true);
    // Stored settings in a file of this test's own, which a Restart keeps.
    void UseSettingsFile();
    // The app closed and started again on the same stored settings.
    void Restart();

    static Scripts::StickerBookManager* Manager();
    static Scripts::StickerPanel* Panel();
    static Scripts::StickerBoard* Board();
    static Scripts::StickerContents* Contents();
    static Scripts::StickerDataManager* Store();
    // The slot showing that sticker, or null.
    static Scripts::StickerSlot* SlotOf(int id);
    static Scripts::Sticker* PlacedSticker(int id);

    static void Own(std::initializer_list<int> ids);

    // The pointer, one frame per call.
    void Press(const Vector3& at);
    void MoveTo(const Vector3& to);
    void Release(const Vector3& at);
    // Press, still for `hold` seconds, move in `steps` frames, release; then `settle` seconds.
    void Drag(const Vector3& from, const Vector3& to, double hold = 0.2, int steps = 10, double settle = 1.0);
    // A sticker owned, pulled out of its slot and dropped at `to`.
    Scripts::Sticker* Place(int id, const Vector3& to);

    std::string settingsPath;
};

}  // namespace StickerBookTesting
