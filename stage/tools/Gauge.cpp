/*
 * Moves a marker between two marks to show a count against a maximum, and slides the whole gauge
 * on and off the screen. SetCount only stores the values and starts the icon's pulse and the
 * effect; Update reads them each frame and does the moving. Start puts the marker on the empty
 * mark, from which easing begins. Without the marker or both marks, the moving is skipped.
 */
#include "stage/tools/Gauge.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "modules/sound/Extension.h"
#include "modules/sound/SoundManager.h"
#include "stage/common/Common.h"

using Engine::Vector3;

namespace {

constexpr float PULSE_SCALE = 1.1f;
constexpr double PULSE_LEG = 0.3;
constexpr double SLIDE_TIME = 0.8;
constexpr float OUT_DISTANCE = 13;
constexpr int OUT_LEFT = 3;

void Play(const char* key) { Tovix::Module::Sound::SoundManager::Instance()->Extension()->Play(key); }

}  // namespace

bool Gauge::HasMarks() const { return gaugePos && movePos.size() >= 2 && movePos[0] && movePos[1]; }

Vector3 Gauge::TargetPosition() const {
    if (!HasMarks()) return Vector3::zero;
    // A gauge without a maximum stays empty rather than dividing by zero.
    const float progress = maxCount > 0 ? Engine::Mathf::Clamp01(count / maxCount) : 0.0f;
    return Vector3::Lerp(movePos[0]->position(), movePos[1]->position(), progress);
}

void Gauge::Start() {
    if (HasMarks()) gaugePos->SetPosition(movePos[0]->position());
}

void Gauge::Update() {
    if (!HasMarks()) return;
    // The two modes differ without a maximum: snapping goes to the empty mark, easing leaves the
    // marker where it is.
    if (setType) {
        gaugePos->SetPosition(TargetPosition());
    } else if (maxCount > 0) {
        const Vector3 current = gaugePos->position();
        // With a gap of 4 and a speed of 0.15 the marker moves 0.6 and leaves 3.4 for the next
        // frame.
        gaugePos->SetPosition(current + (TargetPosition() - current) * speed);
    }
}

void Gauge::SetCount(float newCount, float max, bool value, float sp) {
    setType = value;
    if (newCount != count) {
        // Rewinding before the kill puts the icon back to its resting scale. Otherwise a pulse cut
        // off halfway would leave it enlarged, and the next one would start from and return to
        // that size.
        seq.Rewind();
        seq.Kill();
        if (Engine::Transform* icon = GetIconTransform()) {
            seq = Engine::Tweens::NewSequence();
            // Two yoyo loops are one leg up and one back, 0.6 seconds in all.
            seq.Append(Engine::Tweens::Scale(icon, PULSE_SCALE, PULSE_LEG)
                           .SetEase(Engine::EEase::Linear)
                           .SetLoops(2, Engine::ELoopType::Yoyo));
        }
    }
    maxCount = max;
    // Stored only after the comparison above, which needs the old count.
    count = newCount;
    speed = sp;
    if (effect) {
        // Switching off first makes the effect start over even when it is already on.
        effect->SetActive(false);
        effect->SetActive(true);
    }
}

void Gauge::InGauge(Engine::Action<> act) {
    Play(APPEAR_SOUND);
    // Without a stop to slide to, the callback runs at once, so a caller waiting for it still goes
    // on.
    if (!leftPos) {
        act.Invoke();
        return;
    }
    Engine::Tweens::MoveX(transform(), leftPos->position().x, SLIDE_TIME)
        .SetEase(Engine::EEase::InOutBack)
        .OnComplete(std::move(act));
}

void Gauge::OutGauge(Engine::Action<> act) {
    Play(DISAPPEAR_SOUND);
    Common::GoToOutSide(transform(), OUT_LEFT, OUT_DISTANCE, static_cast<float>(SLIDE_TIME), std::move(act));
}

Engine::Transform* Gauge::GetIconTransform() const {
    return gaugePos && gaugePos->childCount() > 0 ? gaugePos->GetChild(0) : nullptr;
}

void Gauge::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<Gauge>("Gauge")
        .Base<Engine::Behaviour>()
        .Field("gaugePos", &Gauge::gaugePos)
        .Field("movePos", &Gauge::movePos)
        .Field("leftPos", &Gauge::leftPos)
        .Field("maxCount", &Gauge::maxCount)
        .Field("count", &Gauge::count)
        .Field("speed", &Gauge::speed)
        .Field("effect", &Gauge::effect)
        .Field("setType", &Gauge::setType);
}
