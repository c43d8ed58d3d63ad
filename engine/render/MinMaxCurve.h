#pragma once

#include "engine/math/AnimationCurve.h"

namespace Engine {

enum class ECurveMode { Constant, TwoConstants, Curve, TwoCurves };

// A particle setting that is a number, a random pick between two numbers, a curve over a 0..1
// time, or a random blend between two curves (scaled by `curveMultiplier`).
struct MinMaxCurve {
    ECurveMode mode = ECurveMode::Constant;
    float constantMin = 0.0f;
    float constantMax = 0.0f;  // the constant of the Constant mode
    AnimationCurve curveMin;
    AnimationCurve curveMax;  // the curve of the Curve mode
    float curveMultiplier = 1.0f;

    MinMaxCurve() = default;
    MinMaxCurve(float constant)
        : constantMin(constant), constantMax(constant) {}  // NOLINT(google-explicit-constructor)
    static MinMaxCurve Between(float min, float max);
    static MinMaxCurve FromCurve(float multiplier, AnimationCurve curve);
    static MinMaxCurve BetweenCurves(float multiplier, AnimationCurve min, AnimationCurve max);

    float constant() const { return constantMax; }
    // `time` 0..1 along the system's cycle or the particle's life; `random` 0..1 per particle.
    float Evaluate(float time, float random = 1.0f) const;
    // The scale of the setting: the (upper) constant, or the curve multiplier. Setting it scales
    // a pair of constants in proportion.
    float multiplier() const;
    void SetMultiplier(float value);
};

}  // namespace Engine
