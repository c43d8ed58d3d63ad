/*
 * Evaluates keyed curves and edits their key lists. Evaluate finds the segment around a time by
 * binary search and passes its two keys to Hermite, so it depends on the time order that AddKey
 * keeps. The static builders return two-key curves whose tangents alone shape the part between.
 */
#include "engine/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

float Hermite(const Keyframe& k0, const Keyframe& k1, float time) {
    // Evaluate picks k0.time <= time < k1.time, so with sorted keys the span is above zero.
    const float span = k1.time - k0.time;
    const float m0 = k0.outTangent * span;  // tangents are per unit time; scale to the segment
    const float m1 = k1.inTangent * span;
    if (!std::isfinite(m0) || !std::isfinite(m1)) return k0.value;
    const float s = (time - k0.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    return (2.0f * s3 - 3.0f * s2 + 1.0f) * k0.value + (s3 - 2.0f * s2 + s) * m0 + (-2.0f * s3 + 3.0f * s2) * k1.value +
           (s3 - s2) * m1;
}

}  // namespace

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0.0f;
    // A time strictly between the first and last keys leaves the search below a key on each side.
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // First key strictly after `time`; the segment starts one before it.
    const auto next =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& key) { return t < key.time; });
    return Hermite(*(next - 1), *next, time);
}

int AnimationCurve::AddKey(const Keyframe& key) {
    const auto at =
        std::lower_bound(keys.begin(), keys.end(), key.time, [](const Keyframe& k, float t) { return k.time < t; });
    if (at != keys.end() && at->time == key.time) return -1;
    const auto index = at - keys.begin();  // before the insert, which may move the storage
    keys.insert(at, key);
    return static_cast<int>(index);
}

int AnimationCurve::AddKey(float time, float value) {
    const int index = AddKey(Keyframe(time, value));
    if (index < 0) return index;
    Keyframe& key = keys[static_cast<size_t>(index)];
    if (index > 0 && index + 1 < length()) {
        const Keyframe& before = keys[static_cast<size_t>(index - 1)];
        const Keyframe& after = keys[static_cast<size_t>(index + 1)];
        // The new key lies strictly between its neighbours, so the divisor is not zero. Neighbours
        // (0, 0) and (2, 4) give a slope of 2; their own tangents stay unchanged.
        key.inTangent = key.outTangent = (after.value - before.value) / (after.time - before.time);
    }
    return index;
}

void AnimationCurve::RemoveKey(int index) {
    if (index >= 0 && index < length()) keys.erase(keys.begin() + index);
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    const float span = timeEnd - timeStart;
    // Equal times would divide by zero, so they get a flat slope. Going from 0 to 10 over 2 units
    // gives 5 at both inner tangents, which makes the cubic a straight line.
    const float slope = span != 0.0f ? (valueEnd - valueStart) / span : 0.0f;
    return {Keyframe(timeStart, valueStart, 0.0f, slope), Keyframe(timeEnd, valueEnd, slope, 0.0f)};
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    return {Keyframe(timeStart, valueStart, 0.0f, 0.0f), Keyframe(timeEnd, valueEnd, 0.0f, 0.0f)};
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return {Keyframe(timeStart, value, 0.0f, 0.0f), Keyframe(timeEnd, value, 0.0f, 0.0f)};
}

}  // namespace Engine
