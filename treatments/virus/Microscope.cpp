/*
 * Plays a fixed timeline from Init with no input: the rise ends at 0.8 s and the zoom starts at
 * 1.6 s.
 */
#include "treatments/virus/Microscope.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "stage/common/Common.h"
#include "treatments/virus/VirusSound.h"

using Engine::EEase;

void Microscope::Init(int32_t, Engine::Action<> callback) {
    first = true;
    VirusSound::Play(APPEAR_KEY);
    Engine::Sequence seq = Engine::Tweens::NewSequence().SetTarget(this);
    seq.Insert(0, Engine::Tweens::MoveY(transform(), 0, RISE).SetEase(EEase::OutExpo));
    // Both zooms share start, factor, length and ease, so the microscope and the view behind it
    // grow together.
    if (background)
        seq.Insert(ZOOM_AT, Engine::Tweens::Scale(background.Get(), ZOOM, ZOOM_TIME).SetEase(EEase::OutQuart));
    seq.Insert(ZOOM_AT, Engine::Tweens::Scale(transform(), ZOOM, ZOOM_TIME).SetEase(EEase::OutQuart));
    Common::PlaySound(ZOOM_KEY, ZOOM_AT);
    // Fires 0.2 s into the zoom, which runs on until 3.1 s.
    Common::DelayCallback(DONE_AFTER, std::move(callback));
}

void Microscope::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<Microscope>("Microscope").Base<BaseLifeCycle>().Field("background", &Microscope::background);
}
