#pragma once

#include <initializer_list>
#include <vector>

namespace Engine {

// One key of a curve. Tangents are slopes (value per unit of time) of the curve as it
// arrives at the key (inTangent) and as it leaves it (outTangent). An infinite tangent
// makes the segment hold its first key's value (a step).
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    constexpr Keyframe() = default;
    constexpr Keyframe(float time_, float value_) : time(time_), value(value_) {}
    constexpr Keyframe(float time_, float value_, float inTangent_, float outTangent_)
        : time(time_), value(value_), inTangent(inTangent_), outTangent(outTangent_) {}
};

// Designer-drawn curve: cubic Hermite between keys, flat at the first / last key's value
// outside them. Values are not clamped: a curve may overshoot on purpose.
struct AnimationCurve {
    // Sorted by time (AddKey keeps them so; data that sets `keys` directly must too).
    std::vector<Keyframe> keys;

    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keyframes) : keys(keyframes) {}
    explicit AnimationCurve(std::vector<Keyframe> keyframes) : keys(std::move(keyframes)) {}

    // 0 for an empty curve; the only key's value for a one-key curve.
    float Evaluate(float time) const;

    // Inserts in time order and returns the new key's index, or -1 when a key already has
    // exactly that time. The (time, value) form gives the key a smooth tangent: the slope
    // between its neighbours, or flat at either end of the curve.
    int AddKey(float time, float value);
    int AddKey(const Keyframe& key);
    void RemoveKey(int index);
    int length() const { return static_cast<int>(keys.size()); }

    // A straight line from (timeStart, valueStart) to (timeEnd, valueEnd).
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // An S from (timeStart, valueStart) to (timeEnd, valueEnd), flat at both ends.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);
};

}  // namespace Engine
