/*
 * Moves, scales and rotates a transform over time by turning each request into a value source for
 * the tween system. Plain vectors and single axes become getter and setter pairs passed to To; z
 * rotation and jumps need extra arithmetic, so they have channels of their own passed to Make.
 * Capture has to run before Write, because it fixes the start and change from which later writes
 * are computed. Results are computed from that start, never from the last written value, so steps
 * do not build up error. A null transform is logged and gives an empty handle.
 */
#include "engine/tween/TransformTweens.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/tween/Tweens.h"

namespace Engine::Tweens {

namespace {

// Returns true on null, so callers can leave with an empty Tween before a lambda or channel stores
// the pointer and dereferences it later.
bool Missing(const Transform* t) {
    if (t) return false;
    Debug::LogError("Tween: no transform to tween");
    return true;
}

// The Euler z angle, with the shorter way round unless asked for the full turn.
class RotationChannel final : public TweenChannel {
public:
    RotationChannel(Transform* transform, bool world, float given, ERotateMode mode)
        : _transform(transform), _world(world), _given(given), _mode(mode) {}

    // Fixes start and change in degrees without wrapping them to 0..360. Write can then
    // interpolate linearly, even through zero or over several turns.
    void Capture(bool relative, bool from) override {
        const float current = Read();
        float other = relative ? current + _given : _given;
        // Replaces the target by the nearest equivalent angle. From 10 to 350 the delta is -20, so
        // other becomes -10 and the turn passes through 0. A relative 360 from 30 gives a delta of
        // 0, hence no turn at all.
        if (_mode == ERotateMode::Shortest) other = current + Mathf::DeltaAngle(current, other);
        _start = from ? other : current;
        _change = from ? current - other : other - current;
    }
    void Write(float eased, float loops) override {
        const float z = _start + _change * (loops + eased);
        // Without a parent the world and local rotations are the same, so a world tween may use
        // the local path as well.
        if (!_world || !_transform->parent()) {
            const Quaternion q = _transform->localRotation();
            // The comparison is exact: a rotation with even a small tilt in x or y takes the Euler
            // path below, since the short form would erase that tilt.
            if (q.x == 0.0f && q.y == 0.0f) {
                // A turn about z alone, the 2-D case: the same quaternion Euler(0, 0, z) builds,
                // without reading the angles back first.
                const double half = static_cast<double>(z) * (3.14159265358979323846 / 360.0);
                // The factor pi / 360 converts degrees to radians and halves them in one step. For
                // z = 90, half is pi / 4 and both sine and cosine are about 0.7071. Values beyond
                // 360 or below 0 need no wrapping here.
                _transform->SetLocalRotation(
                    Quaternion(0.0f, 0.0f, static_cast<float>(std::sin(half)), static_cast<float>(std::cos(half))));
                return;
            }
        }
        // x and y are read at the moment of writing, not kept from Capture, so turns about those
        // axes made by other code meanwhile are carried along.
        Vector3 e = _world ? _transform->eulerAngles() : _transform->localEulerAngles();
        e.z = z;
        if (_world) {
            _transform->SetEulerAngles(e);
        } else {
            _transform->SetLocalEulerAngles(e);
        }
    }
    double Distance() const override { return std::fabs(_change); }

private:
    float Read() const { return _world ? _transform->eulerAngles().z : _transform->localEulerAngles().z; }

    Transform* _transform;
    bool _world;
    float _given;
    ERotateMode _mode;
    float _start = 0.0f;
    float _change = 0.0f;
};

// Along the straight line from start to end, plus `jumps` parabolic hops of `height` in y.
class JumpChannel final : public TweenChannel {
public:
    // Zero or negative counts become one hop; a count of 0 would otherwise flatten the path into a
    // plain move.
    JumpChannel(Transform* transform, bool world, const Vector3& given, float height, int jumps)
        : _transform(transform), _world(world), _given(given), _height(height), _jumps(std::max(1, jumps)) {}

    void Capture(bool relative, bool from) override {
        const Vector3 current = Read();
        const Vector3 other = relative ? current + _given : _given;
        _start = from ? other : current;
        _change = from ? current - other : other - current;
    }
    // Each hop is the parabola 4u(1 - u), which is 0 at both ends and 1 in the middle. With two
    // jumps, eased 0.25 gives hop 0.5, u 0.5 and the full height; eased 0.5 gives hop 1, u 0 and
    // no rise.
    void Write(float eased, float loops) override {
        Vector3 p = _start + _change * (loops + eased);
        // An ease that overshoots still carries the point along the line beyond its ends, but the
        // clamp keeps the hop at 0 there. At eased 1 the hop count is whole, so u is 0 and the
        // jump ends exactly on the line. Finished loops are left out, so every loop repeats the
        // same hops.
        const float hop = std::clamp(eased, 0.0f, 1.0f) * static_cast<float>(_jumps);
        const float u = hop - std::floor(hop);
        p.y += _height * 4.0f * u * (1.0f - u);
        if (_world) {
            _transform->SetPosition(p);
        } else {
            _transform->SetLocalPosition(p);
        }
    }
    // Measures the straight line only; the height of the hops does not count towards a speed-based
    // duration.
    double Distance() const override { return _change.magnitude(); }

private:
    Vector3 Read() const { return _world ? _transform->position() : _transform->localPosition(); }

    Transform* _transform;
    bool _world;
    Vector3 _given;
    float _height;
    int _jumps;
    Vector3 _start;
    Vector3 _change;
};

using Getter = Vector3 (Transform::*)() const;
using Setter = void (Transform::*)(const Vector3&);

// Reads the whole vector, replaces one axis: what lets tweens of different axes compose. The
// accessors are template arguments so the calls inline.
template <Getter Get, Setter Set, float Vector3::*Axis>
Tween AxisTween(Transform* t, float end, double duration) {
    if (Missing(t)) return {};
    return To(
        t, [t] { return (t->*Get)().*Axis; },
        [t](float v) {
            Vector3 p = (t->*Get)();
            p.*Axis = v;
            (t->*Set)(p);
        },
        end, duration);
}

// Writes all three components on each update, so unlike the one-axis form it overwrites what
// another tween of the same vector wrote before it.
template <Getter Get, Setter Set>
Tween VectorTween(Transform* t, const Vector3& end, double duration) {
    if (Missing(t)) return {};
    return To(
        t, [t] { return (t->*Get)(); }, [t](const Vector3& v) { (t->*Set)(v); }, end, duration);
}

constexpr Getter POSITION = &Transform::position;
constexpr Setter SET_POSITION = &Transform::SetPosition;
constexpr Getter LOCAL_POSITION = &Transform::localPosition;
constexpr Setter SET_LOCAL_POSITION = &Transform::SetLocalPosition;
constexpr Getter LOCAL_SCALE = &Transform::localScale;
constexpr Setter SET_LOCAL_SCALE = &Transform::SetLocalScale;

}  // namespace

Tween Move(Transform* t, const Vector3& end, double d) { return VectorTween<POSITION, SET_POSITION>(t, end, d); }
Tween MoveX(Transform* t, float end, double d) { return AxisTween<POSITION, SET_POSITION, &Vector3::x>(t, end, d); }
Tween MoveY(Transform* t, float end, double d) { return AxisTween<POSITION, SET_POSITION, &Vector3::y>(t, end, d); }
Tween MoveZ(Transform* t, float end, double d) { return AxisTween<POSITION, SET_POSITION, &Vector3::z>(t, end, d); }
Tween LocalMove(Transform* t, const Vector3& end, double d) {
    return VectorTween<LOCAL_POSITION, SET_LOCAL_POSITION>(t, end, d);
}
Tween LocalMoveX(Transform* t, float end, double d) {
    return AxisTween<LOCAL_POSITION, SET_LOCAL_POSITION, &Vector3::x>(t, end, d);
}
Tween LocalMoveY(Transform* t, float end, double d) {
    return AxisTween<LOCAL_POSITION, SET_LOCAL_POSITION, &Vector3::y>(t, end, d);
}
Tween LocalMoveZ(Transform* t, float end, double d) {
    return AxisTween<LOCAL_POSITION, SET_LOCAL_POSITION, &Vector3::z>(t, end, d);
}

// The change is formed per component, so an uneven scale still ends uniform: (1, 2, 1) to 3
// changes by (2, 1, 2). The null check happens in the vector overload.
Tween Scale(Transform* t, float end, double d) { return Scale(t, Vector3(end, end, end), d); }
Tween Scale(Transform* t, const Vector3& end, double d) { return VectorTween<LOCAL_SCALE, SET_LOCAL_SCALE>(t, end, d); }
Tween ScaleX(Transform* t, float end, double d) {
    return AxisTween<LOCAL_SCALE, SET_LOCAL_SCALE, &Vector3::x>(t, end, d);
}
Tween ScaleY(Transform* t, float end, double d) {
    return AxisTween<LOCAL_SCALE, SET_LOCAL_SCALE, &Vector3::y>(t, end, d);
}
Tween ScaleZ(Transform* t, float end, double d) {
    return AxisTween<LOCAL_SCALE, SET_LOCAL_SCALE, &Vector3::z>(t, end, d);
}

// The channel holds a bare pointer it does not own. Passing t to Make as the target too ties the
// tween's life to the transform.
Tween RotateZ(Transform* t, float endAngle, double d, ERotateMode mode) {
    if (Missing(t)) return {};
    return Make(t, std::make_unique<RotationChannel>(t, true, endAngle, mode), d);
}
Tween LocalRotateZ(Transform* t, float endAngle, double d, ERotateMode mode) {
    if (Missing(t)) return {};
    return Make(t, std::make_unique<RotationChannel>(t, false, endAngle, mode), d);
}

Tween Jump(Transform* t, const Vector3& end, float jumpHeight, int jumps, double d) {
    if (Missing(t)) return {};
    return Make(t, std::make_unique<JumpChannel>(t, true, end, jumpHeight, jumps), d);
}
// The hop is added to local y, so under a rotated parent it rises along the parent's y axis,
// whereas Jump rises along world y.
Tween LocalJump(Transform* t, const Vector3& end, float jumpHeight, int jumps, double d) {
    if (Missing(t)) return {};
    return Make(t, std::make_unique<JumpChannel>(t, false, end, jumpHeight, jumps), d);
}

}  // namespace Engine::Tweens
