#pragma once

#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Ref.h"
#include "stage/framework/ObjectCommonFunc.h"

namespace Engine {
class Collider2D;
class Transform;
class TypeRegistry;
}  // namespace Engine

// The waste basket: it slides in when a tool makes waste, takes thrown objects along a curve,
// squashing as each lands, and slides out again. Callers test drops against its collider, which is
// on only while the basket is in. A second throw started before the first lands moves the curve
// for both.
class Basket : public ObjectCommonFunc {
public:
    static constexpr const char* IN_KEY = "nose_tissue_appear";
    static constexpr const char* OUT_KEY = "nose_trash_disappear";
    static constexpr float SLIDE = 1;

    Engine::Ref<Engine::Transform> basket;
    // [0] goes to the thrown object, [1] is the control point, [2] the landing point.
    std::vector<Engine::Ref<Engine::Transform>> basketBezier;
    // [0] shown, [1] hidden.
    std::vector<Engine::Ref<Engine::Transform>> basketPos;
    Engine::Ref<Engine::Collider2D> collider;
    // The curve fraction of the running throw.
    float a = 0;
    float animationTime = 0.5f;

    // At rest: hidden, at scale 1.
    void Init() override;
    void MoveBasket(bool value, Engine::Action<> callback = {});
    // Along the curve in `animationTime`, scaled by `scale`; half way it takes sorting order
    // `sorting` so it falls behind the basket's front; landed, it is hidden as the basket squashes.
    void ThrowObject(Engine::Transform* tr, int sorting, float scale, Engine::Action<> callback = {});
    bool CollisionCheck(const Engine::Transform* tr) const;

    static void RegisterType(Engine::TypeRegistry& registry);
};
