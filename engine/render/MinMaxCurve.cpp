/*
 * Builds and evaluates a setting that is either constant or follows a curve, with an optional
 * random spread. The factories fill only the fields their mode reads, and Evaluate picks the
 * formula by mode. The caller supplies the random number, so passing the same one again repeats
 * the same pick.
 */
#include "engine/render/MinMaxCurve.h"

namespace Engine {

MinMaxCurve MinMaxCurve::Between(float min, float max) {
    MinMaxCurve c;
    c.mode = ECurveMode::TwoConstants;
    c.constantMin = min;
    c.constantMax = max;
    return c;
}

MinMaxCurve MinMaxCurve::FromCurve(float multiplier, AnimationCurve curve) {
    MinMaxCurve c;
    c.mode = ECurveMode::Curve;
    c.curveMultiplier = multiplier;
    c.curveMax = std::move(curve);
    return c;
}

MinMaxCurve MinMaxCurve::BetweenCurves(float multiplier, AnimationCurve min, AnimationCurve max) {
    MinMaxCurve c;
    c.mode = ECurveMode::TwoCurves;
    c.curveMultiplier = multiplier;
    c.curveMin = std::move(min);
    c.curveMax = std::move(max);
    return c;
}

float MinMaxCurve::Evaluate(float time, float random) const {
    switch (mode) {
        case ECurveMode::Constant:
            return constantMax;
        case ECurveMode::TwoConstants:
            // A random of 0 gives the minimum and 1 the maximum: between 2 and 6, 0.25 gives 3.
            return constantMin + (constantMax - constantMin) * random;
        case ECurveMode::Curve:
            return curveMax.Evaluate(time) * curveMultiplier;
        case ECurveMode::TwoCurves: {
            const float a = curveMin.Evaluate(time);
            const float b = curveMax.Evaluate(time);
            // Both curves are read at the same time and blended before scaling, so one random
            // value keeps a particle at the same share between them.
            return (a + (b - a) * random) * curveMultiplier;
        }
    }
    return constantMax;
}

float MinMaxCurve::multiplier() const {
    return mode == ECurveMode::Constant || mode == ECurveMode::TwoConstants ? constantMax : curveMultiplier;
}

void MinMaxCurve::SetMultiplier(float value) {
    switch (mode) {
        case ECurveMode::Constant:
            constantMin = constantMax = value;
            break;
        case ECurveMode::TwoConstants:
            // The minimum needs the old maximum, so it is set first: the pair 2 and 4 set to 8
            // becomes 4 and 8. An old maximum of 0 has no ratio to keep, and both become the new
            // value.
            constantMin = constantMax != 0.0f ? constantMin * value / constantMax : value;
            constantMax = value;
            break;
        case ECurveMode::Curve:
        case ECurveMode::TwoCurves:
            curveMultiplier = value;
            break;
    }
}

}  // namespace Engine
