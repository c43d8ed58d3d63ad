/*
 * Checks the ease curves in three ways: single points against a reference table, the two ends of
 * every curve, and the mirror symmetry inside each family. The table catches wrong constants,
 * while the other two tests walk the enumerators by number and so cover curves the table samples
 * only once. That walk relies on the order of the enum: Linear first, then in, out and in-out for
 * each family, with InOutBounce last.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

namespace Engine {
namespace {

// One point on one curve. The name becomes part of the test's name, so it must be unique and made
// of letters, digits and underscores.
struct Case {
    const char* name;
    EEase ease;
    float t;
    float expected;
    // GoogleTest finds this by argument lookup and prints the name in its messages instead of the
    // raw bytes of the struct.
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
    // The margin leaves room for float rounding and for references written to about seven digits.
    EXPECT_NEAR(Ease::Evaluate(c.ease, c.t), c.expected, 2e-6f);
}

// Without the name generator the cases would be numbered; with it one reads
// Ease/EaseValues.MatchesReference/Linear_quarter and can be picked by a filter.
INSTANTIATE_TEST_SUITE_P(Ease, EaseValues, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Ease, EveryEaseStartsAtZeroAndEndsAtOne) {
    // The enumerators count up from 0 without gaps, so the casts reach each one. An ease added
    // after InOutBounce would be left out until this bound moves.
    for (int i = 0; i <= static_cast<int>(EEase::InOutBounce); ++i) {
        const EEase ease = static_cast<EEase>(i);
        EXPECT_NEAR(Ease::Evaluate(ease, 0.0f), 0.0f, 1e-6f) << Ease::Name(ease);
        // Not an exact comparison, because some ends are computed: InSine at 1 takes the cosine of
        // a rounded pi/2, which is not quite 0.
        EXPECT_NEAR(Ease::Evaluate(ease, 1.0f), 1.0f, 1e-6f) << Ease::Name(ease);
    }
}

// Each family's out ease is its in ease turned round, and its in-out ease is point-symmetric
// about the middle; checked across both halves, so a slip in either branch of a curve shows.
TEST(Ease, OutMirrorsInAndInOutIsSymmetric) {
    // Starts at InSine because Linear has no family, and steps by 3 from one in ease to the next.
    for (int family = static_cast<int>(EEase::InSine); family <= static_cast<int>(EEase::InBounce); family += 3) {
        const EEase in = static_cast<EEase>(family);
        const EEase out = static_cast<EEase>(family + 1);
        const EEase inOut = static_cast<EEase>(family + 2);
        // Drops the leading "In", so "InSine" leaves "Sine" for the two name checks below.
        const std::string_view shape = Ease::Name(in).substr(2);
        // Asserts rather than expects: if the enum order changes, the test stops here instead of
        // comparing curves of different families.
        ASSERT_EQ(Ease::Name(out), "Out" + std::string(shape));
        ASSERT_EQ(Ease::Name(inOut), "InOut" + std::string(shape));
        // Leaves out 0.5, where the in-out check would only compare the middle with itself.
        for (const float t : {0.05f, 0.2f, 0.35f, 0.45f, 0.55f, 0.7f, 0.9f}) {
            // The margin is wider than for the reference points, since 1 - t is rounded and the
            // steep parts of a curve magnify that error.
            EXPECT_NEAR(Ease::Evaluate(out, t), 1.0f - Ease::Evaluate(in, 1.0f - t), 1e-5f)
                << Ease::Name(out) << " " << t;
            EXPECT_NEAR(Ease::Evaluate(inOut, t), 1.0f - Ease::Evaluate(inOut, 1.0f - t), 1e-5f)
                << Ease::Name(inOut) << " " << t;
        }
    }
}

}  // namespace
}  // namespace Engine
