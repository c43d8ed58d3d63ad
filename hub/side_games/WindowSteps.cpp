/*
 * Drives two hands-on steps that share one shape: Init resets the props and parks the tool's
 * carrier below the screen, ToolPattern brings the tool in, and the press, drag and release
 * handlers then react to the child. The spray measures progress itself, testing foam colliders
 * against the nozzle in OnDrag, while the towel leaves that to a Scratch and waits for its
 * paint-complete event. Both end by switching the tool's touch off, sending it off screen and
 * invoking the callback given to Init. Init therefore has to run before touches arrive, as it
 * stores that callback.
 */
#include "hub/side_games/WindowSteps.h"

#include "engine/core/Format.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Random.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "hub/side_games/WindowStage.h"
#include "modules/input/UserInput.h"
#include "modules/sound/SoundManager.h"
#include "stage/common/Common.h"
#include "stage/common/SpriteFade.h"
#include "stage/framework/GameData.h"
#include "stage/scratch/Scratch.h"
#include "stage/tools/EffectManager.h"
#include "stage/tools/ObjectHand.h"
#include "stage/tools/ToolPattern.h"

using Engine::Action;
using Engine::GameObject;
using Engine::SpriteRenderer;
using Engine::Transform;
using Engine::Vector3;
using Tovix::Module::Sound::SoundManager;

namespace {

constexpr const char* SIDE_NARRATION = "narr_hospital_{0:D3}";
constexpr const char* DISAPPEAR_KEY = "cold_stethoscope_plate_disappear";
// Where the hand's carrier waits, below the screen, before the hand raises it.
const Vector3 BELOW(0, -9, 0);

void SetAlpha(SpriteRenderer* renderer, float alpha) {
    if (renderer) renderer->color.a = alpha;
}

// An unset renderer gives null, so a caller can pass an empty spot and test just the result.
Engine::Collider2D* ColliderOf(SpriteRenderer* renderer) {
    return renderer ? renderer->gameObject()->GetComponent<Engine::Collider2D>() : nullptr;
}

Engine::SkeletonAnimation* SkeletonOf(const Engine::Ref<Transform>& t) {
    return t ? t->gameObject()->GetComponent<Engine::SkeletonAnimation>() : nullptr;
}

}  // namespace

// ---- the spray ----

Engine::SkeletonAnimation* WindowSpray::Bottle() const { return SkeletonOf(obj); }

// Puts the step back to its start so it can be played again: count at zero, foam invisible but
// reachable, dust opaque, bottle and carrier in their starting places.
void WindowSpray::Init(int32_t, Action<> done) {
    first = true;
    count = 0;
    callback = std::move(done);
    Transform* bottle = obj.Get();
    if (bottle) Common::SetUserTouch(bottle->gameObject(), false);
    if (Scratch* glass = test.Get()) {
        glass->SketchInit();
        glass->SetMask();
        glass->onPaintComplete.RemoveAllListeners();
    }
    if (bottle) bottle->SetLocalPosition(Vector3(0, 1.218f, 0));
    if (parent) parent->SetPosition(BELOW);
    for (const auto& dust : dusts) SetAlpha(dust.Get(), 1);
    // The target follows this step's own scale: at scale 1 a spot grows from 1 to 1.07, at scale 2
    // it would grow to 2.14.
    const float swell = SWELL * transform()->localScale().x;
    for (const auto& spot : bubble) {
        SpriteRenderer* foam = spot.Get();
        if (!foam) continue;
        // OnDrag switches a spot's collider off once it is counted, so a replay needs it on again.
        if (Engine::Collider2D* c = ColliderOf(foam)) c->SetEnabled(true);
        Common::SetScale(foam->transform(), 1);
        // The random extra makes each growth last between 6 and 6.8 seconds, so the spots drift
        // out of step with one another instead of pulsing together.
        Engine::Tweens::Scale(foam->transform(), swell, SWELL_TIME + Engine::Random::Range(0.0f, SWELL_JITTER))
            .SetEase(curve)
            .SetLoops(-1, Engine::ELoopType::Restart);
        SetAlpha(foam, 0);
    }
    // The doctor's number picks the line: nowDocter 1 gives 8 + 1, padded to three digits, so
    // narr_hospital_009.
    Common::PlaySound(Engine::Format(SIDE_NARRATION, BASE_NARRATION + GameData::Instance()->nowDocter));
    if (!bottle) return;
    ToolPattern::BringIn(*this, hand.Get(), parent ? parent.Get() : bottle, bottle, "window_spray_guide",
                         bottle->gameObject());
}

void WindowSpray::OnClick(GameObject* sender) {
    if (!sender) return;
    if (auto* input = sender->GetComponent<Tovix::Module::Input::UserInput>()) input->RefreshColliderData();
    ToolPattern::Take(*this, sender->transform(), HELD_SCALE, hand.Get());
    Common::SetAnimation(Bottle(), "idle", true);
    Common::PlaySound("window_spray");
    Common::PlaySound("window_spray_select");
}

// Tests the nozzle's position, not the finger's or the bottle's centre. The step can finish only
// if bubble holds at least FOAM_SPOTS entries with colliders.
void WindowSpray::OnDrag(GameObject*) {
    if (!point) return;
    const Vector3 nozzle = point->position();
    // Several spots may lie under the nozzle at once; each counts.
    for (const auto& spot : bubble) {
        SpriteRenderer* foam = spot.Get();
        Engine::Collider2D* c = ColliderOf(foam);
        if (!c || !ToolPattern::Contains(c, nozzle)) continue;
        // The disabled collider marks the spot as counted; the fade below then makes its foam
        // visible.
        c->SetEnabled(false);
        ++count;
        FadeSprite(foam, 1, 0.3);
        if (EffectManager* effects = EffectManager::Instance())
            effects->PlayEffect(FOAM_EFFECT, foam->transform()->position(), -1);
        // Sounds on the 3rd, 6th and so on up to the 21st spot, seven times in a full run of 23.
        if (count % 3 == 0) Common::PlaySound("window_bubble");
        // Returning at once keeps further spots under the same nozzle position from calling
        // Sprayed a second time.
        if (count >= FOAM_SPOTS) {
            Sprayed();
            return;
        }
    }
}

// Does the release handler's work of stopping the sound and the spraying animation itself, then
// waits a second before the bottle slides out. The callback fires when the slide ends, so the next
// step does not start over a bottle still in view.
void WindowSpray::Sprayed() {
    Common::StopSound("window_spray");
    // Switching the target off ends the press at once: no release follows.
    if (obj) Common::SetUserTouch(obj->gameObject(), false);
    Common::SetAnimation(Bottle(), "stop", true);
    Common::DelayCallback(LEAVE_DELAY, Action<>(this, [this] {
                              Common::PlaySound(DISAPPEAR_KEY);
                              Common::GoToOutSide(obj.Get(), 1, 10, 0.8f,
                                                  Action<>(this, [this] { callback.Invoke(); }));
                          }));
}

// Sound and animation stop before the null check, so the spraying ends even without a sender.
void WindowSpray::OnRelease(GameObject* sender) {
    Common::StopSound("window_spray");
    Common::SetAnimation(Bottle(), "stop", true);
    if (!sender) return;
    Common::SetScale(sender->transform(), REST_SCALE);
    Common::ObjectCommonAnimationIdle(sender->transform(), 0.2f, 1);
}

void WindowSpray::OnDisable() {
    // Exist is asked first so that a step disabled while there is no sound manager does not reach
    // for its instance.
    if (SoundManager::Exist()) SoundManager::Instance()->StopAllEffect();
}

void WindowSpray::RegisterType(Engine::TypeRegistry& registry) {
    auto type = registry.Register<WindowSpray>("WindowSpray");
    type.Base<BaseLifeCycle>()
        .Field("hand", &WindowSpray::hand)
        .Field("parent", &WindowSpray::parent)
        .Field("obj", &WindowSpray::obj)
        .Field("point", &WindowSpray::point)
        .Field("curve", &WindowSpray::curve)
        .Field("dusts", &WindowSpray::dusts)
        .Field("bubble", &WindowSpray::bubble)
        .Field("test", &WindowSpray::test)
        .Field("count", &WindowSpray::count);
    UserInputInterface::BindHandlers(type);
}

// ---- the towel ----

Engine::SkeletonAnimation* WindowTowel::Towel() const { return SkeletonOf(obj); }

// Progress is not tracked in this class: the listener added here is what leads to OnComplete, and
// with mask unset the step has no other way to end.
void WindowTowel::Init(int32_t, Action<> done) {
    first = true;
    callback = std::move(done);
    if (Scratch* glass = mask.Get()) {
        glass->SetEnabled(true);
        glass->onPaintComplete.AddListener(Action<>(this, [this] { OnComplete(); }));
    }
    Transform* towel = obj.Get();
    if (towel) towel->SetLocalPosition(Vector3::zero);
    if (parent) parent->SetPosition(BELOW);
    Common::SetAnimation(Towel(), "idle", true);
    if (!towel) return;
    ToolPattern::BringIn(*this, hand.Get(), parent ? parent.Get() : towel, towel, "window_towel_guide",
                         towel->gameObject());
}

void WindowTowel::OnClick(GameObject* sender) {
    if (!sender) return;
    // Scratching and the moving animation start with a press made while first is still set, not in
    // Init, so the glass does not react while the towel is being brought in.
    if (first) {
        if (mask) mask->SketchStart();
        Common::SetAnimation(Towel(), "move", true);
    }
    ToolPattern::Take(*this, sender->transform(), HELD_SCALE, hand.Get());
    if (mask) mask->isTouchReady = true;
    Common::PlaySound("window_towel_select");
    // Travel is measured per press: without this reset the first move would add the jump from
    // where the last press ended.
    prePos = sender->transform()->position();
    distance = 0;
    if (effect) effect->SetActive(true);
}

void WindowTowel::OnDrag(GameObject* sender) {
    if (!sender) return;
    const Vector3 at = sender->transform()->position();
    // A towel held still adds no distance and makes no squeak, even once past the threshold.
    if (at == prePos) return;
    distance += Vector3::Distance(at, prePos);
    prePos = at;
    // With moves of 1.5 units the total runs 1.5, 3, 4.5, so the third move is the first to
    // squeak.
    if (distance > SQUEAK_DISTANCE) Common::PlaySound("window_towel_squeak");
}

void WindowTowel::OnRelease(GameObject* sender) {
    if (effect) effect->SetActive(false);
    if (!sender) return;
    Common::SetScale(sender->transform(), 1);
    Common::ObjectCommonAnimationIdle(sender->transform(), 0.2f, 1);
}

void WindowTowel::SpriteAlpha() {
    for (const auto& s : sprites) FadeSprite(s.Get(), 0, FADE);
}

// Ends the step once the Scratch reports the glass done. The towel's exit and the window's
// animation run side by side; the callback waits for the animation plus one second, not for the
// towel.
void WindowTowel::OnComplete() {
    // The child may still be holding the towel here, and switching its touch off below brings no
    // release to hide the effect.
    if (effect) effect->SetActive(false);
    // Comes before the closing animation, so the offer's withdrawal does not depend on that
    // animation finishing.
    SideGames::WithdrawOffer(miniGameManager.Get());
    for (const auto& s : sprites)
        if (s) Engine::Tweens::KillTarget(s.Get());
    // Runs after the kills above, so no earlier tween on these sprites competes with the fade to
    // zero.
    SpriteAlpha();
    if (mask) mask->SetEnabled(false);
    if (Transform* towel = obj.Get()) {
        // Has to precede GoToOutSide: a later kill could stop the exit itself, and a leftover idle
        // tween could disturb it.
        Engine::Tweens::KillTarget(towel);
        Common::SetUserTouch(towel->gameObject(), false);
    }
    Common::PlaySound("window_shine");
    if (EffectManager* effects = EffectManager::Instance()) effects->PlayEffect(SHINE_EFFECT, Vector3::zero, -1);
    Common::PlaySound("cold_stethoscope_plate_disappear");
    Common::GoToOutSide(obj.Get(), 1, 11, 0.8f);
    Common::SetSkeletonAnimation(window.Get(), "idle-idle", false, false, Action<>(this, [this] {
                                     Common::DelayCallback(1, Action<>(this, [this] { callback.Invoke(); }));
                                 }));
}

void WindowTowel::RegisterType(Engine::TypeRegistry& registry) {
    auto type = registry.Register<WindowTowel>("WindowTowel");
    type.Base<BaseLifeCycle>()
        .Field("hand", &WindowTowel::hand)
        .Field("parent", &WindowTowel::parent)
        .Field("obj", &WindowTowel::obj)
        .Field("point", &WindowTowel::point)
        .Field("effect", &WindowTowel::effect)
        .Field("mask", &WindowTowel::mask)
        .Field("window", &WindowTowel::window)
        .Field("miniGameManager", &WindowTowel::miniGameManager)
        .Field("sprites", &WindowTowel::sprites);
    UserInputInterface::BindHandlers(type);
}
