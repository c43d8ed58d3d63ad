#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "hub/sticker_book/StickerResourceData.h"

namespace Engine {
class BoxCollider2D;
class Prefab;
class Transform;
class TypeRegistry;
}  // namespace Engine

namespace Tovix::Module::Input {
class UserInput;
}

namespace Tovix::Module::StickerBook::Scripts {

class Sticker;
class StickerBoard;
class StickerContents;
class StickerSlot;

// The touches of a map scene: the carousel strip scrolls with the finger and slides on after a
// flick; a finger held still on an owned slot for a tenth of a second pulls its sticker out,
// which follows the finger until it is dropped. A dropped or moved sticker sticks where it lies
// inside the map area (jumping clear of the buttons' spots, or in from the map's rim), or flies
// back into its slot and leaves the map. A sticker tapped where it lies turns to face the other
// way.
class StickerPanel : public Engine::Behaviour {
public:
    const float TWEEN_STICKER_ATTACH_SCALE_VALUE = 1.2f;
    const float TWEEN_STICKER_ATTACH_DURATION = 0.1f;
    const float TWEEN_STICKER_REWIND_SCALE_VALUE = 1.1f;
    const float TWEEN_STICKER_REWIND_DURATION = 0.1f;
    const float STICKER_SLOT_TOUCH_DURATION = 0.1f;
    const float DRAG_DISTANCE_LIMIT = 0.1f;
    // A pulled-out or picked-up sticker's size.
    static constexpr float STICKER_SCALE = 0.3f;

    Engine::Ref<StickerBoard> board;
    Engine::Ref<StickerContents> contents;
    std::shared_ptr<Engine::Prefab> stickerPrf;
    // [0] the map, where stickers stick; [1] around it, where a dropped sticker is pulled in.
    std::vector<Engine::Ref<Engine::BoxCollider2D>> attachableCollider;
    Engine::Ref<Engine::BoxCollider2D> stickerMovableArea;
    // The spots of the on-screen buttons, which a sticker must not cover.
    std::vector<Engine::Ref<Engine::BoxCollider2D>> blockAreas;
    int32_t mapId = 0;
    float dragScale = 100;
    float slideVelScale = 100;
    std::string sceneType;
    bool interactable = true;

    void Awake() override;
    void Start() override;
    void Update() override;

    // The strip's opening slide, there and back.
    void AutoSliding();

    void OnPress(Input::UserInput* sender);
    void OnDrag(Input::UserInput* sender);
    void OnRelease(Input::UserInput* sender);
    void OnScrollRelease();
    void OnPressSlot(StickerSlot* stickerSlot);
    void OnReleaseSlot(StickerSlot* stickerSlot);
    void OnPressSticker(Sticker* sticker);
    void OnReleaseSticker(Sticker* sticker);
    Sticker* GenerateSticker(const StickerResourceData::Info& info, const std::string& sceneType);
    void AttachSticker(Sticker* sticker);
    void RewindSticker(Sticker* sticker, Engine::Action<> endCallback);
    void MoveToSatetyArea(Sticker* sticker, Engine::Action<> cb);
    bool IsExistUI(Sticker* sticker) const;
    Engine::Vector3 GetTempStickerPos(const Engine::Vector3& to) const;
    void InitTempStickerInput(Sticker* sticker);
    StickerSlot* GetCurPointSitckerSlot() const;
    Engine::Routine CCheckTouchDuration();

    // Read by tests and the scene's controller.
    bool playedSlideTween() const { return _playedSlideTween; }
    bool isRewind() const { return _isRewind; }
    bool canSlide() const { return _canSlide; }
    Sticker* pulledSticker() const { return _tempSticker.Get(); }

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    // Each frame, outside the opening slide: the strip follows the finger or slides on, and a
    // pulled-out sticker follows the finger.
    void UpdateScrollInput();
    void UpdateStickerInput();
    Engine::Transform* Strip() const;
    void SetStripX(float x);
    // The sticker lies wholly inside attachable area `index`.
    bool IsInside(Sticker* sticker, size_t index) const;
    // Where a dropped sticker goes: stuck on the map, pulled in first, or sent back to its slot.
    void Drop(Sticker* sticker);
    void StopTouchTimer();

    Engine::Ref<Input::UserInput> _userInput;
    Engine::Ref<Sticker> _tempSticker;
    Engine::Ref<StickerSlot> _selectedSlot;
    Engine::Coroutine _touchTimer;
    bool _touchTimerRunning = false;
    Engine::Vector3 _scrollOffset;
    float _prevX = 0;
    float _curX = 0;
    float _speed = 0;
    bool _playedSlideTween = false;
    bool _stickerCanFollowCursor = false;
    bool _canScroll = false;
    bool _canSlide = false;
    bool _sliderDirRight = false;
    Engine::Vector3 _stickerOffset;
    float _leftMargin = 0;
    float _rightMargin = 0;
    float _topMargin = 0;
    float _bottomMargin = 0;
    Engine::Vector3 _pressStripPos;
    bool _isRewind = false;
    bool _isPressScroll = false;
};

}  // namespace Tovix::Module::StickerBook::Scripts
