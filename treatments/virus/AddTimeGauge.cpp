/*
 * Fills a gauge from the time its caller reports, as it has no Update of its own. Init empties it
 * and pops it in, event times may then be added, and repeated AddGauge calls move the marker until
 * the call that reaches `maxTime` hands over to End. The callback passed to AddGauge serves both
 * the event times and the end.
 */
#include "treatments/virus/AddTimeGauge.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "stage/common/Common.h"
#include "treatments/virus/VirusSound.h"

using Engine::Action;
using Engine::Transform;

// Clears the event times, so AddEventTime has to be called after this.
void AddTimeGauge::Init(Action<> act) {
    timer = 0;
    eventTime.clear();
    if (Transform* root = gaugeScale.Get()) {
        Common::SetScale(root, 0);
        Engine::Tweens::Scale(root, 1, POP).SetEase(Engine::EEase::OutBack).OnComplete(std::move(act));
    }
    if (gaugePos && !movePos.empty() && movePos[0]) gaugePos->SetLocalPosition(movePos[0]->localPosition());
}

// AddGauge compares the timer only with the entry at `count`, so an early time stored behind a
// later one would have to wait for it.
void AddTimeGauge::AddEventTime(float tt) {
    eventTime.push_back(tt);
    std::sort(eventTime.begin(), eventTime.end());
}

// With `maxTime` 5, a timer of 4.95 and a `del` of 0.1, the timer becomes 5.05: the marker is held
// at its end mark while 1.01 is returned. Later calls change nothing, which keeps End from being
// started twice.
float AddTimeGauge::AddGauge(float del, Action<> callback) {
    if (timer < maxTime) {
        timer += del;
        if (gaugePos && movePos.size() >= 2 && movePos[0] && movePos[1])
            gaugePos->SetPosition(
                Engine::Vector3::Lerp(movePos[0]->position(), movePos[1]->position(), std::min(timer / maxTime, 1.0f)));
        // At most one event time is reported per call; when a long step passes two, the second
        // follows on the next call that still adds time.
        if (count < static_cast<int>(eventTime.size()) && !callback.IsEmpty() && timer > eventTime[count]) {
            callback.Invoke();
            ++count;
        }
        // Full at the maximum itself: frame times that add up to it exactly must end the gauge too.
        if (timer >= maxTime) End(callback);
    }
    return timer / maxTime;
}

// The callback comes 1.5 s after the gauge is full: a 1 s wait, then a 0.5 s shrink. Without a
// root the shrink is skipped and `act` follows the sound directly.
void AddTimeGauge::End(Action<> act) {
    Common::DelayCallback(GONE_AFTER, Action<>(this, [this, act] {
                              VirusSound::Play(GONE_KEY);
                              Transform* root = gaugeScale.Get();
                              if (!root) {
                                  act.Invoke();
                                  return;
                              }
                              Engine::Tweens::Scale(root, 0, POP).SetEase(Engine::EEase::InBack).OnComplete(act);
                          }));
}

void AddTimeGauge::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<AddTimeGauge>("AddTimeGauge")
        .Base<Engine::Behaviour>()
        .Field("gaugeScale", &AddTimeGauge::gaugeScale)
        .Field("gaugePos", &AddTimeGauge::gaugePos)
        .Field("movePos", &AddTimeGauge::movePos)
        .Field("maxTime", &AddTimeGauge::maxTime)
        .Field("eventTime", &AddTimeGauge::eventTime)
        .Field("count", &AddTimeGauge::count)
        .Field("timer", &AddTimeGauge::timer);
}
