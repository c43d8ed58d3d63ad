/*
 * Draws the stickers attached to one map as small medals, and plays the flight of a newly won one.
 * MoveMedal starts a chain in which each step begins once the one before is done: to the middle, a
 * pause to shine, FlyToBoard, a bounce, then Landed, which redraws the board through SetBoard. The
 * caller's action is handed from step to step and invoked at the end. The steps share one medal
 * renderer, and each sets the scale, position or order that the next one starts from.
 */
#include "hub/lobby/LobbyBoard.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "hub/lobby/LobbyGauge.h"
#include "hub/lobby/LobbyTail.h"
#include "hub/sticker_book/StickerDataManager.h"
#include "hub/sticker_book/StickerResourceData.h"
#include "stage/common/Common.h"
#include "stage/common/SpriteFade.h"
#include "stage/tools/EffectManager.h"

using Engine::Vector3;

namespace {

constexpr double FLIGHT = 0.8;
constexpr float DIM = 0.5f;
constexpr double DIM_TIME = 0.5;
constexpr double SHINE_SECONDS = 2.0;
constexpr int32_t FLYING_ORDER = 301;
constexpr float LANDING_SCALE = 0.13f;
// 1.2 times LANDING_SCALE: 0.13 * 1.2 = 0.156.
constexpr float BOUNCE_SCALE = 0.156f;
constexpr double BOUNCE_TIME = 0.2;
constexpr float TRAIL_SPREAD = 5;
constexpr int32_t LANDED_ORDER = 30;
constexpr int32_t RESTING_ORDER = 55;
constexpr float RESTING_SCALE = 0.15f;
constexpr double REAPPEAR_TIME = 0.5;

void Show(Engine::GameObject* obj, bool value) {
    if (obj) obj->SetActive(value);
}

}  // namespace

// Fills the medal renderers in the order the manager lists the stickers. Stickers beyond the last
// renderer are not drawn, and an empty renderer entry uses up its sticker, since k advances before
// the check.
void LobbyBoard::SetBoard() {
    if (!stickerManager) return;
    size_t k = 0;
    for (const auto& placed : stickerManager->GetAttachedStickerByMap(LOBBY_MAP)) {
        if (k >= medals.size()) break;
        Engine::SpriteRenderer* renderer = medals[k++].Get();
        if (!renderer) continue;
        renderer->gameObject()->SetActive(true);
        // An id outside medalSprites leaves the renderer with the sprite it already has.
        if (placed.id >= 0 && placed.id < static_cast<int32_t>(medalSprites.size()))
            renderer->sprite = medalSprites[static_cast<size_t>(placed.id)];
        renderer->sortingOrder = placed.layerOrder;
        renderer->transform()->SetLocalPosition(placed.position * MINIATURE);
        // Only ever raised, so it stays at least at its starting value of 10.
        maxOrder = std::max(maxOrder, placed.layerOrder);
    }
}

// The renderer on the medal's first grandchild, if there is one, is kept one order below the
// medal: at 301 it gets 300.
void LobbyBoard::SetMedalSortingOrder(int32_t order) {
    Engine::SpriteRenderer* renderer = medal.Get();
    if (!renderer) return;
    renderer->sortingOrder = order;
    Engine::Transform* holder = renderer->transform();
    if (holder->childCount() == 0 || holder->GetChild(0)->childCount() == 0) return;
    if (auto* under = holder->GetChild(0)->GetChild(0)->gameObject()->GetComponent<Engine::SpriteRenderer>())
        under->sortingOrder = order - 1;
}

void LobbyBoard::MoveMedal(int32_t, const Vector3& pos, Engine::Action<> act) {
    // The sticker is owned already: the experience step acquires it together with placing it.
    if (Engine::GameObject* tail = tailEffect.Get()) {
        // FlyToBoard stretches the trail to 5, so each new flight has to start it from 1 again.
        tail->transform()->SetLocalScale(Vector3::one);
        tail->SetActive(true);
    }
    SetMedalSortingOrder(FLYING_ORDER);
    FadeSprite(back.Get(), DIM, DIM_TIME);
    Engine::Transform* flying = medal ? medal->transform() : nullptr;
    // With no medal to fly there is no tween to wait for, so the action runs at once.
    if (!flying) {
        act.Invoke();
        return;
    }
    Engine::Tweens::Scale(flying, 1.0f, FLIGHT);
    // The two axes ease in opposite ways, which bends the path into an arc; FlyToBoard swaps the
    // eases.
    Engine::Tweens::MoveX(flying, 0, FLIGHT).SetEase(Engine::EEase::OutQuad);
    Engine::Tweens::MoveY(flying, 0, FLIGHT)
        .SetEase(Engine::EEase::InQuad)
        .OnComplete(Engine::Action<>(this, [this, pos, act] {
            Show(medalEff.Get(), true);
            Common::DelayCallback(static_cast<float>(SHINE_SECONDS),
                                  Engine::Action<>(this, [this, pos, act] { FlyToBoard(pos, act); }));
        }));
}

void LobbyBoard::FlyToBoard(Vector3 pos, Engine::Action<> act) {
    Show(medalEff.Get(), false);
    FadeSprite(back.Get(), 0, DIM_TIME);
    if (!medal) return;
    Engine::Transform* flying = medal->transform();
    Engine::Tweens::Scale(flying, LANDING_SCALE, FLIGHT);
    if (Engine::GameObject* tail = tailEffect.Get()) Engine::Tweens::Scale(tail->transform(), TRAIL_SPREAD, FLIGHT);
    const Vector3 board = transform()->position();
    // Map positions shrink around the board's own position: with the board at x 1 and pos.x 2, the
    // medal lands at 1 + 2 * 0.42 = 1.84.
    Engine::Tweens::MoveX(flying, board.x + pos.x * MINIATURE, FLIGHT).SetEase(Engine::EEase::InQuad);
    Engine::Tweens::MoveY(flying, board.y + pos.y * MINIATURE, FLIGHT)
        .SetEase(Engine::EEase::OutQuad)
        .OnComplete(Engine::Action<>(this, [this, act] {
            SetMedalSortingOrder(LANDED_ORDER);
            if (!medal) return;
            // Two yoyo loops swell the medal and bring it back to LANDING_SCALE before Landed
            // runs.
            Engine::Tweens::Scale(medal->transform(), BOUNCE_SCALE, BOUNCE_TIME)
                .SetLoops(2, Engine::ELoopType::Yoyo)
                .OnComplete(Engine::Action<>(this, [this, act] { Landed(act); }));
        }));
}

void LobbyBoard::Landed(Engine::Action<> act) {
    Show(tailEffect.Get(), false);
    if (!medal) return;
    Engine::Transform* flying = medal->transform();
    // The effect has to read the position before the medal is moved back to its local origin
    // below.
    if (EffectManager* effects = EffectManager::Instance())
        effects->PlayEffect(LobbyTail::LANDING_EFFECT, flying->position());
    // The board's own renderers are refreshed before the flying medal shrinks to nothing, so that
    // the sticker's place on the board is drawn from here on by SetBoard.
    SetBoard();
    flying->SetLocalScale(Vector3::zero);
    flying->SetLocalPosition(Vector3::zero);
    if (LobbyGauge* gauge = gaugeManager.Get()) gauge->SetGauge();
    LobbyTail::Play(NEW_STRETCH_KEY);
    SetMedalSortingOrder(RESTING_ORDER);
    Engine::Tweens::Scale(flying, RESTING_SCALE, REAPPEAR_TIME);
    // Invoked while the medal is still growing back to its resting scale, which takes another 0.5
    // s.
    act.Invoke();
}

void LobbyBoard::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<LobbyBoard>("LobbyBoard")
        .Base<Engine::Behaviour>()
        .Field("stickerData", &LobbyBoard::stickerData)
        .Field("medalSprites", &LobbyBoard::medalSprites)
        .Field("medals", &LobbyBoard::medals)
        .Field("back", &LobbyBoard::back)
        .Field("medal", &LobbyBoard::medal)
        .Field("medalEff", &LobbyBoard::medalEff)
        .Field("tailEffect", &LobbyBoard::tailEffect)
        .Field("gaugeManager", &LobbyBoard::gaugeManager)
        .Field("stickerManager", &LobbyBoard::stickerManager)
        .Field("maxOrder", &LobbyBoard::maxOrder);
}
