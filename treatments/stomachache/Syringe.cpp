/*
 * Runs the injection as a chain in which one part switches on the next. Init has the hand bring
 * the syringe, a drag that reaches the marker snaps it into the arm, and Inserted nudges the
 * plunger before opening it to touch. The plunger's handlers then pass pointer movement to
 * `stick`, whose callback leads to PullOut. That moves the syringe out and off the screen and
 * finally invokes `act`, which ends the step.
 */
#include "treatments/stomachache/Syringe.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "stage/common/Common.h"
#include "stage/tools/ObjectHand.h"
#include "stage/tools/ToolPattern.h"
#include "treatments/cold/ColdStage02Syringe.h"
#include "treatments/stomachache/StomachacheTool.h"

using Engine::Action;
using Engine::EEase;
using Engine::Transform;
using Engine::Vector3;
using StomachacheTool::Play;

namespace {

// Drops z, because the plunger is driven by screen movement alone.
Engine::Vector2 PointerOnScreen() {
    const Vector3 p = Engine::Input::mousePosition();
    return Engine::Vector2(p.x, p.y);
}

}  // namespace

// The body's touch is switched off before the hand starts to bring it. The hand raises the body's
// parent, or the body itself when it has none, while the guide is given the body.
void Syringe::Init(Engine::SkeletonAnimation*, Action<> callback) {
    act = std::move(callback);
    Common::PlaySound(ToolPattern::NarrationKey(NARRATION_LINE));
    SetSyringeTouchAble(false);
    first = true;
    Transform* body = syringe.Get();
    if (stick) stick->callback = Action<>(this, [this] { PullOut(); });
    if (!body) return;
    ToolPattern::BringIn(*this, hand.Get(), body->parent() ? body->parent() : body, body, GUIDE_KEY, body->gameObject(),
                         false, true);
}

void Syringe::SetSyringeTouchAble(bool value) {
    if (syringe) Common::SetUserTouch(syringe->gameObject(), value);
}

void Syringe::SetHitPoint(bool value) {
    if (point) point->gameObject()->SetActive(value);
}

// The marker and the select sound come with every press, while the hand's exit, the tilt and the
// growing needle belong to the first press only. Tweens still running on the body, such as the bob
// a release starts, are ended first so that they do not pull against the drag.
void Syringe::OnClick(Engine::GameObject* sender) {
    if (!sender) return;
    Transform* body = sender->transform();
    SetHitPoint(true);
    Engine::Tweens::KillTarget(body, true);
    if (first) {
        if (hand) hand->HandDown(nullptr, {});
        first = false;
        StomachacheTool::StopGuide(sequenceGuide);
        Common::SetScale(body, HELD_SCALE);
        Engine::Tweens::RotateZ(body, TILT, TAKE_TIME);
        if (body->childCount() > 0) Engine::Tweens::Scale(body->GetChild(0), 1.0f, TAKE_TIME);
    }
    Play(SELECT_KEY);
}

// Tests the body's own position against the marker's collider, not the pointer's, so the hit
// depends on where the syringe really is.
void Syringe::OnDrag(Engine::GameObject* sender) {
    if (!sender || !point) return;
    if (!ToolPattern::Contains(point->gameObject()->GetComponent<Engine::Collider2D>(),
                               sender->transform()->position()))
        return;
    SetHitPoint(false);
    // Ends the drag here: the syringe is in, no release follows.
    Common::SetUserTouch(sender, false);
    Transform* body = sender->transform();
    // Separate tweens with opposite easing bend the path: halfway through the 0.3 s, x has covered
    // a quarter of its way and y three quarters.
    Engine::Tweens::MoveX(body, SNAP_AT.x, SNAP_TIME).SetEase(EEase::InQuad);
    Engine::Tweens::Scale(body, HELD_SCALE, SNAP_TIME).SetEase(EEase::InOutElastic);
    // The syringe could be destroyed before the tween ends, so the callback holds a Ref and checks
    // it instead of keeping the bare pointer.
    Engine::Ref<Engine::GameObject> inserted(sender);
    Engine::Tweens::MoveY(body, SNAP_AT.y, SNAP_TIME)
        .SetEase(EEase::OutQuad)
        .OnComplete(Action<>(this, [this, inserted] {
            if (inserted) Inserted(inserted.Get());
        }));
}

// The plunger becomes touchable only when its first nudge has finished, so the child sees the
// movement before being able to make it. The body's touch is switched off again at that point,
// which leaves the plunger as the one part to grab.
void Syringe::Inserted(Engine::GameObject* body) {
    StomachacheTool::PlayEffect(INSERT_EFFECT, body->transform()->position());
    Play(INSERT_KEY);
    ColdStage02Syringe* plunger = stick.Get();
    if (!plunger) return;
    Engine::Ref<Engine::GameObject> held(body);
    plunger->SetFirstGaudiAni(Action<>(this, [this, held] {
        if (held) Common::SetUserTouch(held.Get(), false);
        if (stick) Common::SetUserTouch(stick->gameObject(), true);
    }));
}

// Reached only when the syringe is let go away from the marker, since a hit ends the drag without
// a release. The syringe then bobs where it was dropped until the next press.
void Syringe::OnRelease(Engine::GameObject* sender) {
    SetHitPoint(false);
    if (sender) Common::ObjectCommonAnimationIdle(sender->transform(), ToolPattern::BOB, ToolPattern::BOB_TIME);
}

// Both guides are stopped before the push begins, as a running nudge would move the plunger
// against the child's finger.
void Syringe::OnClickStick() {
    StomachacheTool::StopGuide(sequenceGuide);
    if (stick) stick->StopGuide();
    tempPos = PointerOnScreen();
    touchAgain = true;
}

// Passes on the step since the last event, not the distance from the press: a pointer going from
// 100 to 90 to 75 gives steps of 10 and then 15. The drop effect appears on the first move of a
// press, so a press without movement shows none.
void Syringe::OnDragStick() {
    const Engine::Vector2 now = PointerOnScreen();
    if (stick) stick->SetDistance(Vector3(tempPos.x, tempPos.y, 0), Vector3(now.x, now.y, 0));
    tempPos = now;
    if (!touchAgain) return;
    touchAgain = false;
    if (point) StomachacheTool::PlayEffect(PUSH_EFFECT, point->position());
}

void Syringe::OnReleaseStick() {
    if (stick) stick->SetGaudiAni();
}

// From the plunger's arrival it takes 1 s of waiting and 0.5 s of pulling before the exit begins.
// Without a body there is nothing to animate, so `act` is invoked at once and the step can still
// end.
void Syringe::PullOut() {
    if (stick) stick->StopGuide();
    Transform* body = syringe.Get();
    if (!body) {
        act.Invoke();
        return;
    }
    Engine::Tweens::RotateZ(body, 0, PULL_TIME).SetDelay(PULL_DELAY);
    // The sound and the mark hang on OnStart so that they wait out the delay; the mark then fades
    // in over the same 0.5 s as the pull and is full when the needle is out.
    Engine::Tweens::Move(body, PULLED_AT, PULL_TIME)
        .SetDelay(PULL_DELAY)
        .OnStart(Action<>(this,
                          [this] {
                              if (hurt) StomachacheTool::FadeAlpha(hurt.Get(), 1, PULL_TIME);
                              Play(PULL_KEY);
                          }))
        .OnComplete(Action<>(this, [this] {
            Play(DISAPPEAR_KEY);
            Common::GoToOutSide(syringe.Get(), 1, EXIT_DISTANCE, ToolPattern::EXIT_TIME,
                                Action<>(this, [this] { act.Invoke(); }));
        }));
}

// The plunger's handlers are registered by name because the scene binds its events to them; a
// changed name here needs the same change in the scene.
void Syringe::RegisterType(Engine::TypeRegistry& registry) {
    auto type = registry.Register<Syringe>("Syringe");
    type.Base<BaseLifeCycle>()
        .Field("hand", &Syringe::hand)
        .Field("point", &Syringe::point)
        .Field("syringe", &Syringe::syringe)
        .Field("hurt", &Syringe::hurt)
        .Field("stick", &Syringe::stick)
        .Method("OnClickStick", &Syringe::OnClickStick)
        .Method("OnDragStick", &Syringe::OnDragStick)
        .Method("OnReleaseStick", &Syringe::OnReleaseStick);
    UserInputInterface::BindHandlers(type);
}
