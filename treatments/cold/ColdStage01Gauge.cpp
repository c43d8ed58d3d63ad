/*
 * Slides the temperature gauge in and out and plays its reading by moving a red column and fading
 * in a result icon. Each horizontal move goes through Slide, and callers chain their next step
 * through the callback they pass.
 */
#include "treatments/cold/ColdStage01Gauge.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "modules/sound/Extension.h"
#include "modules/sound/SoundManager.h"

using Engine::Action;

namespace {

void Play(const char* key) { Tovix::Module::Sound::SoundManager::Instance()->Extension()->Play(key); }

// Tweens alpha alone and leaves the icon's colour as it is. The raw pointer is read on each
// update, so the icon has to outlive the tween.
Engine::Tween IconAlpha(Engine::Image* icon, float alpha, double duration) {
    return Engine::Tweens::To(
        icon, [icon] { return icon->color.a; }, [icon](float a) { icon->color.a = a; }, alpha, duration);
}

}  // namespace

void ColdStage01Gauge::Slide(float x, Action<> callback) {
    Engine::Tweens::LocalMoveX(transform(), x, SLIDE).SetEase(Engine::EEase::InOutBack).OnComplete(std::move(callback));
}

void ColdStage01Gauge::AppearGauge() { Slide(SHOWN_X, {}); }

void ColdStage01Gauge::MoveIn(Action<> callback) { Slide(SHOWN_X, std::move(callback)); }

// The column rises for 3 s, the icon fades in until 3.5 s and holds until 4.5 s. Without a column
// or an icon it returns at once and the callback does not run.
void ColdStage01Gauge::StartUpAni(Action<> callback) {
    Engine::Transform* column = red.Get();
    Engine::Image* result = icon.Get();
    if (!column || !result) return;
    Play("cold_temperature_up");
    Engine::Sequence seq = Engine::Tweens::NewSequence().SetTarget(this);
    seq.Append(Engine::Tweens::LocalMoveY(column, 0, 3));
    seq.AppendCallback(Action<>(this, [] { Play("cold_temperature_result"); }));
    seq.Append(IconAlpha(result, 1, 0.5));
    // Already at full alpha: a one-second hold.
    seq.Append(IconAlpha(result, 1, 1));
    // The callback runs as the gauge starts to slide, not when it arrives, so the caller's next
    // moves overlap the slide.
    seq.AppendCallback(Action<>(this, [this, callback] {
        Slide(READ_OUT_X, {});
        callback.Invoke();
    }));
}

// Sets the column without a tween: true gives the height at which StartUpAni ends, false the low
// position.
void ColdStage01Gauge::SetGauge(bool value) {
    if (Engine::Transform* column = red.Get())
        column->SetLocalPosition(value ? Engine::Vector3::zero : Engine::Vector3(0, LOW_Y, 0));
}

// The callback depends on the tween, so without a column it does not run.
void ColdStage01Gauge::GaugeDown(Action<> callback) {
    if (Engine::Transform* column = red.Get())
        Engine::Tweens::LocalMoveY(column, RUN_DOWN_Y, 3).OnComplete(std::move(callback));
}

void ColdStage01Gauge::MoveOut(Action<> callback) {
    Play("cold_drug_disappear");
    Slide(OUT_X, std::move(callback));
}

// Switches the whole icon object on or off; its alpha, which StartUpAni fades, is left alone.
void ColdStage01Gauge::SetIcon(bool value) {
    if (Engine::Image* result = icon.Get()) result->gameObject()->SetActive(value);
}

void ColdStage01Gauge::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<ColdStage01Gauge>("ColdStage01Gauge")
        .Base<Engine::Behaviour>()
        .Field("red", &ColdStage01Gauge::red)
        .Field("icon", &ColdStage01Gauge::icon)
        .Method("AppearGauge", &ColdStage01Gauge::AppearGauge);
}
