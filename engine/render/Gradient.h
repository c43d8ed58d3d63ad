#pragma once

#include <vector>

#include "engine/math/Color.h"

namespace Engine {

struct GradientColorKey {
    Color color;
    float time = 0.0f;
};
struct GradientAlphaKey {
    float alpha = 1.0f;
    float time = 0.0f;
};

enum class EGradientMode { Blend, Fixed };

// Colour over a 0..1 time from colour keys and alpha keys (kept sorted by time). Outside the
// keys it holds the first or last key; with no keys it is opaque white.
struct Gradient {
    std::vector<GradientColorKey> colorKeys;
    std::vector<GradientAlphaKey> alphaKeys;
    EGradientMode mode = EGradientMode::Blend;

    void SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas);
    Color Evaluate(float time) const;
};

enum class EGradientPickMode { Color, TwoColors, Gradient, TwoGradients };

// A particle colour: fixed, a random blend of two colours, a gradient over a 0..1 time, or a
// random blend of two gradients.
struct MinMaxGradient {
    EGradientPickMode mode = EGradientPickMode::Color;
    Color colorMin = Color::white;
    Color colorMax = Color::white;  // the colour of the Color mode
    Gradient gradientMin;
    Gradient gradientMax;  // the gradient of the Gradient mode

    MinMaxGradient() = default;
    MinMaxGradient(const Color& color) : colorMin(color), colorMax(color) {}  // NOLINT(google-explicit-constructor)
    MinMaxGradient(Gradient gradient)
        : mode(EGradientPickMode::Gradient), gradientMax(std::move(gradient)) {}  // NOLINT
    static MinMaxGradient Between(const Color& min, const Color& max);

    Color color() const { return colorMax; }
    Color Evaluate(float time, float random = 1.0f) const;
};

}  // namespace Engine
