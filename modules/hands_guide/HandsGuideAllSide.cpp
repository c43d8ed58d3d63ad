/*
 * Spins `circle` at a steady speed and, on each update of that turn, moves the hand to where
 * `pivot` now is. Both the base hooks and the two public calls end in StartTween and StopTween. A
 * looping turn is held in a member so that stopping can kill it.
 */
#include "modules/hands_guide/HandsGuideAllSide.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Quaternion.h"
#include "engine/tween/TransformTweens.h"

namespace Tovix::Module::HandsGuide::Scripts {

void HandsGuideAllSide::Awake() {
    HandsGuide::Awake();
    if (circle) circle->SetLocalScale(Engine::Vector3(radius, radius, radius));
    if (handle) handle->SetLocalPosition(Engine::Vector3(0, radius, 0));
}

void HandsGuideAllSide::StartHandGuide() {
    HandsGuide::StartHandGuide();
    // Ends a running loop and squares the circle up first, so that two loops never turn the same
    // circle.
    StopTween();
    StartTween();
}

void HandsGuideAllSide::StopHandGuide() {
    HandsGuide::StopHandGuide();
    StopTween();
}

void HandsGuideAllSide::StartTween() {
    if (!circle) return;
    Engine::Sequence s = Engine::Tweens::NewSequence();
    s.SetTarget(this);
    s.Append(Turn());
    if (loop) {
        s.SetLoops(-1);
        _playAuto = s;
    }
}

void HandsGuideAllSide::StopTween() {
    _playAuto.Kill();
    // The turn is relative to the current angle, so without this reset the next one would begin
    // wherever the last was cut off.
    if (circle) circle->SetLocalRotation(Engine::Quaternion::identity());
}

Engine::Tween HandsGuideAllSide::Turn() {
    // With the defaults each pass adds -360 degrees in one second and ends in the pose it began
    // in, so the repeat shows no jump. The linear ease keeps the speed equal across that join.
    return Engine::Tweens::LocalRotateZ(circle.Get(), -rotateAngle, rotateDuration, Engine::ERotateMode::Beyond360)
        .SetRelative()
        .SetEase(Engine::EEase::Linear)
        .OnUpdate(Engine::Action<>(this, &HandsGuideAllSide::FollowPivot));
}

// Takes over the pivot's position but not its rotation. Either reference may be unset, and then
// the hand stays where it is.
void HandsGuideAllSide::FollowPivot() {
    if (handle && pivot) handle->SetPosition(pivot->position());
}

void HandsGuideAllSide::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<HandsGuideAllSide>("HandsGuideAllSide")
        .Base<HandsGuide>()
        .Field("radius", &HandsGuideAllSide::radius)
        .Field("rotateDuration", &HandsGuideAllSide::rotateDuration)
        .Field("rotateAngle", &HandsGuideAllSide::rotateAngle)
        .Field("circle", &HandsGuideAllSide::circle)
        .Field("pivot", &HandsGuideAllSide::pivot)
        .Field("handle", &HandsGuideAllSide::handle);
}

}  // namespace Tovix::Module::HandsGuide::Scripts
