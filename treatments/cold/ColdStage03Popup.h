#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/tween/Sequence.h"

namespace Engine {
class Collider2D;
class GameObject;
class SkeletonAnimation;
class SpriteMask;
class SpriteRenderer;
class Transform;
class TypeRegistry;
}  // namespace Engine

class ColdStage03Gauge;
class ColdStage03Liquid;

// The close-up of the syrup bottle in cold stage 3: three swipes open its cork, a fruit sticker
// dropped on it pours in its flavour, and three shakes mix it while the flavour gauge fills; then
// the close-up shuts and hands the chosen flavour to the stage. At most one of its three colliders
// (cork, sticker target, shake area) takes touches at a time.
class ColdStage03Popup : public Engine::Behaviour {
public:
    static constexpr int SWIPES = 3;
    static constexpr int SHAKES = 3;
    static constexpr float DIM = 0.5f;
    static constexpr float POP = 0.6f;
    static constexpr float SIDE_IN = 4.8f;
    static constexpr float SIDE_OUT = 9.8f;
    static constexpr float SIDE_GONE = 15;
    static constexpr float SIDE_TIME = 0.8f;
    static constexpr float GUIDE_INTERVAL = 4;
    static constexpr float GUIDE_WAIT = 4;
    static constexpr float HELD_SCALE = 1.2f;
    static constexpr int HELD_ORDER = 12;
    static constexpr int REST_ORDER = 11;
    static constexpr float SETTLE = 0.5f;
    static constexpr float BACK = 0.2f;
    static constexpr float RESKIN_WAIT = 0.2f;
    static constexpr float ZOOM = 1;
    static constexpr float ZOOMED_SCALE = 0.6f;
    static constexpr float SHAKE_LEG = 0.2f;
    static constexpr float CLOSE_WAIT = 1;
    static constexpr float CORK_SPIN = 0.3f;
    static constexpr float CORK_REST = 4;

    Engine::Ref<Engine::SpriteRenderer> blackImage;
    Engine::Ref<Engine::Transform> popup;
    Engine::Ref<Engine::Transform> objectSide;
    Engine::Ref<ColdStage03Gauge> gauge;
    // The bottle that is swiped and shaken; its name holds "Liquid".
    Engine::Ref<ColdStage03Liquid> liquid;
    Engine::Ref<Engine::SkeletonAnimation> sk;
    // "item_" + flavour index + "_" + the bottle skin it gives.
    std::vector<Engine::Ref<Engine::Transform>> objects;
    Engine::Ref<Engine::Transform> objectPos;
    // 0 the cork, 1 the sticker target, 2 the shake area.
    std::vector<Engine::Ref<Engine::Collider2D>> hitPoints;
    Engine::Ref<Engine::SpriteMask> spriteMask;

    Engine::Sequence sequenceGuide;
    Engine::Coroutine spineIdle;
    int32_t tryCount = 0;
    std::string objectName;
    int32_t liquidIndex = -1;
    Engine::Action<int32_t> act;

    void Start() override;
    void OnDisable() override;

    void InitPopup(Engine::Action<int32_t> callback);
    void PopupStart(Engine::Action<> callback = {});
    // Shuts; then hides itself, hands the flavour to `act` and calls back.
    void PopupEnd(Engine::Action<> callback = {});
    // Only hitPoints[index] takes touches; -1: none.
    void SetHitPoint(int32_t index);
    void SetSide(bool value);
    void TryOpenCover();
    void ZoomOutLiquid();

    void PopupOnItemClick(Engine::GameObject* sender);
    void PopupOnItemRelease(Engine::GameObject* sender);

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    Engine::Routine SpineIdle();
    void StopSpineIdle();
    void StickerGuide();
    void Bottle(const char* animation, bool loop);
    void StickerPlaced(Engine::Transform* sticker);
    void Pour(Engine::Transform* sticker);
    void StickerMissed(Engine::Transform* sticker);
    void Shake(Engine::Transform* bottle);
};
