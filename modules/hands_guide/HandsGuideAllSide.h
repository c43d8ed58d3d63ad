#pragma once

#include "engine/core/Ref.h"
#include "modules/hands_guide/HandsGuide.h"

namespace Tovix::Module::HandsGuide::Scripts {

// Turns the hand round full circles, clockwise, without a pause: `circle` turns by
// -`rotateAngle` every `rotateDuration` and the hand follows `pivot`.
class HandsGuideAllSide : public HandsGuide {
public:
    float radius = 1.0f;
    float rotateDuration = 1.0f;
    float rotateAngle = 360.0f;
    Engine::Ref<Engine::Transform> circle;
    Engine::Ref<Engine::Transform> pivot;
    Engine::Ref<Engine::Transform> handle;

    void Awake() override;
    void StartHandGuide() override;
    void StopHandGuide() override;
    void StartTween() override;
    void StopTween() override;

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    Engine::Tween Turn();
    void FollowPivot();

    // The looping turn; a single one is not kept, so stopping leaves it to finish.
    Engine::Sequence _playAuto;
};

}  // namespace Tovix::Module::HandsGuide::Scripts
