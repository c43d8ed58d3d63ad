/*
 * Checks the two things that set this overlay apart: a text line that advances with the
 * flip-book's ticks, and a background flag that may warn but leaves the image alone. Both tests go
 * through the show and hide calls of Effects() and step frames to reach a tick or the hide.
 */
#include "modules/screen_effect/LoadingSpriteNoBG.h"

#include <ostream>
#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "modules/screen_effect/ScreenEffectTest.h"

namespace Tovix::Module::ScreenEffect::Testing {
namespace {

using Engine::Color;

class LoadingSpriteNoBGTest : public ScreenEffectTest {
protected:
    ::LoadingSpriteNoBG* overlay() { return Manager()->LoadingSpriteNoBG(); }
    std::string Line() { return overlay()->loadingText->text; }
};

TEST_F(LoadingSpriteNoBGTest, TheDotsCountUpEveryTickAndCarryOnAcrossShows) {
    Effects()->ShowLoadingSpriteNoBG(10.0f, false);
    EXPECT_EQ(Line(), "Now Loading");
    const char* expected[] = {"Now Loading.", "Now Loading..", "Now Loading...", "Now Loading", "Now Loading."};
    for (const char* line : expected) {
        // At 10 ticks a second and 60 frames a second a tick falls on every sixth frame: five
        // frames keep the old line and the sixth brings the next.
        StepFrames(5);
        EXPECT_NE(Line(), line) << "not before the tick";
        StepFrames(1);
        EXPECT_EQ(Line(), line);
    }
    Effects()->HideLoadingSpriteNoBG(0.0f);
    StepFrames(1);
    Effects()->ShowLoadingSpriteNoBG(10.0f, false);
    // The index stood at 1 when the overlay was hidden, so the first tick of the new show moves it
    // to 2, the line with two dots.
    StepFrames(6);
    EXPECT_EQ(Line(), "Now Loading..") << "the text is not reset by a new show";
}

struct BackgroundCase {
    const char* name;
    float alpha;
    bool activeBackground;
    const char* warning;  // or null
    friend void PrintTo(const BackgroundCase& c, std::ostream* os) { *os << c.name; }
};

TEST_F(LoadingSpriteNoBGTest, TheBackgroundFlagOnlyWarnsAndNeverChangesTheBackground) {
    const BackgroundCase cases[] = {
        {"clear, asked off", 0.0f, false, "이미 Background가 비활성화 되어 있습니다."},
        {"opaque, asked on", 1.0f, true, "이미 Background가 활성화 되어 있습니다."},
        {"clear, asked on", 0.0f, true, nullptr},
        {"half, asked off", 0.5f, false, nullptr},
    };
    for (const BackgroundCase& c : cases) {
        SCOPED_TRACE(c.name);
        ClearLogs();
        const Color before(0.1f, 0.2f, 0.3f, c.alpha);
        overlay()->backgroundImage()->color = before;
        Effects()->ShowLoadingSpriteNoBG(10.0f, c.activeBackground);
        EXPECT_EQ(overlay()->backgroundImage()->color, before);
        EXPECT_EQ(CountLogged(Engine::ELogType::Warning), c.warning ? 1 : 0);
        if (c.warning) {
            EXPECT_TRUE(Logged(c.warning));
        }
        // Hidden again and stepped one frame, or the next show would be refused as already shown
        // and add a warning of its own.
        Effects()->HideLoadingSpriteNoBG(0.0f);
        StepFrames(1);
    }
}

}  // namespace
}  // namespace Tovix::Module::ScreenEffect::Testing
