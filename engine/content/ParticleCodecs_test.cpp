/*
 * Checks the JSON forms of MinMaxCurve and MinMaxGradient through the registered codecs. Each test
 * walks a table of JSON texts: a good value must give the expected mode and samples and then
 * survive being written and read again, while a faulty one must give no value and exactly one
 * error. Values are compared by sampling them at times 0, 0.5 and 1 with the random pick fixed at
 * 0.5, so a setting between two limits gives their midpoint.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/ContentTest.h"
#include "engine/content/JsonValue.h"
#include "engine/render/Gradient.h"
#include "engine/render/MinMaxCurve.h"

namespace Engine::ContentTesting {
namespace {

using nlohmann::json;

class ParticleCodecsTest : public ContentTest {};

// What a setting gives at a few points of its time, with the random pick at 0.5.
std::vector<float> Samples(const MinMaxCurve& c) {
    // The first argument is the time and the second the pick, so the range from 1 to 3 gives 2 at
    // all three times.
    return {c.Evaluate(0, 0.5f), c.Evaluate(0.5f, 0.5f), c.Evaluate(1, 0.5f)};
}
std::vector<Color> Samples(const MinMaxGradient& g) {
    return {g.Evaluate(0, 0.5f), g.Evaluate(0.5f, 0.5f), g.Evaluate(1, 0.5f)};
}

// A faulty row leaves `samples` empty, as the loop moves on before comparing them.
struct CurveCase {
    const char* name;
    const char* value;
    std::optional<ECurveMode> mode;  // nullopt: the value is a fault
    std::vector<float> samples;
    friend void PrintTo(const CurveCase& c, std::ostream* os) { *os << c.name; }
};

TEST_F(ParticleCodecsTest, MinMaxCurveForms) {
    // Samples are compared as exact floats, so the rows use numbers a float holds exactly, such as
    // 1.5. For the two curves, the lower stays at 0 while the upper goes from 2 to 4, so the
    // midpoints are 0.5 * 2 = 1, 0.5 * 3 = 1.5 and 0.5 * 4 = 2.
    const CurveCase cases[] = {
        {"a number", "2.5", ECurveMode::Constant, {2.5f, 2.5f, 2.5f}},
        {"two numbers", R"({"min": 1, "max": 3})", ECurveMode::TwoConstants, {2, 2, 2}},
        {"a curve scaled", R"({"curve": [[0, 0], [1, 1]], "multiplier": 2})", ECurveMode::Curve, {0, 1, 2}},
        {"a curve as drawn", R"({"curve": [[0, 0], [1, 1]]})", ECurveMode::Curve, {0, 0.5f, 1}},
        {"between two curves",
         R"({"curveMin": [[0, 0], [1, 0]], "curveMax": [[0, 2], [1, 4]], "multiplier": 1})",
         ECurveMode::TwoCurves,
         {1, 1.5f, 2}},
        {"half a pair", R"({"min": 1})", std::nullopt, {}},
        {"a pair with a multiplier", R"({"min": 1, "max": 2, "multiplier": 3})", std::nullopt, {}},
        {"a curve and a number", R"({"curve": [[0, 1]], "min": 1})", std::nullopt, {}},
        {"keys out of time order", R"({"curve": [[1, 0], [0, 1]]})", std::nullopt, {}},
        {"one of two curves", R"({"curveMax": [[0, 1]]})", std::nullopt, {}},
        {"a word", R"("fast")", std::nullopt, {}},
    };
    for (const CurveCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> errors;
        auto curve = ReadPlainValue<MinMaxCurve>(json::parse(c.value), "startSpeed", errors);
        // Fatal, because the lines below read errors[0] or dereference `curve` according to which
        // of the two outcomes came.
        ASSERT_EQ(curve.has_value(), c.mode.has_value());
        if (!curve) {
            // One error even where the fault lies inside a nested curve, as with keys out of time
            // order: the parser drops the inner message and the setting as a whole is reported.
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_NE(errors[0].find("startSpeed: expected a number, {\"min\": a, \"max\": b}"), std::string::npos)
                << errors[0];
            continue;
        }
        EXPECT_EQ(curve->mode, *c.mode);
        EXPECT_EQ(Samples(*curve), c.samples);
        // What a scene dump writes reads back the same.
        auto again = ReadPlainValue<MinMaxCurve>(WritePlainValue(*curve), "again", errors);
        ASSERT_TRUE(again) << WritePlainValue(*curve).dump();
        // The mode is compared as well because samples alone cannot tell some modes apart: a
        // constant 2 and the range from 1 to 3 both sample as 2, 2, 2.
        EXPECT_EQ(again->mode, curve->mode);
        EXPECT_EQ(Samples(*again), c.samples);
    }
}

// Works like CurveCase, with colours for samples.
struct ColorCase {
    const char* name;
    const char* value;
    std::optional<EGradientPickMode> mode;  // nullopt: the value is a fault
    std::vector<Color> samples;
    friend void PrintTo(const ColorCase& c, std::ostream* os) { *os << c.name; }
};

TEST_F(ParticleCodecsTest, MinMaxGradientForms) {
    // `purple` is the even mix of opaque red and opaque blue that a pick of 0.5 gives between the
    // two. `clearBlue` is where the gradient row ends: its colour has reached blue and its alpha
    // 0, and halfway there both are half done, giving (0.5, 0, 0.5, 0.5).
    const Color red = Color::red, blue = Color::blue, clearBlue(0, 0, 1, 0), purple(0.5f, 0, 0.5f, 1);
    const ColorCase cases[] = {
        {"a colour", R"("#ff0000")", EGradientPickMode::Color, {red, red, red}},
        {"a colour as numbers", "[0, 0, 1]", EGradientPickMode::Color, {blue, blue, blue}},
        {"between two colours",
         R"({"min": "#ff0000", "max": "#0000ff"})",
         EGradientPickMode::TwoColors,
         {purple, purple, purple}},
        // Keys are sorted by time whatever the file's order.
        {"a gradient",
         R"({"gradient": {"colors": [[1, "#0000ff"], [0, "#ff0000"]], "alphas": [[0, 1], [1, 0]]}})",
         EGradientPickMode::Gradient,
         {red, Color(0.5f, 0, 0.5f, 0.5f), clearBlue}},
        {"a stepped gradient",
         R"({"gradient": {"colors": [[0, "#ff0000"], [0.4, "#0000ff"]], "mode": "Fixed"}})",
         EGradientPickMode::Gradient,
         {red, blue, blue}},
        {"between two gradients",
         R"({"gradientMin": {"colors": [[0, "#ff0000"]]}, "gradientMax": {"colors": [[0, "#0000ff"]]}})",
         EGradientPickMode::TwoGradients,
         {purple, purple, purple}},
        {"half a pair", R"({"min": "#ff0000"})", std::nullopt, {}},
        {"a gradient's unknown mode", R"({"gradient": {"mode": "Smooth"}})", std::nullopt, {}},
        {"a colour key without its colour", R"({"gradient": {"colors": [[0]]}})", std::nullopt, {}},
        {"an alpha that is a word", R"({"gradient": {"alphas": [[0, "half"]]}})", std::nullopt, {}},
        {"a gradient's misspelt key", R"({"gradient": {"colours": []}})", std::nullopt, {}},
        {"a word for a colour", R"("red")", std::nullopt, {}},
    };
    for (const ColorCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> errors;
        auto color = ReadPlainValue<MinMaxGradient>(json::parse(c.value), "startColor", errors);
        ASSERT_EQ(color.has_value(), c.mode.has_value());
        if (!color) {
            // Only the number of errors is checked here, not their text.
            EXPECT_EQ(errors.size(), 1u);
            continue;
        }
        EXPECT_EQ(color->mode, *c.mode);
        EXPECT_EQ(Samples(*color), c.samples);
        // The second reading starts from the writer's output, not the row's text, so this also
        // covers colours given as numbers and gradient keys given out of order.
        auto again = ReadPlainValue<MinMaxGradient>(WritePlainValue(*color), "again", errors);
        ASSERT_TRUE(again) << WritePlainValue(*color).dump();
        EXPECT_EQ(again->mode, color->mode);
        EXPECT_EQ(Samples(*again), c.samples);
    }
}

}  // namespace
}  // namespace Engine::ContentTesting
