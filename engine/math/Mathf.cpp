/*
 * Implements rounding, wrapping and stepping for floats and for angles in degrees. The integer
 * conversions share one saturating cast, and the angle functions build on Repeat through
 * DeltaAngle, so a change to Repeat reaches all of them.
 */
#include "engine/math/Mathf.h"

#include <climits>

namespace Engine {
namespace {

// Converting NaN or an out-of-range float to int is undefined in C++, so those cases are answered
// before the cast.
int SaturatedInt(float f) {
    if (std::isnan(f)) return 0;
    if (f >= 2147483648.0f) return INT_MAX;
    if (f <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(f);
}

}  // namespace

float Mathf::Round(float f) {
    if (!std::isfinite(f)) return f;
    // The fractional part of a float is exact, so the tie test below is exact too.
    const float below = std::floor(f);
    const float fraction = f - below;
    if (fraction < 0.5f) return below;
    if (fraction > 0.5f) return below + 1.0f;
    // On a tie the even neighbour wins: 2.5 has below = 2 and stays 2, while -2.5 has below = -3
    // and goes to -2.
    return std::fmod(below, 2.0f) == 0.0f ? below : below + 1.0f;
}

int Mathf::RoundToInt(float f) { return SaturatedInt(Round(f)); }

int Mathf::FloorToInt(float f) { return SaturatedInt(std::floor(f)); }

int Mathf::CeilToInt(float f) { return SaturatedInt(std::ceil(f)); }

bool Mathf::Approximately(float a, float b) { return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8.0f); }

// Floor makes negative input wrap upwards: Repeat(-30, 360) is -30 + 360 = 330. The clamp catches
// rounding that strays past either end.
float Mathf::Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }

float Mathf::PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    // For t = 3 and length 2 this is 2 - |3 - 2| = 1, on the way back down.
    return length - Abs(t - length);
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    if (Abs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float Mathf::DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    // From 350 to 10 the wrapped difference is 20 and stays; 270 becomes -90, the shorter way
    // round.
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    // Steps towards the unwrapped target: 350 to 10 by 5 aims at 370 and gives 355, so results may
    // leave 0..360.
    return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float Mathf::SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    // Eases t itself, 0.25 becoming 0.15625, before the plain blend.
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

}  // namespace Engine
