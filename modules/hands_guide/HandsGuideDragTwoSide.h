#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "modules/hands_guide/HandsGuide.h"

namespace Tovix::Module::HandsGuide::Scripts {

// Shows a back-and-forth drag: the hand presses once and then strokes between the two spots,
// pausing `loopInterval` between strokes, without ever lifting or fading.
class HandsGuideDragTwoSide : public HandsGuide {
public:
    float moveDuration = 1.0f;
    float moveStartDelay = 0.3f;
    float spriteChangeDelay = 0.3f;
    Engine::Ref<Engine::Transform> startSpot;
    Engine::Ref<Engine::Transform> endSpot;
    std::shared_ptr<Engine::Sprite> basicSpr;
    std::shared_ptr<Engine::Sprite> holdSpr;
    Engine::Ref<Engine::Transform> handle;
    Engine::Ref<Engine::TrailRenderer> trailRenderer;

    void Awake() override;
    void StartHandGuide() override;
    void StopHandGuide() override;
    void StartTween() override;
    void StopTween() override;
    // The hand at the start spot, open.
    void Reset();

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    Engine::Routine CPlayAuto();
    Engine::Tween Stroke(Engine::Transform* to);

    Engine::Coroutine _cPlayAuto;
    float _originTrailTime = 0;
    float _originTrailStartWidth = 0;
};

}  // namespace Tovix::Module::HandsGuide::Scripts
