/*
 * Holds the float colour that arithmetic and blending work on, with conversions from bytes and a
 * set of constants. Byte colours enter by division by 255; going back to bytes is an explicit
 * Color32 construction, which is where out-of-range channels get clamped. The operators treat
 * alpha like the other three channels.
 */
#pragma once

#include <cstdint>
#include <string>

#include "engine/math/Color32.h"

namespace Engine {

// Colour in float channels, nominally 0..1 (not clamped: tweens may overshoot).
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    // Opaque by default, unlike Color32, whose default alpha is 0.
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    // Implicit: byte colours convert without loss of meaning.
    constexpr Color(const Color32& c)  // NOLINT(google-explicit-constructor)
        : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}
    static constexpr Color FromBytes(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
        return Color(Color32(r, g, b, a));
    }

    // Only declared here, because Color is still incomplete inside its own body; the inline
    // constexpr definitions follow the struct.
    static const Color white;
    static const Color black;
    static const Color clear;
    static const Color red;
    static const Color green;
    static const Color blue;
    static const Color yellow;  // the engines' warm yellow (1, 0.92, 0.016), not HTML's #ffff00
    static const Color cyan;
    static const Color magenta;
    static const Color gray;
    static const Color grey;

    // t clamped to [0, 1].
    static constexpr Color Lerp(const Color& a, const Color& b, float t) {
        return LerpUnclamped(a, b, t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t));
    }
    // A t outside 0..1 extrapolates: from 0 to 0.5 with t = 3 gives 1.5.
    static constexpr Color LerpUnclamped(const Color& a, const Color& b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }

    std::string ToString() const;  // "RGBA(1.000, 0.500, 0.000, 1.000)"

    // Alpha is added too, so the sum of two opaque colours has alpha 2.
    friend constexpr Color operator+(const Color& x, const Color& y) {
        return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
    }
    // Alpha is subtracted too, so the difference of two opaque colours has alpha 0.
    friend constexpr Color operator-(const Color& x, const Color& y) {
        return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
    }
    // Component-wise, alpha included (tinting).
    friend constexpr Color operator*(const Color& x, const Color& y) {
        return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
    }
    // Scales alpha along with the colour; to dim only the colour, restore alpha afterwards.
    friend constexpr Color operator*(const Color& c, float s) { return {c.r * s, c.g * s, c.b * s, c.a * s}; }
    friend constexpr Color operator*(float s, const Color& c) { return {c.r * s, c.g * s, c.b * s, c.a * s}; }
    friend constexpr Color operator/(const Color& c, float s) { return {c.r / s, c.g / s, c.b / s, c.a / s}; }
    // Approximate: equal when the squared distance over the four channels is below 1e-10.
    friend constexpr bool operator==(const Color& x, const Color& y) {
        // The limit amounts to a distance of 1e-5, far less than one byte step (about 0.0039).
        // Such equality is not transitive, so it does not suit hashing or sorted keys.
        const Color d = x - y;
        return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < 1e-10f;
    }
};

inline constexpr Color Color::white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::clear{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Color Color::red{1.0f, 0.0f, 0.0f, 1.0f};
// Full green, which the HTML name "lime" gives; the HTML name "green" parses to (0, 128, 0).
inline constexpr Color Color::green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::blue{0.0f, 0.0f, 1.0f, 1.0f};
// Written as byte fractions so that it equals FromBytes(255, 235, 4).
inline constexpr Color Color::yellow{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
inline constexpr Color Color::cyan{0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::magenta{1.0f, 0.0f, 1.0f, 1.0f};
// Exactly 0.5, so it does not compare equal to the parsed name "gray", which is 128 / 255, about
// 0.502.
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::grey{0.5f, 0.5f, 0.5f, 1.0f};

}  // namespace Engine
