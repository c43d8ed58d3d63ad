/*
 * Pops a gauge in, runs its marker from one mark to another in timed legs, and shrinks it away.
 * Init empties the stop list, so stops are added after it; StartGauge then uses count as an index
 * into that sorted list to find where a leg begins and ends. A leg starts when the caller asks,
 * with no wait for the one before it.
 */
#include "stage/tools/HeatPackGauge.h"

#include <algorithm>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "stage/common/Common.h"

namespace {
constexpr double POP_TIME = 0.5;
constexpr float END_DELAY = 1;
}  // namespace

void HeatPackGauge::Init(Engine::Action<> act) {
    eventTime.clear();
    if (gaugeScale) {
        gaugeScale->SetLocalScale(Engine::Vector3::zero);
        Engine::Tweens::Scale(gaugeScale.Get(), 1.0f, POP_TIME)
            .SetEase(Engine::EEase::OutBack)
            .OnComplete(std::move(act));
    } else {
        act.Invoke();
    }
    // This copies a local position, so the marker sits on the start mark only if both share a
    // parent space.
    if (gaugePos && !movePos.empty() && movePos[0]) gaugePos->SetLocalPosition(movePos[0]->localPosition());
}

void HeatPackGauge::AddEventTime(float tt) {
    eventTime.push_back(tt);
    std::sort(eventTime.begin(), eventTime.end());
}

void HeatPackGauge::StartGauge(Engine::Action<> callback) {
    const int n = count;
    const int legs = static_cast<int>(eventTime.size());
    // Two stops give three legs, so count equal to the number of stops is still valid and means
    // the run to the end. A refused call leaves count as it was and drops the callback.
    if (n > legs || !gaugePos || movePos.size() < 2 || !movePos[0] || !movePos[1]) {
        Engine::Debug::LogError("HeatPackGauge: no leg " + std::to_string(n) + " after " + std::to_string(legs) +
                                " stops in " + gameObject()->name());
        return;
    }
    // Each leg runs from the previous stop (the start for the first) to the next (the end for the last).
    const float from = n == 0 ? 0.0f : eventTime[n - 1];
    const float to = n < legs ? eventTime[n] : 1.0f;
    count = n + 1;
    const Engine::Vector3 target = Engine::Vector3::Lerp(movePos[0]->position(), movePos[1]->position(), to);
    // With maxTime 10 and one stop at 0.3, the legs last 3 s and 7 s.
    Engine::Tweens::Move(gaugePos.Get(), target, (to - from) * maxTime).OnComplete(std::move(callback));
}

void HeatPackGauge::End(Engine::Action<> act) {
    Common::PlaySound(DISAPPEAR_SOUND, END_DELAY);
    if (!gaugeScale) {
        act.Invoke();
        return;
    }
    // The delay matches the one given to the sound, so both start 1 s after the call and the
    // callback comes at 1.5 s.
    Engine::Tweens::Scale(gaugeScale.Get(), 0.0f, POP_TIME)
        .SetEase(Engine::EEase::InBack)
        .SetDelay(END_DELAY)
        .OnComplete(std::move(act));
}

void HeatPackGauge::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<HeatPackGauge>("HeatPackGauge")
        .Base<Engine::Behaviour>()
        .Field("gaugeScale", &HeatPackGauge::gaugeScale)
        .Field("gaugePos", &HeatPackGauge::gaugePos)
        .Field("movePos", &HeatPackGauge::movePos)
        .Field("maxTime", &HeatPackGauge::maxTime)
        .Field("eventTime", &HeatPackGauge::eventTime)
        .Field("count", &HeatPackGauge::count);
}
