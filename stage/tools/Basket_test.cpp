// The shared props: the basket's slide and throw, the tray's throw and dip, the tint and its reset
// on a stage change.
#include "stage/tools/Basket.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "stage/framework/BaseLifeCycle.h"
#include "stage/framework/StageManager.h"
#include "stage/tools/Background.h"
#include "stage/tools/PropsTest.h"
#include "stage/tools/Tray.h"

namespace {

using Engine::GameObject;
using Engine::Transform;
using Engine::Vector3;
using StageTesting::AtTimes;

// Makes an empty object at a world position; the position is set after parenting, so it holds
// whatever the parent's place.
Transform* Point(const char* name, Vector3 at, Transform* parent = nullptr) {
    Transform* t = GameObject::Create(name, parent)->transform();
    t->SetPosition(at);
    return t;
}

// The props are built in code here, each with just the parts its test needs.
class PropsOfTheRoomTest : public StageTesting::PropsTest {
protected:
    // Both basket sounds need a row here for their starts to be counted by key.
    std::vector<Tovix::Module::Sound::SoundSource> Sounds() const override {
        using Tovix::Module::Sound::ESoundType;
        return {Row(ESoundType::Effect, Basket::IN_KEY, 0.5), Row(ESoundType::Effect, Basket::OUT_KEY, 0.5)};
    }

    Basket* MakeBasket() {
        GameObject* go = GameObject::Create("BasketProp");
        // Inactive while its fields are filled in, so the basket does not come alive half wired.
        go->SetActive(false);
        auto* b = go->AddComponent<Basket>();
        Transform* body = Point("Basket", Vector3(6, -8, 0), go->transform());
        auto* box = body->gameObject()->AddComponent<Engine::BoxCollider2D>();
        box->size = Engine::Vector2(2, 2);
        // Off at first, matching a basket that rests in its hidden place.
        box->SetEnabled(false);
        b->basket = body;
        b->collider = box;
        // The first point is only a placeholder at the origin, since a throw moves it to the
        // object.
        b->basketBezier = {Point("From", Vector3::zero), Point("Over", Vector3(4, 4, 0)),
                           Point("In", Vector3(6, -3, 0))};
        b->basketPos = {Point("Shown", Vector3(6, -3, 0)), Point("Hidden", Vector3(6, -8, 0))};
        go->SetActive(true);
        return b;
    }
};

TEST_F(PropsOfTheRoomTest, TheBasketSlidesInAndOutInASecondAndOnlyTakesDropsWhileIn) {
    Basket* basket = MakeBasket();
    // Placed at the centre of the shown basket. The box is 2 by 2, so it spans y from -4 to -2
    // when in and from -9 to -7 when hidden.
    Transform* tissue = Point("Tissue", Vector3(6, -3, 0));
    struct Case {
        const char* name;
        bool in;
        const char* sound;
        Vector3 at;
    } cases[] = {
        {"in", true, Basket::IN_KEY, Vector3(6, -3, 0)},
        {"out", false, Basket::OUT_KEY, Vector3(6, -8, 0)},
    };
    // The cases depend on their order: the second slides out the basket that the first one brought
    // in.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double from = Now();
        std::vector<double> arrived;
        // Read inside the callback, to show that the collider already has its final state when the
        // caller is told of the arrival.
        std::vector<bool> enabledOnArrival;
        basket->MoveBasket(c.in, Engine::Action<>::Unowned([&] {
                               arrived.push_back(Now());
                               enabledOnArrival.push_back(basket->collider->enabled());
                           }));
        // Half way through the slide a drop is refused in both directions.
        StepTo(from + 0.5);
        EXPECT_FALSE(basket->CollisionCheck(tissue)) << "not yet";
        // Half a second past the end, so a second call of the callback would show up in `arrived`.
        StepTo(from + 1.5);
        EXPECT_EQ(basket->basket->position(), c.at);
        EXPECT_TRUE(AtTimes(arrived, {from + 1}));
        EXPECT_EQ(enabledOnArrival, std::vector<bool>{c.in});
        EXPECT_EQ(basket->CollisionCheck(tissue), c.in);
        EXPECT_EQ(StartsOf(c.sound).size(), 1u);
    }
}

TEST_F(PropsOfTheRoomTest, AThrowShrinksTheObjectTurnsItsSortingHalfWayAndHidesItAsTheBasketSquashes) {
    Basket* basket = MakeBasket();
    basket->MoveBasket(true);
    // The slide takes one second, so by 1.1 the basket is in and at rest before anything is
    // thrown.
    StepTo(1.1);
    GameObject* cotton = GameObject::Create("Cotton");
    cotton->transform()->SetPosition(Vector3(-2, 0, 0));
    cotton->transform()->SetLocalScale(Vector3(2, 2, 2));
    auto* sprite = cotton->AddComponent<Engine::SpriteRenderer>();
    // Differs from the order 3 asked of the throw, so the change can be seen.
    sprite->sortingOrder = 20;
    std::vector<double> landed;
    const double from = Now();
    basket->ThrowObject(cotton->transform(), 3, 0.5f, NoteTime(landed));
    EXPECT_EQ(basket->basketBezier[0]->position(), Vector3(-2, 0, 0)) << "the curve starts at the object";
    // The flight lasts 0.5 seconds, so its middle is at 0.25; the checks at 0.23 and 0.27 stand on
    // either side of it.
    StepTo(from + 0.23);
    EXPECT_EQ(sprite->sortingOrder, 20);
    StepTo(from + 0.27);
    EXPECT_EQ(sprite->sortingOrder, 3);
    EXPECT_TRUE(cotton->activeSelf());
    StepTo(from + 0.5);
    EXPECT_TRUE(AtTimes(landed, {from + 0.5}));
    EXPECT_FALSE(cotton->activeSelf());
    // The scale was 2 and the factor 0.5, so it ends at 1.
    EXPECT_NEAR(cotton->transform()->localScale().x, 1, 1e-4);
    EXPECT_EQ(cotton->transform()->position(), basket->basketBezier[2]->position());
    // Sampled 0.15 seconds after the landing, while the squash is at its widest; by one second the
    // scale is back at 1.
    StepTo(from + 0.65);
    EXPECT_NEAR(basket->basket->localScale().x, 1.1f, 1e-3) << "squashed wide";
    EXPECT_NEAR(basket->basket->localScale().y, 0.9f, 1e-3) << "and low";
    StepTo(from + 1);
    EXPECT_NEAR(basket->basket->localScale().x, 1, 1e-4);

    // The basket is still in at this point, so Init has to move it at once, with no slide and no
    // frame stepped.
    basket->Init();
    EXPECT_EQ(basket->basket->position(), basket->basketPos[1]->position()) << "the prop reset hides it";
}

TEST_F(PropsOfTheRoomTest, ATrayThrowLaysTheObjectOnItsPlaceTurnedAndThePlateDips) {
    GameObject* go = GameObject::Create("TrayProp");
    auto* tray = go->AddComponent<Tray>();
    Transform* parent = Point("TrayParent", Vector3(-5, -3, 0), go->transform());
    tray->trayParent = parent;
    tray->tray = Point("Plate", Vector3(-5, -3, 0), parent);
    Transform* places = Point("Places", Vector3(-5, -3, 0), parent);
    // The four places stand one unit apart from x = -6.5, so place 2 is at -4.5.
    for (int i = 0; i < 4; ++i) Point("Place", Vector3(-6.5f + i, -3, 0), places);
    tray->obejctPosParent = places;
    // The last point starts at the origin, away from every place, so landing on place 2 shows that
    // the throw chose the target itself.
    tray->bezier = {Point("From", Vector3::zero), Point("Over", Vector3(-3, 3, 0)), Point("To", Vector3::zero)};
    GameObject* thorn = GameObject::Create("Thorn");
    thorn->transform()->SetPosition(Vector3(2, 1, 0));
    auto* sprite = thorn->AddComponent<Engine::SpriteRenderer>();
    std::vector<double> laid;
    tray->ThrowObject(thorn->transform(), 2, NoteTime(laid));
    StepTo(0.5);
    EXPECT_TRUE(AtTimes(laid, {0.5}));
    // The places hang under the parent that dips, so they move with it; the thorn is checked
    // against the place's height before the dip.
    EXPECT_EQ(thorn->transform()->position(), Vector3(-4.5f, -3, 0)) << "where place 2 stood at the throw";
    EXPECT_NEAR(thorn->transform()->eulerAngles().z, 90, 1e-3);
    EXPECT_EQ(sprite->sortingOrder, Tray::PLATE_SORTING);
    EXPECT_TRUE(thorn->activeSelf()) << "it stays on the plate";
    StepTo(0.48 + 0.2);
    // The prop stands at the origin, so the parent's local y equals its world y of -3 at rest, and
    // the dip takes it 0.3 lower.
    EXPECT_NEAR(parent->localPosition().y, -3 - 0.3f, 1e-3) << "dipped";
    StepTo(1.0);
    EXPECT_NEAR(parent->localPosition().y, -3, 1e-4) << "and back";
}

TEST_F(PropsOfTheRoomTest, TheTintFadesInAndIsTransparentAgainAfterAStageChange) {
    GameObject* managerObject = GameObject::Create("StageManager");
    managerObject->SetActive(false);
    auto* manager = managerObject->AddComponent<StageManager>();
    // Three stages, so that stage 1, entered below, is not the last of the list.
    for (const char* name : {"Stage0", "Stage1", "Stage2"})
        manager->stages.emplace_back(GameObject::Create(name))->AddComponent<BaseLifeCycle>();
    auto* tint = GameObject::Create("Tint")->AddComponent<Engine::SpriteRenderer>();
    auto* background = tint->gameObject()->AddComponent<Background>();
    // Linked before the first frame, since Init leaves the sprite alone while there is no
    // reference to it.
    background->background = tint;
    // Listed with the manager's objects, which is how a stage change reaches the tint's Init.
    manager->objs.emplace_back(background);
    managerObject->SetActive(true);
    StepFrames(1);
    EXPECT_FLOAT_EQ(tint->color.a, 0) << "transparent from the start";

    std::vector<double> dimmed;
    const double from = Now();
    background->SetColor(0, 0, 0, 0.7f, NoteTime(dimmed));
    // 0.8 is Background::FADE, so the first fade ends here and the second, started at once, ends
    // at 1.6.
    StepTo(from + 0.8);
    EXPECT_TRUE(AtTimes(dimmed, {from + 0.8}));
    EXPECT_NEAR(tint->color.a, 0.7f, 1e-4);
    background->SetAlpha(0.4f);
    StepTo(from + 1.6);
    EXPECT_NEAR(tint->color.a, 0.4f, 1e-4);
    // The fade went to 0.4 on the sprite, while `color` still has the 0.7 given to SetColor.
    EXPECT_FLOAT_EQ(background->color.a, 0.7f) << "a fade leaves the kept colour alone";

    manager->SetStage(1);
    // Checked with no frame in between: the stage change clears the tint at once and does not fade
    // it.
    EXPECT_FLOAT_EQ(tint->color.a, 0);
}

}  // namespace
