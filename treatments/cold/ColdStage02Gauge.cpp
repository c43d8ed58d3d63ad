/*
 * Runs one pass of the bar as a single tween sequence: grow, fill, shrink, then report and hide.
 * StartAni empties the bar and zeroes the scale before it shows the object, so no frame shows the
 * full bar of the pass before.
 */
#include "treatments/cold/ColdStage02Gauge.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

void ColdStage02Gauge::StartAni(Engine::Action<> callback) {
    Engine::Transform* bar = red.Get();
    if (!bar) return;
    bar->SetLocalPosition(Engine::Vector3(EMPTY_X, 0, 0));
    transform()->SetLocalScale(Engine::Vector3::zero);
    gameObject()->SetActive(true);
    Engine::Sequence seq = Engine::Tweens::NewSequence().SetTarget(this);
    seq.Append(Engine::Tweens::Scale(transform(), Engine::Vector3::one, POP));
    seq.Append(Engine::Tweens::LocalMoveX(bar, 0, FILL));
    seq.Append(Engine::Tweens::Scale(transform(), Engine::Vector3::zero, POP));
    seq.AppendCallback(Engine::Action<>(this, [this, callback] {
        // The callback runs while the object is still active, and hiding comes last.
        callback.Invoke();
        gameObject()->SetActive(false);
    }));
}

void ColdStage02Gauge::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<ColdStage02Gauge>("ColdStage02Gauge")
        .Base<Engine::Behaviour>()
        .Field("red", &ColdStage02Gauge::red);
}
