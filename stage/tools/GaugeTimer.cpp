/*
 * Pops a countdown gauge in, runs its bar to local x 0 and shrinks the gauge away, each step a
 * tween, with the caller's callback run after the shrinking.
 */
#include "stage/tools/GaugeTimer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"

namespace {
constexpr double POP_TIME = 0.3;
}

void GaugeTimer::AppearGauge() {
    // Set before switching on, so the gauge doesn't show at its old size first.
    transform()->SetLocalScale(Engine::Vector3::zero);
    gameObject()->SetActive(true);
    Engine::Tweens::Scale(transform(), 1.0f, POP_TIME).SetEase(Engine::EEase::OutBack);
}

void GaugeTimer::StartAni(float timer, Engine::Action<> callback) {
    // Without a bar the gauge shrinks at once, whatever the timer says.
    if (!red) {
        DisappearGauge(std::move(callback));
        return;
    }
    Engine::Tweens::LocalMoveX(red.Get(), 0.0f, timer).OnComplete(Engine::Action<>(this, [this, callback] {
        DisappearGauge(callback);
    }));
}

void GaugeTimer::DisappearGauge(Engine::Action<> callback) {
    Engine::Tweens::Scale(transform(), 0.0f, POP_TIME).SetEase(Engine::EEase::InBack).OnComplete(std::move(callback));
}

void GaugeTimer::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<GaugeTimer>("GaugeTimer").Base<Engine::Behaviour>().Field("red", &GaugeTimer::red);
}
