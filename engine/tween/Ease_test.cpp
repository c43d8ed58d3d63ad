#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <ostream>

namespace Engine {
namespace {

struct Case {
    const char* name;
    EEase ease;
    float t;
    float expected;
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

// Reference values worked out by hand from each curve's closed form (sin(pi/4), 2^-5, sqrt(3)/2
// and so on), with the undershoot and overshoot points of back and elastic.
const Case cases[] = {
    {"Linear_quarter", EEase::Linear, 0.25f, 0.25f},
    {"InSine_half", EEase::InSine, 0.5f, 0.2928932f},
    {"OutSine_half", EEase::OutSine, 0.5f, 0.7071068f},
    {"InOutSine_quarter", EEase::InOutSine, 0.25f, 0.1464466f},
    {"InOutSine_half", EEase::InOutSine, 0.5f, 0.5f},
    {"InQuad_half", EEase::InQuad, 0.5f, 0.25f},
    {"OutQuad_quarter", EEase::OutQuad, 0.25f, 0.4375f},
    {"OutQuad_half", EEase::OutQuad, 0.5f, 0.75f},
    {"InOutQuad_quarter", EEase::InOutQuad, 0.25f, 0.125f},
    {"InOutQuad_three_quarters", EEase::InOutQuad, 0.75f, 0.875f},
    {"InCubic_half", EEase::InCubic, 0.5f, 0.125f},
    {"OutCubic_half", EEase::OutCubic, 0.5f, 0.875f},
    {"InOutCubic_quarter", EEase::InOutCubic, 0.25f, 0.0625f},
    {"InOutCubic_three_quarters", EEase::InOutCubic, 0.75f, 0.9375f},
    {"InQuart_half", EEase::InQuart, 0.5f, 0.0625f},
    {"OutQuart_half", EEase::OutQuart, 0.5f, 0.9375f},
    {"InOutQuart_quarter", EEase::InOutQuart, 0.25f, 0.03125f},
    {"InQuint_half", EEase::InQuint, 0.5f, 0.03125f},
    {"OutQuint_half", EEase::OutQuint, 0.5f, 0.96875f},
    {"InOutQuint_three_quarters", EEase::InOutQuint, 0.75f, 0.984375f},
    {"InExpo_half", EEase::InExpo, 0.5f, 0.03125f},
    {"OutExpo_half", EEase::OutExpo, 0.5f, 0.96875f},
    {"InOutExpo_quarter", EEase::InOutExpo, 0.25f, 0.015625f},
    {"InOutExpo_three_quarters", EEase::InOutExpo, 0.75f, 0.984375f},
    {"InCirc_half", EEase::InCirc, 0.5f, 0.1339746f},
    {"OutCirc_half", EEase::OutCirc, 0.5f, 0.8660254f},
    {"InOutCirc_quarter", EEase::InOutCirc, 0.25f, 0.0669873f},
    {"InBack_half_undershoots", EEase::InBack, 0.5f, -0.0876975f},
    {"OutBack_half_overshoots", EEase::OutBack, 0.5f, 1.0876975f},
    {"OutBack_eight_tenths", EEase::OutBack, 0.8f, 1.0464506f},
    {"InOutBack_quarter_undershoots", EEase::InOutBack, 0.25f, -0.0996818f},
    {"InOutBack_three_quarters_overshoots", EEase::InOutBack, 0.75f, 1.0996818f},
    {"InOutBack_half", EEase::InOutBack, 0.5f, 0.5f},
    {"InElastic_half", EEase::InElastic, 0.5f, -0.015625f},
    {"InElastic_nine_tenths_undershoots", EEase::InElastic, 0.9f, -0.25f},
    {"OutElastic_tenth_overshoots", EEase::OutElastic, 0.1f, 1.25f},
    {"OutElastic_half", EEase::OutElastic, 0.5f, 1.015625f},
    {"InOutElastic_half", EEase::InOutElastic, 0.5f, 0.5f},
    {"InOutElastic_six_tenths_overshoots", EEase::InOutElastic, 0.6f, 1.1174617f},
    {"InBounce_half", EEase::InBounce, 0.5f, 0.234375f},
    {"OutBounce_quarter", EEase::OutBounce, 0.25f, 0.4726563f},
    {"OutBounce_half", EEase::OutBounce, 0.5f, 0.765625f},
    {"OutBounce_nine_tenths", EEase::OutBounce, 0.9f, 0.988125f},
    {"InOutBounce_quarter", EEase::InOutBounce, 0.25f, 0.1171875f},
    {"InOutBounce_three_quarters", EEase::InOutBounce, 0.75f, 0.8828125f},
};

class EaseValues : public ::testing::TestWithParam<Case> {};

TEST_P(EaseValues, MatchesReference) {
    const Case& c = GetParam();
    EXPECT_NEAR(Ease::Evaluate(c.ease, c.t), c.expected, 2e-6f);
}

INSTANTIATE_TEST_SUITE_P(Ease, EaseValues, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Ease, EveryEaseStartsAtZeroAndEndsAtOne) {
    for (int i = 0; i <= static_cast<int>(EEase::InOutBounce); ++i) {
        const EEase ease = static_cast<EEase>(i);
        EXPECT_NEAR(Ease::Evaluate(ease, 0.0f), 0.0f, 1e-6f) << Ease::Name(ease);
        EXPECT_NEAR(Ease::Evaluate(ease, 1.0f), 1.0f, 1e-6f) << Ease::Name(ease);
    }
}

}  // namespace
}  // namespace Engine
