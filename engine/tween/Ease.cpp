/*
 * Turns linear progress into eased progress for each named curve, and gives each curve its name as
 * text. One switch holds the closed formulas; the power and bounce shapes lean on small helpers
 * that mirror and halve one base curve. Nothing is kept between calls, so they may come in any
 * order. Progress is expected in 0..1 and is not clamped here.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace Engine {

namespace {

constexpr float PI = 3.14159265358979323846f;
// Elastic eases ring with amplitude 1 and a period of 0.3 of the tween (0.45 for in-out, whose
// halves are squeezed into half the time each).
constexpr float ELASTIC_PERIOD = 0.3f;
constexpr float ELASTIC_IN_OUT_PERIOD = 0.45f;

// Four parabolas of equal steepness, each touching 1 where the next begins. k is d squared (2.75 x
// 2.75 = 7.5625), so the first arc reaches 1 at t = 1/d; changing one constant without the other
// breaks the joins.
float OutBounce(float t) {
    constexpr float k = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return k * t * t;
    if (t < 2.0f / d) {
        // Measures t from the arc's lowest point, so the constant added is the value there. For t
        // = 0.5: 0.5 - 0.5455 = -0.0455, which squared and times k is 0.015625, giving 0.765625.
        t -= 1.5f / d;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return k * t * t + 0.984375f;
}

// Multiplies n - 1 times, so an n of 1 or less returns t itself.
float Power(float t, int n) {
    float r = t;
    for (int i = 1; i < n; ++i) r *= t;
    return r;
}

float InPower(float t, int n) { return Power(t, n); }
float OutPower(float t, int n) { return 1.0f - Power(1.0f - t, n); }
// Each half is the in curve at double speed and half height, the second one turned round. Both
// give 0.5 in the middle, so there is no jump; t = 0.75 with n = 3 gives 1 - 0.125 x 0.5 = 0.9375.
float InOutPower(float t, int n) {
    if (t < 0.5f) return Power(2.0f * t, n) * 0.5f;
    return 1.0f - Power(2.0f - 2.0f * t, n) * 0.5f;
}

}  // namespace

float Ease::Evaluate(EEase ease, float t) {
    switch (ease) {
        case EEase::Linear:
            return t;
        case EEase::InSine:
            return 1.0f - std::cos(t * PI * 0.5f);
        case EEase::OutSine:
            return std::sin(t * PI * 0.5f);
        case EEase::InOutSine:
            return 0.5f * (1.0f - std::cos(PI * t));
        case EEase::InQuad:
            return t * t;
        case EEase::OutQuad:
            // Equals 1 - (1 - t)^2, multiplied out.
            return t * (2.0f - t);
        case EEase::InOutQuad:
            return InOutPower(t, 2);
        case EEase::InCubic:
            return InPower(t, 3);
        case EEase::OutCubic:
            return OutPower(t, 3);
        case EEase::InOutCubic:
            return InOutPower(t, 3);
        case EEase::InQuart:
            return InPower(t, 4);
        case EEase::OutQuart:
            return OutPower(t, 4);
        case EEase::InOutQuart:
            return InOutPower(t, 4);
        case EEase::InQuint:
            return InPower(t, 5);
        case EEase::OutQuint:
            return OutPower(t, 5);
        case EEase::InOutQuint:
            return InOutPower(t, 5);
        case EEase::InExpo:
            // The formula alone gives 2^-10 at t = 0, about 0.001, so the start is pinned to 0.
            // The end needs no case of its own, as 2^0 is 1.
            return t <= 0.0f ? 0.0f : std::exp2(10.0f * (t - 1.0f));
        case EEase::OutExpo:
            return t >= 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * t);
        case EEase::InOutExpo:
            if (t <= 0.0f) return 0.0f;
            if (t >= 1.0f) return 1.0f;
            return t < 0.5f ? 0.5f * std::exp2(20.0f * t - 10.0f) : 1.0f - 0.5f * std::exp2(10.0f - 20.0f * t);
        case EEase::InCirc:
            // The root needs t within -1..1; outside that it is NaN.
            return 1.0f - std::sqrt(1.0f - t * t);
        case EEase::OutCirc:
            return std::sqrt((2.0f - t) * t);
        case EEase::InOutCirc:
            if (t < 0.5f) return 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * t * t));
            return 0.5f * (1.0f + std::sqrt(1.0f - (2.0f - 2.0f * t) * (2.0f - 2.0f * t)));
        case EEase::InBack: {
            constexpr float s = BACK_OVERSHOOT;
            // Negative until t = s / (s + 1), about 0.63, then climbs to 1. At t = 0.5 it is 0.25
            // x (1.35079 - 1.70158), about -0.0877.
            return t * t * ((s + 1.0f) * t - s);
        }
        case EEase::OutBack: {
            constexpr float s = BACK_OVERSHOOT;
            const float u = t - 1.0f;
            return u * u * ((s + 1.0f) * u + s) + 1.0f;
        }
        case EEase::InOutBack: {
            // The overshoot is widened so each half swings as far as the one-sided eases do.
            constexpr float s = BACK_OVERSHOOT * 1.525f;
            if (t < 0.5f) {
                const float u = 2.0f * t;
                return 0.5f * u * u * ((s + 1.0f) * u - s);
            }
            // Runs from -1 to 0 over the second half, so the cubic part fades to nothing and the
            // added 2, halved, leaves exactly 1 at the end.
            const float u = 2.0f * t - 2.0f;
            return 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f);
        }
        case EEase::InElastic:
            if (t <= 0.0f) return 0.0f;
            if (t >= 1.0f) return 1.0f;
            // The quarter-period shift puts the sine at -1 when t is 1, so the curve arrives at 1.
            // At t = 0 a remnant of about -0.0005 would be left, hence the pinned ends.
            return -std::exp2(10.0f * (t - 1.0f)) *
                   std::sin((t - 1.0f - ELASTIC_PERIOD / 4.0f) * 2.0f * PI / ELASTIC_PERIOD);
        case EEase::OutElastic:
            if (t <= 0.0f) return 0.0f;
            if (t >= 1.0f) return 1.0f;
            return std::exp2(-10.0f * t) * std::sin((t - ELASTIC_PERIOD / 4.0f) * 2.0f * PI / ELASTIC_PERIOD) + 1.0f;
        case EEase::InOutElastic: {
            if (t <= 0.0f) return 0.0f;
            if (t >= 1.0f) return 1.0f;
            // Recentres progress to -1..1 with the loudest ringing in the middle. There ring is
            // -1, and both branches meet at 0.5.
            const float u = 2.0f * t - 1.0f;
            const float ring = std::sin((u - ELASTIC_IN_OUT_PERIOD / 4.0f) * 2.0f * PI / ELASTIC_IN_OUT_PERIOD);
            if (u < 0.0f) return -0.5f * std::exp2(10.0f * u) * ring;
            return 0.5f * std::exp2(-10.0f * u) * ring + 1.0f;
        }
        case EEase::InBounce:
            return 1.0f - OutBounce(1.0f - t);
        case EEase::OutBounce:
            return OutBounce(t);
        case EEase::InOutBounce:
            // The first half plays the in bounce squeezed to half size: t = 0.25 gives 0.5 x (1 -
            // OutBounce(0.5)) = 0.5 x 0.234375 = 0.1171875.
            if (t < 0.5f) return 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t));
            return 0.5f * (1.0f + OutBounce(2.0f * t - 1.0f));
    }
    // Reached only by a value that is no enumerator; it then plays as linear.
    return t;
}

// The views point at string literals, so they stay valid for the whole run. A value that is no
// enumerator gives "?".
std::string_view Ease::Name(EEase ease) {
    switch (ease) {
        case EEase::Linear:
            return "Linear";
        case EEase::InSine:
            return "InSine";
        case EEase::OutSine:
            return "OutSine";
        case EEase::InOutSine:
            return "InOutSine";
        case EEase::InQuad:
            return "InQuad";
        case EEase::OutQuad:
            return "OutQuad";
        case EEase::InOutQuad:
            return "InOutQuad";
        case EEase::InCubic:
            return "InCubic";
        case EEase::OutCubic:
            return "OutCubic";
        case EEase::InOutCubic:
            return "InOutCubic";
        case EEase::InQuart:
            return "InQuart";
        case EEase::OutQuart:
            return "OutQuart";
        case EEase::InOutQuart:
            return "InOutQuart";
        case EEase::InQuint:
            return "InQuint";
        case EEase::OutQuint:
            return "OutQuint";
        case EEase::InOutQuint:
            return "InOutQuint";
        case EEase::InExpo:
            return "InExpo";
        case EEase::OutExpo:
            return "OutExpo";
        case EEase::InOutExpo:
            return "InOutExpo";
        case EEase::InCirc:
            return "InCirc";
        case EEase::OutCirc:
            return "OutCirc";
        case EEase::InOutCirc:
            return "InOutCirc";
        case EEase::InBack:
            return "InBack";
        case EEase::OutBack:
            return "OutBack";
        case EEase::InOutBack:
            return "InOutBack";
        case EEase::InElastic:
            return "InElastic";
        case EEase::OutElastic:
            return "OutElastic";
        case EEase::InOutElastic:
            return "InOutElastic";
        case EEase::InBounce:
            return "InBounce";
        case EEase::OutBounce:
            return "OutBounce";
        case EEase::InOutBounce:
            return "InOutBounce";
    }
    return "?";
}

}  // namespace Engine
