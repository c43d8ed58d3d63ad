/*
 * Shows the progress of the shakes as a rising icon and colour bar. InitGauge comes first: it
 * chooses the icon and colour, empties the bar and keeps the index by which TryTouch later finds
 * the icon to move. MoveInGauge and MoveOutGauge slide the whole gauge along x around the shakes.
 */
#include "treatments/cold/ColdStage03Gauge.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "modules/sound/Extension.h"
#include "modules/sound/SoundManager.h"
#include "stage/tools/ToolPattern.h"

using Engine::Action;

namespace {

void Play(const char* key) { Tovix::Module::Sound::SoundManager::Instance()->Extension()->Play(key); }

}  // namespace

void ColdStage03Gauge::InitGauge(int32_t index) {
    fruitIndex = index;
    ToolPattern::ShowOnly(icons, index);
    Engine::SpriteRenderer* bar = gaugeColor.Get();
    if (!bar) return;
    // An index without a colour leaves the bar's colour alone, but the bar is still emptied below.
    if (index >= 0 && index < static_cast<int32_t>(colors.size())) bar->color = colors[index];
    bar->transform()->SetLocalPosition(Engine::Vector3(0, EMPTY, 0));
}

void ColdStage03Gauge::MoveInGauge(Action<> callback) {
    Play("cold_drug_guage_appear");
    Engine::Tweens::LocalMoveX(transform(), 0, SLIDE).SetEase(Engine::EEase::InOutBack).OnComplete(std::move(callback));
}

void ColdStage03Gauge::MoveOutGauge(Action<> callback) {
    Play("cold_drug_guage_disappear");
    Engine::Tweens::LocalMoveX(transform(), OUT_X, SLIDE)
        .SetEase(Engine::EEase::InOutBack)
        .OnComplete(Action<>(this, [this, callback] {
            // Hidden before the callback, which therefore finds the gauge inactive; it has to be
            // activated again before another MoveInGauge can be seen.
            gameObject()->SetActive(false);
            callback.Invoke();
        }));
}

void ColdStage03Gauge::TryTouch(int32_t index, Action<> callback) {
    // Shake 1 gives 1 * 1.2 - 3.6 = -2.4, shake 2 gives -1.2 and shake 3 gives 0, the full bar.
    const float level = static_cast<float>(index) * PER_SHAKE + EMPTY;
    if (fruitIndex >= 0 && fruitIndex < static_cast<int32_t>(icons.size()) && icons[fruitIndex])
        Engine::Tweens::LocalMoveY(icons[fruitIndex].Get(), level, RISE);
    // Without a bar there is no tween to wait for, so the callback runs at once and the caller is
    // not left hanging.
    if (!gaugeColor) {
        callback.Invoke();
        return;
    }
    Engine::Tweens::MoveY(gaugeColor->transform(), level, RISE).OnComplete(std::move(callback));
}

void ColdStage03Gauge::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<ColdStage03Gauge>("ColdStage03Gauge")
        .Base<Engine::Behaviour>()
        .Field("colors", &ColdStage03Gauge::colors)
        .Field("gaugeColor", &ColdStage03Gauge::gaugeColor)
        .Field("icons", &ColdStage03Gauge::icons)
        .Field("fruitIndex", &ColdStage03Gauge::fruitIndex);
}
