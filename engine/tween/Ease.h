#pragma once

#include <string_view>

namespace Engine {

// The named eases. A tween that names none plays OutQuad; a sequence plays Linear.
enum class EEase {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// Maps linear progress (0..1) to eased progress. Back and elastic leave 0..1 on purpose.
class Ease {
public:
    static constexpr EEase DEFAULT_TWEEN = EEase::OutQuad;
    static constexpr EEase DEFAULT_SEQUENCE = EEase::Linear;
    // How far back eases swing past their ends.
    static constexpr float BACK_OVERSHOOT = 1.70158f;

    static float Evaluate(EEase ease, float t);
    static std::string_view Name(EEase ease);
};

}  // namespace Engine
