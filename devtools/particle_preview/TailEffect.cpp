/*
 * Start and PlayEffect both go through Reset, which reads the marks, puts the particle at the
 * start and launches the routine for the chosen path. When a routine finishes, RepeatAction either
 * resets again or invokes the callback.
 */
#include "devtools/particle_preview/TailEffect.h"

#include <algorithm>

#include "engine/assets/ValueCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

void TailEffect::Start() { Reset(); }

void TailEffect::Reset() {
    if (!objStart || !objEnd) return;
    // The positions are read once per round, so a mark moved during a travel counts from the next
    // Reset.
    _startPos = objStart->transform()->position();
    _endPos = objEnd->transform()->position();
    _curPos = _startPos + (_endPos - _startPos) / 2.0f + Engine::Vector3(0, 1, 0) * curveAngle;
    Place(_startPos);
    _count = 0;
    _travel = StartCoroutine(currentType == TailType::Line ? CParticleLine() : CParticleCurve());
}

void TailEffect::PlayEffect(Engine::Action<> reachCallBack) {
    _reachCallBack = std::move(reachCallBack);
    // Must come before Reset, which overwrites `_travel`; the old routine could no longer be
    // stopped and would go on moving the same particle.
    StopCoroutine(_travel);
    Reset();
}

void TailEffect::RepeatAction() {
    if (isRepeat) {
        Reset();
    } else {
        _reachCallBack.Invoke();
    }
}

void TailEffect::Place(const Engine::Vector3& at) {
    if (objParticle) objParticle->transform()->SetPosition(at);
}

Engine::Routine TailEffect::CParticleCurve() {
    co_await Engine::WaitForSeconds(startDelayTime);
    while (_count < 1) {
        _count += moveSpeed * Engine::Time::deltaTime();
        // Clamped because the last step may pass 1; the particle then lands exactly on the end
        // mark.
        const float t = std::clamp(_count, 0.0f, 1.0f);
        const Engine::Vector3 a = Engine::Vector3::Lerp(_startPos, _curPos, t);
        const Engine::Vector3 b = Engine::Vector3::Lerp(_curPos, _endPos, t);
        Place(Engine::Vector3::Lerp(a, b, t));
        co_await Engine::WaitForNextFrame{};
    }
    RepeatAction();
}

Engine::Routine TailEffect::CParticleLine() {
    co_await Engine::WaitForSeconds(startDelayTime);
    float elapsed = 0;
    // `elapsed` is local, so progress() stays at 0 on a line. A moveSpeed of 0 skips the loop, and
    // with it the division.
    while (elapsed < moveSpeed) {
        Place(Engine::Vector3::Lerp(_startPos, _endPos, elapsed / moveSpeed));
        elapsed += Engine::Time::deltaTime();
        co_await Engine::WaitForNextFrame{};
    }
    RepeatAction();
}

void TailEffect::RegisterType(Engine::TypeRegistry& registry) {
    // A static initialiser runs once, so registering the type again does not add the enum's codec
    // twice.
    static const bool codecs = [] {
        Engine::ValueCodecs::AddEnum<TailType>("TailEffect.TailType",
                                               {{"Curve", TailType::Curve}, {"Line", TailType::Line}});
        return true;
    }();
    (void)codecs;
    registry.Register<TailEffect>("TailEffect")
        .Base<Engine::Behaviour>()
        .Field("objStart", &TailEffect::objStart)
        .Field("objEnd", &TailEffect::objEnd)
        .Field("objParticle", &TailEffect::objParticle)
        .Field("startDelayTime", &TailEffect::startDelayTime)
        .Field("moveSpeed", &TailEffect::moveSpeed)
        .Field("curveAngle", &TailEffect::curveAngle)
        .Field("currentType", &TailEffect::currentType)
        .Field("isRepeat", &TailEffect::isRepeat);
}
