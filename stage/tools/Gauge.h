#pragma once

#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Sequence.h"

namespace Engine {
class GameObject;
class Transform;
class TypeRegistry;
}  // namespace Engine

// A progress marker that slides from an empty mark to a full mark in proportion to a count over
// a maximum, snapping or closing a share of the gap each frame, with an icon that pulses when the
// count changes; the whole gauge slides onto and off the screen. The lobby's experience gauge
// builds on it.
class Gauge : public Engine::Behaviour {
public:
    static constexpr const char* APPEAR_SOUND = "ear_light_guage_appear";
    static constexpr const char* DISAPPEAR_SOUND = "ear_light_guage_disappear";

    // The marker; its first child is the icon.
    Engine::Ref<Engine::Transform> gaugePos;
    // [0] the empty mark, [1] the full mark.
    std::vector<Engine::Ref<Engine::Transform>> movePos;
    // Where the gauge comes in to (its world x).
    Engine::Ref<Engine::Transform> leftPos;
    float maxCount = 0;
    float count = 0;
    // Share of the remaining gap closed per frame while easing; per frame, not per second.
    float speed = 0.15f;
    // Restarted on every SetCount.
    Engine::Ref<Engine::GameObject> effect;
    Engine::Sequence seq;
    // true: snap to the point; false: ease toward it.
    bool setType = false;

    void Start() override;
    void Update() override;

    void SetCount(float count, float max, bool value, float sp);
    void InGauge(Engine::Action<> act = {});
    void OutGauge(Engine::Action<> act = {});
    Engine::Transform* GetIconTransform() const;

    // The point the marker heads for: count / maxCount (clamped to 0..1) of the way between the
    // marks.
    Engine::Vector3 TargetPosition() const;

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    bool HasMarks() const;
};
