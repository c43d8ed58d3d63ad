#pragma once

#include <cmath>
#include <utility>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Engine {

// The value side of a tween: what it reads, what it writes and how the change is formed. The
// timing side (delay, loops, ease, callbacks) is the registry's, so a module that tweens a new
// kind of value writes only this part, or nothing at all when a getter and setter will do
// (Tweens::To).
class TweenChannel {
public:
    virtual ~TweenChannel() = default;

    // Reads the current value and fixes start and change. Relative: the given value is a change
    // from the current one. From: the given value is the start and the current one the end.
    virtual void Capture(bool relative, bool from) = 0;
    // Writes start + change * (loops + eased); `loops` counts finished loops of an incremental
    // tween and is 0 otherwise. Write(0, 0) puts the captured start value back.
    virtual void Write(float eased, float loops) = 0;
    // Length of the change, for speed-based durations.
    virtual double Distance() const = 0;
};

namespace TweenMath {
inline double Magnitude(float v) { return std::fabs(v); }
inline double Magnitude(const Vector2& v) { return v.magnitude(); }
inline double Magnitude(const Vector3& v) { return v.magnitude(); }
inline double Magnitude(const Color& c) { return std::sqrt(c.r * c.r + c.g * c.g + c.b * c.b + c.a * c.a); }
}  // namespace TweenMath

// A value read by `getter` and written by `setter`: float, Vector2, Vector3, Color, or any type
// with +, - and * float and a TweenMath::Magnitude overload. The setter is called with the full
// value; a one-axis tween gives a setter that reads the current vector and replaces its axis, so
// tweens of different axes compose on one object.
template <class T, class Getter, class Setter>
class ValueChannel final : public TweenChannel {
public:
    ValueChannel(Getter getter, Setter setter, const T& given)
        : _getter(std::move(getter)), _setter(std::move(setter)), _given(given) {}

    void Capture(bool relative, bool from) override {
        const T current = _getter();
        const T other = relative ? current + _given : _given;
        _start = from ? other : current;
        _change = from ? current - other : other - current;
    }
    void Write(float eased, float loops) override { _setter(_start + _change * (loops + eased)); }
    double Distance() const override { return TweenMath::Magnitude(_change); }

private:
    Getter _getter;
    Setter _setter;
    T _given;
    T _start{};
    T _change{};
};

}  // namespace Engine
