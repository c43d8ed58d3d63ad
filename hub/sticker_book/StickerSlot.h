#pragma once

#include "engine/core/Action.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "hub/sticker_book/StickerBookEnum.h"
#include "hub/sticker_book/StickerResourceData.h"

namespace Engine {
class BoxCollider2D;
class SpriteRenderer;
class TypeRegistry;
}  // namespace Engine

namespace Tovix::Module::Input {
class UserInput;
}

namespace Tovix::Module::StickerBook::Scripts {

// One place of the carousel, showing a sticker as owned, placed on this map, or missing. The
// strip's panel finds the slot under the finger itself: the slot's own touch target is never
// switched on in play.
class StickerSlot : public Engine::Behaviour {
public:
    static constexpr const char* WRONG_STATE_WARNING = "잘못된 타입입니다. {0}";

    StickerBookEnum::StickerState state = StickerBookEnum::StickerState::None;
    Engine::Action<StickerSlot*> onPressSticker;
    Engine::Action<StickerSlot*> onReleaseSticker;

    void Awake() override;
    void Start() override;

    void Init(const StickerResourceData::Info& info, Engine::Action<StickerSlot*> onPress,
              Engine::Action<StickerSlot*> onRelease);
    void SetState(StickerBookEnum::StickerState state);
    void Refresh() {}
    void SetToucahble(bool enable);

    int32_t Id() const { return _info.id; }
    const StickerResourceData::Info& ResourceInfo() const { return _info; }
    Engine::BoxCollider2D* Collider() const { return _collider.Get(); }
    Engine::SpriteRenderer* Renderer() const { return _renderer.Get(); }

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    StickerResourceData::Info _info;
    Engine::Ref<Engine::SpriteRenderer> _renderer;
    Engine::Ref<Input::UserInput> _userInput;
    Engine::Ref<Engine::BoxCollider2D> _collider;
};

}  // namespace Tovix::Module::StickerBook::Scripts
