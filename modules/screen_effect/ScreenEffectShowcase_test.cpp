/*
 * Runs the sample scene for long enough to pass through a whole round and into the next, and
 * samples it after each frame. Two things are collected on the way: the order of step names, and
 * whether each effect's most telling state was ever visible. Both are judged after the loop, so a
 * single run covers all the effects.
 */
#include "modules/screen_effect/ScreenEffectShowcase.h"

#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "modules/screen_effect/Focus.h"
#include "modules/screen_effect/LoadingProgress.h"
#include "modules/screen_effect/LoadingSpine.h"
#include "modules/screen_effect/LoadingSprite.h"
#include "modules/screen_effect/LoadingSpriteNoBG.h"
#include "modules/screen_effect/ScreenEffectTest.h"

namespace Tovix::Module::ScreenEffect::Testing {
namespace {

using Engine::Color;

class ScreenEffectShowcaseTest : public ScreenEffectTest {};

// Needs a non-null overlay. Reading a loading overlay through the manager makes it in the inactive
// state, so polling it before its step does not count as seeing it.
bool Up(const Engine::Component* overlay) { return overlay->gameObject()->activeSelf(); }

TEST_F(ScreenEffectShowcaseTest, TheSampleSceneShowsEveryEffectInTurnAndStartsOver) {
    ASSERT_TRUE(Engine::SceneManager::LoadSceneNow("ModuleSample_ScreenEffect")) << Errors();
    auto* showcase = Engine::GameObject::Find("Showcase")->GetComponent<ScreenEffectShowcase>();
    auto* label = Engine::GameObject::Find("Ward/Step")->GetComponent<Engine::Text>();
    ASSERT_NE(showcase, nullptr);

    // A state to look out for; `what` names it in the failure message. Once set, `seen` stays set,
    // since the state may last only a few frames.
    struct Seen {
        const char* what;
        bool seen = false;
    };
    Seen black{"opaque black"}, white{"opaque white"}, spotlightClosed{"spotlight closed"},
        progress{"progress overlay"}, sprite{"picture overlay"}, noBackground{"overlay without background"},
        character{"character opening"};
    std::vector<std::string> steps;
    // 45 * 60 = 2700 frames, which is 45 seconds at 60 frames a second.
    for (int frame = 0; frame < 45 * 60; ++frame) {
        StepFrames(1);
        // Records a name only when it changes, so a step lasting 100 frames gives one entry and
        // the list can be compared with `cycle`.
        if (steps.empty() || steps.back() != showcase->currentStep()) steps.push_back(showcase->currentStep());
        EXPECT_EQ(label->text, showcase->currentStep());
        ScreenEffectManager* m = Manager();
        if (FadeColor() == Color(0, 0, 0, 1)) black.seen = true;
        if (FadeColor() == Color(1, 1, 1, 1)) white.seen = true;
        // Size alone would not do: the closed spotlight must also be opaque to count as seen.
        if (m->Focus()->size() == Focus::CLOSED_SCALE && m->Focus()->image()->color.a == 1.0f)
            spotlightClosed.seen = true;
        if (Up(m->LoadingProgress())) progress.seen = true;
        if (Up(m->LoadingSprite())) sprite.seen = true;
        if (Up(m->LoadingSpriteNoBG())) noBackground.seen = true;
        if (Up(m->LoadingSpine()) && m->LoadingSpine()->skeletonGraphic()->CurrentAnimationName(0) == "open")
            character.seen = true;
    }
    for (const Seen* s : {&black, &white, &spotlightClosed, &progress, &sprite, &noBackground, &character})
        EXPECT_TRUE(s->seen) << s->what;

    const std::vector<std::string> cycle = {"FadeInWithBlack",   "FadeOut",     "FadeInWithWhite", "FadeOutWithWhite",
                                            "FocusIn",           "FocusOut",    "LoadingProgress", "LoadingSprite",
                                            "LoadingSpriteNoBG", "LoadingSpine"};
    // Ten steps and the first of the next round make 11 entries. The assertion also keeps the
    // indexing below within bounds.
    ASSERT_GE(steps.size(), cycle.size() + 1);
    for (size_t i = 0; i < cycle.size(); ++i) EXPECT_EQ(steps[i], cycle[i]);
    EXPECT_EQ(steps[cycle.size()], cycle.front()) << "and round again";
    EXPECT_EQ(CountLogged(Engine::ELogType::Error), 0) << Errors();
    // Shown as the game shows them: the picture over its white background, which is already white
    // from its template, and the other without one, which it never has.
    for (const Engine::Testing::LogLine& l : logs()) {
        if (l.type != Engine::ELogType::Warning) continue;
        EXPECT_TRUE(l.text == LoadingSprite::BACKGROUND_ALREADY_ON || l.text == LoadingSprite::BACKGROUND_ALREADY_OFF)
            << l.text;
    }
}

}  // namespace
}  // namespace Tovix::Module::ScreenEffect::Testing
