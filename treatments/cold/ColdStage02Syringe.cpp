/*
 * Turns drags into steps along the line to `goalPos`, and loops a nudge as a guide between pushes.
 * SetDistance reduces a drag to a direction and a share; Move takes the step or reports the
 * arrival. Guide and pushes write the same local position, so the guide has to be stopped before a
 * push.
 */
#include "treatments/cold/ColdStage02Syringe.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "modules/sound/Extension.h"
#include "modules/sound/SoundManager.h"
#include "stage/common/Common.h"

using Engine::Vector3;

Engine::Tween ColdStage02Syringe::Nudge() {
    // Out, back, out, back in legs of 0.2 s: 0.8 s in all, ending where it began.
    return Engine::Tweens::LocalMoveX(transform(), NUDGE, NUDGE_LEG).SetRelative().SetLoops(4, Engine::ELoopType::Yoyo);
}

void ColdStage02Syringe::LoopGuide(Engine::Sequence guide) {
    guide.Insert(0, Nudge());
    guide.SetDelay(GUIDE_WAIT).SetLoops(-1, Engine::ELoopType::Restart);
}

void ColdStage02Syringe::SetFirstGaudiAni(Engine::Action<> then) {
    Nudge().OnComplete(std::move(then));
    if (!seq.IsActive()) seq = Engine::Tweens::NewSequence().SetTarget(this);
    LoopGuide(seq);
}

void ColdStage02Syringe::SetGaudiAni() {
    seq = Engine::Tweens::NewSequence().SetTarget(this);
    LoopGuide(seq);
}

void ColdStage02Syringe::StopGuide() {
    // Rewinding comes first, because a killed sequence can no longer put the plunger back.
    seq.Rewind();
    seq.Kill();
}

void ColdStage02Syringe::SetDistance(const Vector3& start, const Vector3& end) {
    // Both vectors have unit length, so their dot product is the cosine of the angle between them
    // and the drag's length does not count. At 60 degrees it is 0.5, a step of 0.01 at speed 0.02.
    const Vector3 d = (end - start).normalized();
    const Vector3 g = (goalPos - transform()->localPosition()).normalized();
    Move(g, Vector3::Dot(d, g));
}

void ColdStage02Syringe::Move(const Vector3& goal, float ratio) {
    // Arrival is noticed before the step, so on the drag event after the one that brought it in.
    if (Vector3::Distance(transform()->localPosition(), goalPos) < ARRIVED) {
        callback.Invoke();
        transform()->SetLocalPosition(goalPos);
        // Ends the grab: no release follows, so the arrival is reported once.
        Common::SetUserTouch(gameObject(), false);
        return;
    }
    if (ratio <= 0) return;
    Tovix::Module::Sound::SoundManager::Instance()->Extension()->Play(INJECT_KEY);
    transform()->SetLocalPosition(transform()->localPosition() + goal * speed * ratio);
}

void ColdStage02Syringe::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<ColdStage02Syringe>("ColdStage02Syringe")
        .Base<Engine::Behaviour>()
        .Field("goalPos", &ColdStage02Syringe::goalPos)
        .Field("speed", &ColdStage02Syringe::speed);
}
