/*
 * Checks that Fade changes colour and alpha independently, and that its tween follows the chosen
 * ease, reports its end once and outlives a kill of the other tweens. The tests act on the Fade
 * reached through Manager() and read the result from its image after stepping time.
 */
#include "modules/screen_effect/Fade.h"

#include <ostream>

#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "modules/screen_effect/ScreenEffectTest.h"

namespace Tovix::Module::ScreenEffect::Testing {
namespace {

using Engine::Color;
using Engine::EEase;

class FadeTest : public ScreenEffectTest {
protected:
    Fade* fade() { return Manager()->Fade(); }
};

struct ColorCase {
    const char* name;
    Color before;
    Color given;
    Color after;
    friend void PrintTo(const ColorCase& c, std::ostream* os) { *os << c.name; }
};

TEST_F(FadeTest, SetColorTakesTheColourButKeepsTheOverlaysAlpha) {
    // In each row the given alpha differs from the one before, so a SetColor that copied all four
    // channels would fail.
    const ColorCase cases[] = {
        {"transparent red on opaque white gives opaque red", Color(1, 1, 1, 1), Color(1, 0, 0, 0), Color(1, 0, 0, 1)},
        {"opaque blue on clear black stays clear", Color(0, 0, 0, 0), Color(0, 0, 1, 1), Color(0, 0, 1, 0)},
        {"half-seen grey turns white at the same alpha", Color(0.5f, 0.5f, 0.5f, 0.4f), Color::white,
         Color(1, 1, 1, 0.4f)},
    };
    for (const ColorCase& c : cases) {
        SCOPED_TRACE(c.name);
        fade()->image()->color = c.before;
        fade()->SetColor(c.given);
        EXPECT_EQ(fade()->image()->color, c.after);
    }
}

TEST_F(FadeTest, SetAlphaKeepsTheColour) {
    fade()->image()->color = Color(0.1f, 0.2f, 0.3f, 1);
    fade()->SetAlpha(0.5f);
    EXPECT_EQ(fade()->image()->color, Color(0.1f, 0.2f, 0.3f, 0.5f));
}

struct ChangeCase {
    const char* name;
    EEase ease;
    float from;
    float to;
    float atHalfTime;
    friend void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }
};

class FadeChange : public FadeTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(FadeChange, TweensTheAlphaFromWhereItIsWithTheEaseThenCallsBack) {
    const ChangeCase& c = GetParam();
    fade()->SetAlpha(c.from);
    int calls = 0;
    // Two seconds long, so the one-second steps below land on half time and on the end.
    fade()->Change(c.to, 2.0f, c.ease, Counter(calls));
    StepSeconds(1);
    EXPECT_NEAR(fade()->image()->color.a, c.atHalfTime, 1e-4);
    EXPECT_EQ(calls, 0);
    StepSeconds(1);
    EXPECT_FLOAT_EQ(fade()->image()->color.a, c.to);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(TouchesBlocked()) << "a bare change leaves the blocker to its caller";
}

// At half time InQuad has covered 0.5 * 0.5 = 0.25 of the way. OutQuad has covered 1 - 0.25 =
// 0.75, which from 1 down to 0 leaves 0.25. The last row starts at 0.4 and so has 0.2 left.
const ChangeCase CHANGES[] = {
    {"Linear in", EEase::Linear, 0.0f, 1.0f, 0.5f},
    {"InQuad in", EEase::InQuad, 0.0f, 1.0f, 0.25f},
    {"OutQuad out", EEase::OutQuad, 1.0f, 0.0f, 0.25f},
    {"Linear from part way", EEase::Linear, 0.4f, 0.0f, 0.2f},
};

// Googletest accepts only letters, digits and underscores in these names, and the row names hold
// spaces, so they go through TestName.
INSTANTIATE_TEST_SUITE_P(Eases, FadeChange, ::testing::ValuesIn(CHANGES),
                         [](const auto& info) { return TestName(info.param.name); });

TEST_F(FadeTest, AFadeOutlivesAKillOfEveryOtherTween) {
    int calls = 0;
    fade()->Change(1.0f, 1.0f, EEase::Linear, Counter(calls));
    EXPECT_TRUE(Engine::Tweens::IsTweening(Fade::FADE_ANIM_ID));
    StepSeconds(0.5);
    // The fade is half way here; if the kill took it too, the alpha would stop short of 1.
    Engine::Tweens::KillAllExcept(Fade::FADE_ANIM_ID);
    StepSeconds(0.5);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(fade()->image()->color.a, 1.0f);
}

}  // namespace
}  // namespace Tovix::Module::ScreenEffect::Testing
