#pragma once

#include <string>

#include "engine/core/Action.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "hub/sticker_book/StickerResourceData.h"

namespace Engine {
class BoxCollider2D;
class PolygonCollider2D;
class PolygonSimplifier;
class SpriteRenderer;
class TypeRegistry;
}  // namespace Engine

namespace Tovix::Module::Input {
class UserInput;
}

namespace Tovix::Module::StickerBook::Scripts {

// One sticker on a map, or pulled out of the carousel: its picture (on a child), a touch outline
// traced from that picture and simplified within the catalogue's tolerance, and a touch target
// that the map's stickers drag with. While held it draws above everything at MAX_LAYER_ORDER.
class Sticker : public Engine::Behaviour {
public:
    static constexpr int MAX_LAYER_ORDER = 900;

    Engine::Action<Sticker*> onPress;
    Engine::Action<Sticker*> onRelease;
    Engine::Ref<Engine::SpriteRenderer> picture;
    Engine::Ref<Input::UserInput> userInput;
    Engine::Ref<Engine::PolygonCollider2D> outline;
    Engine::Ref<Engine::PolygonSimplifier> simplifier;
    Engine::Ref<Engine::BoxCollider2D> movableArea;
    bool pressed = false;

    void Awake() override;

    void Init(const StickerResourceData::Info& info, const std::string& sceneType, Engine::Action<Sticker*> onPress,
              Engine::Action<Sticker*> onRelease, Engine::BoxCollider2D* movableArea);
    // The outline becomes the current picture's physics shapes (before simplification).
    void RefreshPolygon();

    Engine::PolygonCollider2D* Collider() const { return outline.Get(); }
    const StickerResourceData::Info& Info() const { return _info; }
    int32_t Id() const { return _info.id; }
    // The picture's drawing order.
    int Layer() const;
    void SetLayer(int layer);

    // Whether the picture faces the other way: mirrored by its child's scale (as the map loads
    // it) or by the renderer's flip.
    bool IsMirrored() const;
    void SetMirrored(bool mirrored);
    // Released where it was pressed: a tap, not a drag.
    bool ReleasedInPlace(float limit) const;

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    void OnTouchPress();
    void OnTouchRelease();

    StickerResourceData::Info _info;
    Engine::Vector3 _pressPosition;
};

}  // namespace Tovix::Module::StickerBook::Scripts
