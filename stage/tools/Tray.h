#pragma once

#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "stage/framework/ObjectCommonFunc.h"

namespace Engine {
class Collider2D;
class Transform;
class TypeRegistry;
}  // namespace Engine

// The plate with numbered places onto which a picking tool lays what it took from the patient.
// It keeps the empty prop reset; callers read `tray`'s world y below -5 as off screen.
class Tray : public ObjectCommonFunc {
public:
    static constexpr float SLIDE = 1;
    static constexpr int PLATE_SORTING = 7;

    Engine::Ref<Engine::Transform> tray;
    // What moves in and out and dips.
    Engine::Ref<Engine::Transform> trayParent;
    // [0] goes to the thrown object and [2] to the place at each throw; [1] is the control point.
    std::vector<Engine::Ref<Engine::Transform>> bezier;
    // [0] shown, [1] hidden.
    std::vector<Engine::Ref<Engine::Transform>> trayPos;
    // Its children are the numbered places.
    Engine::Ref<Engine::Transform> obejctPosParent;
    Engine::Ref<Engine::Collider2D> collider;
    // Where callers put what lies on the plate.
    Engine::Ref<Engine::Transform> obejctParent;
    float a = 0;
    float animationTime = 0.5f;

    void MoveTray(bool value, Engine::Action<> callback = {});
    // Onto place `index`, turned to 90 degrees; it stays on the plate, which dips as it lands.
    void ThrowObject(Engine::Transform* tr, int index, Engine::Action<> callback = {});
    bool ContainsCheck(const Engine::Vector3& pos) const;

    static void RegisterType(Engine::TypeRegistry& registry);
};
