#pragma once

#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Ref.h"

namespace Engine {
class Behaviour;
class Collider2D;
class Transform;
}  // namespace Engine

// The moves the basket and the tray share.
namespace PropMotion {

// `mover` to marks[0] (in) or marks[1] (out) in `time`, in-out-back; on arrival the prop's collider
// is switched on (in) or off (out), then `callback`.
void Slide(Engine::Behaviour& owner, Engine::Transform* mover, const std::vector<Engine::Ref<Engine::Transform>>& marks,
           bool in, Engine::Collider2D* collider, float time, Engine::Action<> callback);

// A throw: the prop's curve fraction `a` goes from 0 to 1 in `time` (default ease), and at every
// step the thrown object sits at `a` on the quadratic curve through the three points, read as they
// stand then (a second throw moves them for both). Half way the object takes sorting order
// `sorting` on its sprite, and with `skeletonToo` on its skeleton.
void Throw(Engine::Behaviour& owner, float& a, Engine::Transform* tr,
           const std::vector<Engine::Ref<Engine::Transform>>& curve, float time, int sorting, bool skeletonToo,
           Engine::Action<> then);

}  // namespace PropMotion
