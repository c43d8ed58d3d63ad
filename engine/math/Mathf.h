#pragma once

#include <cmath>
#include <initializer_list>
#include <limits>
#include <type_traits>

namespace Engine {

namespace MathfDetail {
// Numbers, at least one of them floating: such calls take the float overloads.
template <class... T>
concept AnyFloat = (std::is_arithmetic_v<T> && ...) && (std::is_floating_point_v<T> || ...);
}  // namespace MathfDetail

// Float maths in degrees-and-floats form, as game code expects it.
struct Mathf {
    Mathf() = delete;

    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();
    // The smallest positive float (a denormal), as the common engines define it.
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
    static constexpr float Deg2Rad = PI * 2.0f / 360.0f;
    static constexpr float Rad2Deg = 57.29578f;

    static constexpr int Clamp(int value, int min, int max) { return value < min ? min : (value > max ? max : value); }
    static constexpr float Clamp(float value, float min, float max) {
        return value < min ? min : (value > max ? max : value);
    }
    // Mixed arguments such as Clamp(x, 0, 1) with a float x resolve to the float form.
    // clang-format off
    template <class A, class B, class C>
        requires MathfDetail::AnyFloat<A, B, C>
    static constexpr float Clamp(A value, B min, C max) {
        return Clamp(static_cast<float>(value), static_cast<float>(min), static_cast<float>(max));
    }
    // clang-format on
    static constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // 0 when a == b.
    static constexpr float InverseLerp(float a, float b, float value) {
        return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
    }

    static constexpr int Abs(int value) { return value < 0 ? -value : value; }
    static constexpr float Abs(float value) { return value < 0.0f ? -value : (value == 0.0f ? 0.0f : value); }
    // 1 for zero and positive values, -1 for negative ones.
    static constexpr float Sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }

    static constexpr int Min(int a, int b) { return a < b ? a : b; }
    static constexpr float Min(float a, float b) { return a < b ? a : b; }
    static constexpr int Max(int a, int b) { return a > b ? a : b; }
    static constexpr float Max(float a, float b) { return a > b ? a : b; }
    // Mixed arguments such as Max(0, x) with a float x resolve to the float form.
    // clang-format off
    template <class A, class B>
        requires MathfDetail::AnyFloat<A, B>
    static constexpr float Min(A a, B b) {
        return Min(static_cast<float>(a), static_cast<float>(b));
    }
    template <class A, class B>
        requires MathfDetail::AnyFloat<A, B>
    static constexpr float Max(A a, B b) {
        return Max(static_cast<float>(a), static_cast<float>(b));
    }
    // clang-format on
    // An empty list gives 0.
    static constexpr int Min(std::initializer_list<int> values) { return Fold(values, true); }
    static constexpr float Min(std::initializer_list<float> values) { return Fold(values, true); }
    static constexpr int Max(std::initializer_list<int> values) { return Fold(values, false); }
    static constexpr float Max(std::initializer_list<float> values) { return Fold(values, false); }

    static float Sqrt(float f) { return std::sqrt(f); }
    static float Pow(float f, float p) { return std::pow(f, p); }
    static float Exp(float power) { return std::exp(power); }
    static float Log(float f) { return std::log(f); }
    static float Log(float f, float base) { return std::log(f) / std::log(base); }
    static float Log10(float f) { return std::log10(f); }
    static float Sin(float radians) { return std::sin(radians); }
    static float Cos(float radians) { return std::cos(radians); }
    static float Tan(float radians) { return std::tan(radians); }
    static float Asin(float f) { return std::asin(f); }
    // NaN outside [-1, 1]; callers that feed it a rounded dot product ignore the NaN.
    static float Acos(float f) { return std::acos(f); }
    static float Atan(float f) { return std::atan(f); }
    static float Atan2(float y, float x) { return std::atan2(y, x); }
    static float Floor(float f) { return std::floor(f); }
    static float Ceil(float f) { return std::ceil(f); }
    // Halves go to the even neighbour: 0.5 -> 0, 1.5 -> 2, 2.5 -> 2, -2.5 -> -2.
    static float Round(float f);
    // The *ToInt forms saturate at the int range; NaN gives 0.
    static int RoundToInt(float f);
    static int FloorToInt(float f);
    static int CeilToInt(float f);

    // |a - b| below a millionth of the larger magnitude (or a few denormals near zero).
    static bool Approximately(float a, float b);

    // t wrapped into [0, length].
    static float Repeat(float t, float length);
    // t bounced back and forth between 0 and length.
    static float PingPong(float t, float length);
    static float MoveTowards(float current, float target, float maxDelta);
    // Shortest signed difference from current to target, in (-180, 180].
    static float DeltaAngle(float current, float target);
    static float MoveTowardsAngle(float current, float target, float maxDelta);
    static float LerpAngle(float a, float b, float t);
    // Hermite ease between from and to, t clamped to [0, 1].
    static float SmoothStep(float from, float to, float t);

private:
    template <class T>
    static constexpr T Fold(std::initializer_list<T> values, bool takeMin) {
        if (values.size() == 0) return T{};
        T best = *values.begin();
        for (T v : values) best = takeMin ? (v < best ? v : best) : (v > best ? v : best);
        return best;
    }
};

}  // namespace Engine
