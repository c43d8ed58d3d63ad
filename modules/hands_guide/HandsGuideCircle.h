#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "modules/hands_guide/HandsGuide.h"

namespace Tovix::Module::HandsGuide::Scripts {

// Swings the hand along an arc: `circle` turns by `rotateAngle` about its centre and the hand
// follows `pivot`, a point the circle carries at `radius`.
class HandsGuideCircle : public HandsGuide {
public:
    float radius = 1.0f;
    float rotateDuration = 1.0f;
    float rotateAngle = 60.0f;
    Engine::Ref<Engine::Transform> circle;
    Engine::Ref<Engine::Transform> pivot;
    Engine::Ref<Engine::Transform> handle;
    Engine::Ref<Engine::TrailRenderer> trailRenderer;

    void Awake() override;
    void StartHandGuide() override;
    void StopHandGuide() override;
    void StartTween() override;
    void StopTween() override;

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    // The first wait is fixed; `startDelay` does not apply to this kind.
    static constexpr double FIRST_WAIT = 1.0;

    Engine::Routine CPlayAuto();
    void PlayGesture(bool looping);
    void FollowPivot();

    Engine::Coroutine _cPlayAuto;
    float _originTrailTime = 0;
    float _originTrailStartWidth = 0;
};

}  // namespace Tovix::Module::HandsGuide::Scripts
