#pragma once

#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

namespace Engine {

class Transform;

// Shortest: an absolute or relative turn takes the shorter way round to the angle it ends at.
// Beyond360: turns by the full given angle (720 is two turns).
enum class ERotateMode { Shortest, Beyond360 };

// Tweens of a transform. The transform is the tween's target (kill-by-target matches it) and
// the tween dies with it. One-axis tweens read the current vector on every update and replace
// only their axis, so an X and a Y tween with different eases compose.
namespace Tweens {

Tween Move(Transform* transform, const Vector3& end, double duration);
Tween MoveX(Transform* transform, float end, double duration);
Tween MoveY(Transform* transform, float end, double duration);
Tween MoveZ(Transform* transform, float end, double duration);
Tween LocalMove(Transform* transform, const Vector3& end, double duration);
Tween LocalMoveX(Transform* transform, float end, double duration);
Tween LocalMoveY(Transform* transform, float end, double duration);
Tween LocalMoveZ(Transform* transform, float end, double duration);

// Local scale: uniform, as a vector, or one axis.
Tween Scale(Transform* transform, float end, double duration);
Tween Scale(Transform* transform, const Vector3& end, double duration);
Tween ScaleX(Transform* transform, float end, double duration);
Tween ScaleY(Transform* transform, float end, double duration);
Tween ScaleZ(Transform* transform, float end, double duration);

// The Euler z angle in degrees (world or local); x and y are left as they are.
Tween RotateZ(Transform* transform, float endAngle, double duration, ERotateMode mode = ERotateMode::Shortest);
Tween LocalRotateZ(Transform* transform, float endAngle, double duration, ERotateMode mode = ERotateMode::Shortest);

// A move to `end` in `jumps` hops that rise `jumpHeight` above the straight line.
Tween Jump(Transform* transform, const Vector3& end, float jumpHeight, int jumps, double duration);
Tween LocalJump(Transform* transform, const Vector3& end, float jumpHeight, int jumps, double duration);

}  // namespace Tweens
}  // namespace Engine
