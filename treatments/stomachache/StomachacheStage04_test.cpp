// The capsule's fight in the stomach as a child plays it: ten bacteria in all, five at first and
// one growing in at a free place after each of the first five kills, several killed in one move
// when the capsule crosses them together, and the flight out along the curve to the heat pack.
#include "treatments/stomachache/StomachacheStage04.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/platform/headless/HeadlessInput.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "modules/input/UserInput.h"
#include "stage/common/Common.h"
#include "treatments/stomachache/StomachacheTest.h"

namespace {

using Engine::GameObject;
using Engine::Vector3;
using Engine::Headless::HeadlessInput;
using StageTesting::AtTimes;
using StageTesting::FRAME;

// The capsule arrives in 0.8 s and its guide pulses once.
constexpr double TOUCHABLE_AT = 0.8 + 0.8;
// Bacterium i takes colour i % 5, so the reserve repeats the first wave: numbers 1 and 6 are both
// "Red". The names built from these drive EffectOf.
const char* const COLOURS[] = {"Yellow", "Red", "Purple", "Pink", "Blue"};
const Vector3 CURVE_END(8, 6, 0);

// Plays the stage through simulated touches. Make builds the scene and enters the stage, Strike
// performs one whole press, drag and release, and KillAll repeats it. Time passes only when a test
// steps it, so the checks can sit a frame or two on either side of an expected moment.
class StomachacheStage04Test : public StomachacheTesting::StomachacheTest {
protected:
    // Builds the stage while its object is inactive, so that the references are filled in before
    // the stage is entered. `places` is the number of sitting places and may be 0. The closing
    // frame lets the manager enter the stage, which is why the tests can look at the first wave
    // straight after this call.
    void Make(int places) {
        MakeEffects();
        GameObject* go = GameObject::Create("StomachacheStage04");
        go->SetActive(false);
        game = go->AddComponent<StomachacheStage04>();
        auto* capsule = GameObject::Create("Capsule", go->transform())->AddComponent<Engine::SkeletonAnimation>();
        capsule->skeletonDataAsset = "Stomachache/capsule";
        capsule->dataScale = 0.01f;
        capsule->animationName = "idle";
        capsule->loop = true;
        capsule->transform()->SetPosition(Vector3(-8, -6, 0));
        capsule->gameObject()->AddComponent<Engine::BoxCollider2D>()->size = Engine::Vector2(1, 1);
        touch = capsule->gameObject()->AddComponent<Tovix::Module::Input::UserInput>();
        touch->useClick = true;
        touch->useDrag = true;
        // Starts off, so a test that later finds it on knows that the stage itself opened the
        // touch.
        touch->SetInteractable(false);
        Bind(touch, game);
        game->capsule = capsule;
        for (int i = 0; i < 10; ++i) {
            const std::string colour = COLOURS[i % 5];
            GameObject* b = GameObject::Create("Bacteria_" + colour + "_" + std::to_string(i), go->transform());
            auto* box = b->AddComponent<Engine::BoxCollider2D>();
            box->size = Engine::Vector2(0.8f, 0.8f);
            auto* sk = b->AddComponent<Engine::SkeletonAnimation>();
            sk->skeletonDataAsset = "Stomachache/bacteria";
            sk->dataScale = 0.01f;
            sk->initialSkinName = colour;
            sk->animationName = "idle";
            sk->loop = true;
            // The reserve is switched off twice over, collider and object, because a newcomer
            // becomes visible before it can be hit.
            if (i >= 5) {
                box->SetEnabled(false);
                b->SetActive(false);
            }
            game->bacteria.emplace_back(b);
        }
        for (int i = 0; i < places; ++i) {
            GameObject* place = GameObject::Create("Pos" + std::to_string(i), go->transform());
            // Places fill rows of four, 2 apart: number 5 is column 1, row 1, at (-1, 0). The held
            // capsule reaches half of 1 x 1.2 and a bacterium half of 0.8, together 1.0, so a
            // capsule resting on one place does not overlap a neighbour on the next.
            place->transform()->SetPosition(Vector3(-3.0f + 2 * (i % 4), 2.0f - 2 * (i / 4), 0));
            game->pos.emplace_back(place->transform());
        }
        GameObject* rest = GameObject::Create("CapsulePos", go->transform());
        rest->transform()->SetPosition(Vector3(-5, -3, 0));
        game->capsulePos = rest->transform();
        GameObject* curve = GameObject::Create("Bezier", go->transform());
        // The order matters: start, control, end. The start at zero is a dummy that the stage must
        // overwrite with the capsule's position when the flight begins.
        for (const Vector3& at : {Vector3::zero, Vector3(0, 7, 0), CURVE_END})
            GameObject::Create("Point", curve->transform())->transform()->SetPosition(at);
        game->bezierParent = curve->transform();
        MakeManager(go, 4);
        StepFrames(1);
    }
    Engine::Transform* Capsule() const { return game->capsule->transform(); }
    GameObject* Bacterium(int i) const { return game->bacteria[i].Get(); }
    // Both conditions are needed: a growing newcomer is already active but its collider is still
    // off, so it must not count.
    static bool Hittable(const GameObject* b) {
        const auto* box = b->GetComponent<Engine::BoxCollider2D>();
        return b->activeSelf() && box->enabled();
    }
    // The bacteria a child can kill now.
    std::vector<GameObject*> Alive() const {
        // The result keeps the order of `bacteria`, so its first entry has the lowest number.
        // Striking that one each time uses up the first wave before any of the reserve.
        std::vector<GameObject*> alive;
        for (const auto& b : game->bacteria)
            if (Hittable(b.Get())) alive.push_back(b.Get());
        return alive;
    }
    // Press the capsule, move it aside where nothing lives, then one move straight onto `to`, let go.
    void Strike(const Vector3& to) {
        // These calls only queue input. The frames stepped at the end play the press, both moves
        // and the release; without them nothing would have happened when the caller checks.
        HeadlessInput::PressWorld(Capsule()->position());
        HeadlessInput::MoveWorld(Vector3(-7, -4, 0));
        HeadlessInput::MoveWorld(to);
        HeadlessInput::ReleaseWorld(to);
        StepFrames(HeadlessInput::queuedFrames());
    }
    // Kills the live bacteria one by one until `upTo` are gone (waiting for newcomers to grow).
    void KillAll(int upTo = StomachacheStage04::TO_KILL) {
        // The guard ends the loop after 40 rounds, so a bacterium that cannot be killed makes the
        // caller's check fail instead of hanging the test. The count is read between strikes, so a
        // strike that kills two at a shared place can pass `upTo`.
        for (int guard = 0; game->hitPointCount < upTo && guard < 40; ++guard) {
            const auto alive = Alive();
            // With nothing to hit, newcomers may still be growing; a few waits of 0.2 s cover the
            // 0.5 s of GROW.
            if (alive.empty()) {
                StepSeconds(0.2);
                continue;
            }
            Strike(alive[0]->transform()->position());
        }
    }

    StomachacheStage04* game = nullptr;
    Tovix::Module::Input::UserInput* touch = nullptr;
};

// Checks the count, the newcomer and its immunity after every single kill, waiting half a second
// each time so that one kill's shrinking and growing is over before the next.
TEST_F(StomachacheStage04Test, TenMustGoAndEachOfTheFirstFiveKillsLetsAReserveBacteriumGrowIn) {
    Make(8);
    EXPECT_EQ(Alive().size(), 5u);
    EXPECT_TRUE(AtTimes(StartsOf(StomachacheStage04::MUSIC_KEY), {FRAME}));
    // Two frames before the end of the guide the touch must still be off, and two frames after it
    // must be on; together they pin the moment down.
    StepTo(TOUCHABLE_AT - 2 * FRAME);
    EXPECT_FALSE(touch->Interactable());
    StepTo(TOUCHABLE_AT + 2 * FRAME);
    ASSERT_TRUE(touch->Interactable());
    for (int kill = 0; kill < StomachacheStage04::TO_KILL; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill + 1));
        const auto alive = Alive();
        ASSERT_FALSE(alive.empty());
        // Each bacterium sits at a place of its own.
        for (size_t i = 0; i + 1 < alive.size(); ++i)
            for (size_t j = i + 1; j < alive.size(); ++j)
                EXPECT_NE(alive[i]->transform()->position(), alive[j]->transform()->position());
        Strike(alive[0]->transform()->position());
        EXPECT_EQ(game->hitPointCount, kill + 1);
        EXPECT_EQ(alive[0]->GetComponent<Engine::SkeletonAnimation>()->CurrentAnimationName(0), "die");
        if (kill < 5) {
            // randIndex holds 0 to 4 in shuffled order and the reserve starts at 5, so a first
            // entry of 3 means that the first kill brings in bacterium 8.
            GameObject* newcomer = Bacterium(game->randIndex[kill] + 5);
            EXPECT_TRUE(newcomer->activeSelf()) << "the reserve in its shuffled order";
            EXPECT_FALSE(Hittable(newcomer));
            // A newcomer cannot be hit while it grows.
            Strike(newcomer->transform()->position());
            EXPECT_EQ(game->hitPointCount, kill + 1);
            StepSeconds(0.5);
            EXPECT_NEAR(newcomer->transform()->localScale().x, StomachacheStage04::RESERVE_SCALE, 1e-4);
            EXPECT_TRUE(Hittable(newcomer));
        } else {
            StepSeconds(0.5);
        }
    }
    EXPECT_EQ(StartsOf(StomachacheStage04::DIE_KEY).size(), 10u);
    // The first wave appears with one shared sound, and each of the five newcomers adds its own.
    EXPECT_EQ(StartsOf(StomachacheStage04::APPEAR_KEY).size(), 1u + 5u);
    EXPECT_TRUE(Alive().empty());
    EXPECT_FALSE(MissedASound());
}

TEST_F(StomachacheStage04Test, AfterTheTenthTheCapsuleFliesOutAlongTheCurveAndTheHeatPackFollows) {
    Make(8);
    StepTo(TOUCHABLE_AT + 0.1);
    // Nine go; the tenth is the last one standing.
    KillAll(9);
    StepSeconds(0.6);
    ASSERT_EQ(Alive().size(), 1u);
    const Vector3 last = Alive()[0]->transform()->position();
    // The capsule is pressed and moved but not let go, so the tenth kill and the end of the fight
    // happen with the finger still down.
    HeadlessInput::PressWorld(Capsule()->position());
    HeadlessInput::MoveWorld(last);
    StepFrames(HeadlessInput::queuedFrames());
    const double tenth = Now();
    ASSERT_EQ(game->hitPointCount, 10);
    EXPECT_EQ(game->capsule->CurrentAnimationName(0), "attack");
    // The end is due SHRINK, 0.5 s, after the kill. One frame earlier nothing of it may show, one
    // frame later all of it must.
    StepTo(tenth + 0.5 - FRAME);
    EXPECT_TRUE(touch->Interactable()) << "the end waits for the last one to shrink";
    EXPECT_TRUE(EffectsOn(StomachacheStage04::END_EFFECT).empty());
    StepTo(tenth + 0.5 + FRAME);
    EXPECT_FALSE(touch->Interactable());
    EXPECT_EQ(EffectsOn(StomachacheStage04::END_EFFECT).size(), 1u);
    EXPECT_EQ(game->capsule->CurrentAnimationName(0), "idle");
    // The held size has to be undone by the stage itself, as no release has happened yet.
    EXPECT_FLOAT_EQ(Capsule()->localScale().x, 1);
    EXPECT_EQ(game->bezierParent->GetChild(0)->position(), last) << "the way out starts where the capsule is";
    EXPECT_EQ(StartsOf(StomachacheStage04::OUT_KEY).size(), 1u);
    // Letting go now comes after the flight has begun and must not disturb it.
    HeadlessInput::ReleaseWorld(last);
    // The middle of a quadratic curve is a quarter start, half control and a quarter end, here y =
    // 5 + last.y / 4. From a place at y = 2 that is 5.5, well above the 3 asked for.
    StepTo(tenth + 0.5 + 1);
    EXPECT_GT(Capsule()->position().y, last.y + 1) << "flying up the curve";
    StepTo(tenth + 0.5 + 2 + 2 * FRAME);
    EXPECT_NEAR(Capsule()->position().x, CURVE_END.x, 1e-3);
    EXPECT_NEAR(Capsule()->position().y, CURVE_END.y, 1e-3);
    // Euler angles read back between 0 and 360, so a turn of -30 shows as 330.
    EXPECT_NEAR(Capsule()->eulerAngles().z, 360 + StomachacheStage04::EXIT_TURN, 1e-2);
    // After the shrink of 0.5 s and the flight of 2 s another 0.8 s pass, so stage 5 is entered
    // 3.3 s after the tenth kill.
    StepTo(tenth + 0.5 + 2 + 0.8 + 3 * FRAME);
    EXPECT_NEAR(EnteredAt(5), tenth + 0.5 + 2 + 0.8, 3 * FRAME);
}

TEST_F(StomachacheStage04Test, OneMoveAcrossTwoBacteriaKillsBothEachWithItsOwnSoundEffectAndNewcomer) {
    Make(8);
    // The scene's table lets one energy sound play at a time; here every move's is heard.
    table->GetSoundSourceByKey(StomachacheStage04::ENERGY_KEY)->overlap = -1;
    StepTo(TOUCHABLE_AT + 0.1);
    // Two of the first wave huddle together.
    const Vector3 huddle = Bacterium(0)->transform()->position();
    // The two sit 0.2 apart and the capsule will land halfway, 0.1 from each centre, so its box
    // covers part of both at once.
    Bacterium(1)->transform()->SetPosition(huddle + Vector3(0.2f, 0, 0));
    HeadlessInput::PressWorld(Capsule()->position());
    // This short move stays near the resting place, below all the places, so it kills nothing. It
    // still counts as a drag, which gives the first of the two energy sounds expected at the end.
    HeadlessInput::MoveWorld(Capsule()->position() + Vector3(0.3f, 0, 0));
    HeadlessInput::MoveWorld(huddle + Vector3(0.1f, 0, 0));
    HeadlessInput::MoveWorld(huddle + Vector3(0.1f, 0, 0));  // no move, no drag event
    HeadlessInput::ReleaseWorld(huddle);
    StepFrames(HeadlessInput::queuedFrames());
    EXPECT_EQ(game->hitPointCount, 2);
    EXPECT_EQ(StartsOf(StomachacheStage04::DIE_KEY).size(), 2u);
    EXPECT_EQ(EffectsOn(StomachacheStage04::EffectOf(Bacterium(0)->name())).size(), 1u);
    EXPECT_EQ(EffectsOn(StomachacheStage04::EffectOf(Bacterium(1)->name())).size(), 1u);
    EXPECT_EQ(StartsOf(StomachacheStage04::APPEAR_KEY).size(), 1u + 2u) << "a newcomer for each";
    EXPECT_TRUE(Bacterium(game->randIndex[0] + 5)->activeSelf());
    EXPECT_TRUE(Bacterium(game->randIndex[1] + 5)->activeSelf());
    EXPECT_EQ(StartsOf(StomachacheStage04::ENERGY_KEY).size(), 2u) << "one energy sound per drag move";
}

// With six places one is free at the first kill: the newcomer takes it, and the dead one's place
// then serves the next newcomer. With five none is free at that moment, because the dead one's
// place comes back too late for its own newcomer, so that newcomer must share.
TEST_F(StomachacheStage04Test, AStomachWithFewPlacesStillPlaysToTheEnd) {
    struct Case {
        const char* name;
        int places;
        bool shares;
    } cases[] = {
        {"six places, the fewest that give each newcomer its own", 6, false},
        {"five places: the first newcomer shares one", 5, true},
        {"two places", 2, true},
        {"no place at all", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a new scene and an empty list of entered stages, or stage 5 from the
        // case before would satisfy the check below.
        Restart();
        Make(c.places);
        StepTo(TOUCHABLE_AT + 0.1);
        KillAll();
        // Sharing bacteria may die in one move, so the count can jump, but it still ends at
        // exactly ten.
        EXPECT_EQ(game->hitPointCount, StomachacheStage04::TO_KILL);
        StepSeconds(0.5 + 2 + 0.8 + 0.1);
        EXPECT_GE(EnteredAt(5), 0) << "the cure goes on to the heat pack";
        // Checked both ways: the message must appear when places run out and must be absent when
        // they suffice.
        EXPECT_EQ(LoggedContaining("no free place left"), c.shares);
    }
}

// "First" means first in the order of checking, not in the name: "PinkRed" gives Red's 4 and
// "BlueYellow" gives Yellow's 5. Case matters too, so a lower-case "purple" gives -1.
TEST_F(StomachacheStage04Test, EachBacteriumHasTheEffectOfTheFirstColourInItsName) {
    struct Case {
        const char* name;
        int effect;
    } cases[] = {
        {"Bacteria_Yellow", 5}, {"Red_1", 4},   {"purple_lower_case", -1}, {"Purple", 8}, {"Pink", 6},
        {"Blue03", 7},          {"PinkRed", 4}, {"BlueYellow", 5},         {"germ", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(StomachacheStage04::EffectOf(c.name), c.effect) << c.name;
}

}  // namespace
