/*
 * Turns a time into a colour. Colour keys and alpha keys are sampled separately by the same search
 * and then joined, so the two lists may differ in length and times. MinMaxGradient builds on this,
 * picking a fixed colour, one gradient or a blend of two.
 */
#include "engine/render/Gradient.h"

#include <algorithm>

namespace Engine {

namespace {

// Finds the first key at or after the time. The list must be non-empty and sorted: front() is read
// unchecked, and the callers test for empty.
template <class Key, class Get>
auto Sample(const std::vector<Key>& keys, float time, EGradientMode mode, Get get) {
    if (time <= keys.front().time) return get(keys.front());
    for (size_t i = 1; i < keys.size(); ++i) {
        if (time <= keys[i].time) {
            // Fixed takes the later key of the pair: with keys at 0 and 0.5, time 0.2 gives the
            // one at 0.5.
            if (mode == EGradientMode::Fixed) return get(keys[i]);
            const float span = keys[i].time - keys[i - 1].time;
            // Keys at 0.2 and 0.6 with time 0.3 give t = 0.25.
            const float t = span > 0.0f ? (time - keys[i - 1].time) / span : 1.0f;
            return get(keys[i - 1]) + (get(keys[i]) - get(keys[i - 1])) * t;
        }
    }
    return get(keys.back());
}

}  // namespace

void Gradient::SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas) {
    auto byTime = [](const auto& a, const auto& b) { return a.time < b.time; };
    // Stable, so keys with equal times keep the order they were given in, which decides the two
    // sides of a hard step.
    std::stable_sort(colors.begin(), colors.end(), byTime);
    std::stable_sort(alphas.begin(), alphas.end(), byTime);
    colorKeys = std::move(colors);
    alphaKeys = std::move(alphas);
}

Color Gradient::Evaluate(float time) const {
    Color c = Color::white;
    if (!colorKeys.empty()) {
        c = Sample(colorKeys, time, mode, [](const GradientColorKey& k) { return k.color; });
    }
    // Replaces whatever alpha the colour keys carried.
    c.a = alphaKeys.empty() ? 1.0f : Sample(alphaKeys, time, mode, [](const GradientAlphaKey& k) { return k.alpha; });
    return c;
}

MinMaxGradient MinMaxGradient::Between(const Color& min, const Color& max) {
    MinMaxGradient g;
    g.mode = EGradientPickMode::TwoColors;
    g.colorMin = min;
    g.colorMax = max;
    return g;
}

Color MinMaxGradient::Evaluate(float time, float random) const {
    switch (mode) {
        case EGradientPickMode::Color:
            return colorMax;
        case EGradientPickMode::TwoColors:
            return Color::LerpUnclamped(colorMin, colorMax, random);
        case EGradientPickMode::Gradient:
            return gradientMax.Evaluate(time);
        case EGradientPickMode::TwoGradients:
            return Color::LerpUnclamped(gradientMin.Evaluate(time), gradientMax.Evaluate(time), random);
    }
    return colorMax;
}

}  // namespace Engine
