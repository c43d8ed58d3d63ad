/*
 * Checks Focus by itself and through FocusIn and FocusOut of ScreenExtension, reading results from
 * the spotlight material, the overlay images, the touch blocker and the log. FocusIn shrinks the
 * hole from OPEN_SCALE to CLOSED_SCALE and FocusOut grows it back. Both block touches at the start
 * and leave them blocked at the end, so the caller has to release them. The ease selected by one
 * call carries over to the next, which the FocusOutEase cases rely on.
 */
#include "modules/screen_effect/Focus.h"

#include <functional>
#include <ostream>

#include "engine/math/Vector4.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "modules/screen_effect/Fade.h"
#include "modules/screen_effect/ScreenEffectTest.h"

namespace Tovix::Module::ScreenEffect::Testing {
namespace {

using Engine::AnimationCurve;
using Engine::Color;
using Engine::EEase;
using Engine::Keyframe;
using Engine::Vector2;

class FocusTest : public ScreenEffectTest {
protected:
    Focus* focus() { return Manager()->Focus(); }
    float Scale() { return focus()->material()->GetFloat("_Scale"); }
};

TEST_F(FocusTest, TheSpotlightImageDrawsWithTheMaterialTheMovesWrite) {
    ASSERT_NE(focus()->material(), nullptr);
    EXPECT_EQ(focus()->material()->look(), Engine::EMaterialLook::Spotlight);
    EXPECT_EQ(focus()->image()->material, focus()->material());
    EXPECT_EQ(focus()->image()->color.a, 0.0f) << "hidden until a move shows it";
}

TEST_F(FocusTest, FocusInClosesOntoThePointAndLeavesTouchesBlocked) {
    auto mask = Engine::Texture2D::Create(8, 8);
    int calls = 0;
    Effects()->FocusIn(ScreenCentre(), 1.0f, EEase::Linear, mask, Counter(calls));

    EXPECT_TRUE(Logged("called FocusIn"));
    EXPECT_TRUE(TouchesBlocked());
    EXPECT_EQ(focus()->image()->color.a, 1.0f);
    EXPECT_EQ(focus()->material()->GetVector("_MaskPosition"), Engine::Vector4(0.5f, 0.5f, 0, 0));
    EXPECT_EQ(focus()->material()->GetTexture("_MaskTex"), mask);
    EXPECT_EQ(Scale(), Focus::OPEN_SCALE);

    StepSeconds(0.5);
    // Linear, so half the time leaves half of OPEN_SCALE: 2.5 * 0.5 = 1.25.
    EXPECT_NEAR(Scale(), 1.25f, 1e-4);
    EXPECT_FALSE(Logged("end"));
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(Scale(), 0.0f);
    EXPECT_TRUE(Logged("end"));
    EXPECT_EQ(calls, 1);

    StepSeconds(1);
    EXPECT_TRUE(TouchesBlocked()) << "until the caller lets touches through";
    // False is the value that lets touches through; true puts the blocker up.
    Manager()->SetTouchable(false);
    EXPECT_TRUE(SceneButtonTouchable());
}

TEST_F(FocusTest, FocusInWithoutAMaskKeepsTheOneSetBefore) {
    auto mask = Engine::Texture2D::Create(4, 4);
    focus()->SetTexture2D(mask);
    // No mask is passed, and its absence must not replace the texture set above.
    Effects()->FocusIn(ScreenCentre(), 1.0f, EEase::Linear);
    EXPECT_EQ(focus()->material()->GetTexture("_MaskTex"), mask);
    EXPECT_EQ(focus()->texture2D(), mask);
}

// Zero tangents: 0.2 at half time, 0.1 at a quarter.
AnimationCurve SlowStart() { return AnimationCurve({Keyframe(0, 0), Keyframe(0.5f, 0.2f), Keyframe(1, 1)}); }

struct OpenCase {
    const char* name;
    std::function<void(ScreenExtension*)> before;
    float atQuarter;  // "_Scale" a quarter of the way through a 1 s FocusOut
    friend void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }
};

// Share of the way covered at a quarter of the time: InOutQuad 2 * 0.25 * 0.25 = 0.125, the curve
// 0.1, InQuad 0.25 * 0.25 = 0.0625. Times 2.5 these give 0.3125, 0.25 and 0.15625, far enough
// apart to show which ease ran.
const OpenCase OPENS[] = {
    {"the template's InOutQuad", [](ScreenExtension*) {}, 2.5f * 0.125f},
    {"the curve of the FocusIn before", [](ScreenExtension* e) { e->FocusIn(Vector2(10, 10), 0.1f, SlowStart()); },
     2.5f * 0.1f},
    {"the InQuad of the FocusIn before", [](ScreenExtension* e) { e->FocusIn(Vector2(10, 10), 0.1f, EEase::InQuad); },
     2.5f * 0.0625f},
};

class FocusOutEase : public FocusTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(FocusOutEase, OpensWithTheEaseSelectedBeforeWhateverItIsGiven) {
    const OpenCase& c = GetParam();
    c.before(Effects());
    // Lets the 0.1 s FocusIn of the case finish, so its tween no longer writes the scale when
    // FocusOut starts.
    StepSeconds(0.5);
    Effects()->FocusOut(ScreenCentre(), 1.0f, EEase::Linear);  // linear would be 0.625 at a quarter
    EXPECT_EQ(Scale(), Focus::CLOSED_SCALE);
    StepSeconds(0.25);
    EXPECT_NEAR(Scale(), c.atQuarter, 1e-4);
    StepSeconds(0.75);
    EXPECT_FLOAT_EQ(Scale(), Focus::OPEN_SCALE);
}

INSTANTIATE_TEST_SUITE_P(Eases, FocusOutEase, ::testing::ValuesIn(OPENS),
                         [](const auto& info) { return TestName(info.param.name); });

TEST_F(FocusTest, FocusOutWhitensTheFadeOverlayAtItsEndAndKeepsTouchesBlocked) {
    int calls = 0;
    Effects()->FocusOut(Vector2(320, 540), 1.0f, SlowStart(), nullptr, Counter(calls));
    EXPECT_TRUE(Logged("called FocusOut"));
    EXPECT_TRUE(TouchesBlocked());
    EXPECT_EQ(focus()->image()->color.a, 1.0f);
    // 320 / 1280 = 0.25 and 540 / 720 = 0.75.
    EXPECT_EQ(focus()->material()->GetVector("_MaskPosition"), Engine::Vector4(0.25f, 0.75f, 0, 0));
    // Set after FocusOut has started, so the white found later was written at the end, and the
    // alpha still at 0.3 shows that only red, green and blue were.
    Manager()->Fade()->image()->color = Color(0, 0, 0, 0.3f);

    StepSeconds(1);
    EXPECT_EQ(calls, 1);
    // Unlike FocusIn, FocusOut does not log its end.
    EXPECT_FALSE(Logged("end"));
    EXPECT_EQ(Manager()->Fade()->image()->color, Color(1, 1, 1, 0.3f));
    EXPECT_TRUE(TouchesBlocked());
}

TEST_F(FocusTest, SettersWriteTheMaterialAndTheImageAtOnce) {
    focus()->image()->color = Color(0.2f, 0.3f, 0.4f, 1);
    focus()->SetPosition(320, 180);
    focus()->SetSize(1.5f);
    focus()->SetAlpah(0.25f);
    EXPECT_EQ(focus()->material()->GetVector("_MaskPosition"), Engine::Vector4(0.25f, 0.25f, 0, 0));
    EXPECT_EQ(Scale(), 1.5f);
    EXPECT_EQ(focus()->image()->color, Color(0.2f, 0.3f, 0.4f, 0.25f));
}

TEST_F(FocusTest, AChangeOfNoDurationLandsInTheNextFrame) {
    int calls = 0;
    focus()->Change(0.3f, 0.0f, Counter(calls));
    // Nothing is written during the call itself, even with a duration of 0; value and callback
    // both come with the next frame.
    EXPECT_EQ(Scale(), Focus::OPEN_SCALE);
    StepFrames(1);
    EXPECT_FLOAT_EQ(Scale(), 0.3f);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace Tovix::Module::ScreenEffect::Testing
