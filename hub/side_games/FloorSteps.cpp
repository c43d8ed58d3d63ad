/*
 * Runs the two steps of the floor game: rubbish is thrown into a basket, then dust piles are
 * sucked up with a vacuum. Each step's Init keeps a completion callback and resets its counter,
 * the touch handlers advance that counter, and the callback runs when the last piece or pile is
 * done. Between touches, control passes along chains of tween completions, and touch is closed
 * while a piece or the vacuum is on its way, so the counter moves by one at a time. The rubbish
 * step also restores the dust piles, so its Init must run before the vacuum step is played again.
 */
#include "hub/side_games/FloorSteps.h"

#include "engine/core/Format.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "hub/side_games/WindowStage.h"
#include "stage/common/Common.h"
#include "stage/framework/GameData.h"
#include "stage/tools/Basket.h"
#include "stage/tools/EffectManager.h"
#include "stage/tools/ObjectHand.h"
#include "stage/tools/ToolPattern.h"

using Engine::Action;
using Engine::EEase;
using Engine::GameObject;
using Engine::Transform;
using Engine::Vector3;

namespace {

// D3 pads the number to three digits, so 7 would give narr_hospital_007.
constexpr const char* SIDE_NARRATION = "narr_hospital_{0:D3}";

// Child 0 of every child of `parent`: the pieces in their slots, the piles in theirs.
std::vector<Transform*> Contents(Transform* parent) {
    // A null parent gives an empty list and a slot without children is skipped, so callers can
    // loop without checks. Active state is not looked at, and FloorTrash::Init relies on that to
    // bring back the slots that Landed has hidden.
    std::vector<Transform*> out;
    if (!parent) return out;
    for (int i = 0; i < parent->childCount(); ++i) {
        Transform* slot = parent->GetChild(i);
        if (slot->childCount() > 0) out.push_back(slot->GetChild(0));
    }
    return out;
}

Engine::SpriteRenderer* Picture(Transform* t) {
    return t ? t->gameObject()->GetComponent<Engine::SpriteRenderer>() : nullptr;
}

void PlayEffect(int index, const Vector3& at) {
    if (EffectManager* effects = EffectManager::Instance()) effects->PlayEffect(index, at, -1);
}

}  // namespace

// ---- the rubbish ----

void FloorTrash::Init(int32_t, Action<> done) {
    first = true;
    callback = std::move(done);
    num = 0;
    // Undoes an earlier round: Landed hides the slot and a throw moves the piece away from it.
    // Touch stays closed until the opening wave is over.
    for (Transform* piece : Contents(trashParent.Get())) {
        Transform* slot = piece->parent();
        slot->gameObject()->SetActive(true);
        piece->gameObject()->SetActive(true);
        piece->SetLocalPosition(Vector3::zero);
        Common::SetScale(piece, 1);
        Common::SetScale(slot, 1);
        Common::SetUserTouch(piece->gameObject(), false);
    }
    // The piles belong to the next step but are restored here, since FloorVacuum::Init leaves them
    // alone. Sucking one up moves it, shrinks it, disables its collider and finally hides it.
    for (Transform* pile : Contents(dustParent.Get())) {
        pile->gameObject()->SetActive(true);
        pile->SetLocalPosition(Vector3::zero);
        Common::SetScale(pile, 1);
        if (auto* c = pile->gameObject()->GetComponent<Engine::Collider2D>()) c->SetEnabled(true);
    }
    Common::PlaySound(Engine::Format(SIDE_NARRATION, BASE_NARRATION + GameData::Instance()->nowDocter));
    // The chain is built from its end: the basket comes in, the pieces wave, then the guide starts
    // and touch opens. The later action is captured by value because this method has returned by
    // the time the basket arrives. Without a basket the wave starts at once.
    Action<> waved(this, [this] {
        PlayTouchGuide(GUIDE_KEY);
        SetUserTouch(true);
    });
    Action<> in(this, [this, waved] { Common::ObjectWave(trashParent.Get(), 0.2f, 1, waved); });
    if (basket)
        basket->MoveBasket(true, in);
    else
        in.Invoke();
}

void FloorTrash::PlayTouchGuide(const std::string& soundId) {
    // sequenceGuide holds one sequence, so the old one has to be stopped before it is replaced;
    // otherwise it would run on with nothing left to stop it.
    StopTouchGuide();
    if (trashParent)
        sequenceGuide = Common::ObjectTouchGuideWaitScaleWave(trashParent.Get(), soundId, ToolPattern::GUIDE_INTERVAL,
                                                              true, ToolPattern::GUIDE_WAIT, -1);
}

void FloorTrash::StopTouchGuide() {
    // Rewinding comes first, because a killed sequence can no longer put back the scales it has
    // changed. The first call comes before any guide exists, so both calls must also work on an
    // empty handle.
    sequenceGuide.Rewind();
    sequenceGuide.Kill();
}

void FloorTrash::SetUserTouch(bool value) {
    for (Transform* piece : Contents(trashParent.Get())) Common::SetUserTouch(piece->gameObject(), value);
}

void FloorTrash::OnClick(GameObject* sender) {
    if (!sender) return;
    Common::SetScale(sender->transform(), 1.2f);
    // Draws the held piece at its own order while it is dragged; the order goes back to REST_ORDER
    // only when a missed piece is home.
    if (auto* picture = Picture(sender->transform())) picture->sortingOrder = HELD_ORDER;
    Common::PlaySound("floor_garbage_select");
    StopTouchGuide();
}

void FloorTrash::OnDrag(GameObject*) {}

void FloorTrash::OnRelease(GameObject* sender) {
    if (!sender) return;
    Transform* piece = sender->transform();
    // Closed before the outcome is known, since the piece travels by itself either way and must
    // not be caught on the way.
    Common::SetUserTouch(sender, false);
    if (basket && basket->CollisionCheck(piece)) {
        Common::PlaySound("floor_garbage_throw");
        // Counted when the basket accepts the piece, not when it lands, so Landed finds a number
        // that already includes it.
        ++num;
        // Nothing can be taken while a piece flies.
        SetUserTouch(false);
        Engine::Ref<Transform> thrown(piece);
        basket->ThrowObject(piece, THROWN_ORDER, 0.8f, Action<>(this, [this, thrown] { Landed(thrown.Get()); }));
        return;
    }
    Common::PlaySound("floor_garbage_put");
    PlayTouchGuide(GUIDE_KEY);
    Engine::Tweens::Scale(piece, 1.0f, BACK_TIME);
    // The two easings bend the way home into a curve: halfway through the time, a quarter of the x
    // distance is covered but three quarters of the y distance.
    Engine::Tweens::LocalMoveX(piece, 0, BACK_TIME).SetEase(EEase::InQuad);
    Engine::Ref<Transform> back(piece);
    // The three tweens share BACK_TIME, so the end of this one stands for all of them. Touch
    // returns only then, with the piece back in its slot.
    Engine::Tweens::LocalMoveY(piece, 0, BACK_TIME).SetEase(EEase::OutQuad).OnComplete(Action<>(this, [back] {
        if (!back) return;
        Common::SetUserTouch(back->gameObject(), true);
        if (auto* picture = Picture(back.Get())) picture->sortingOrder = REST_ORDER;
    }));
}

// Ends a throw: reopens touch, hides the slot and either restarts the guide or finishes the step.
// The piece may be gone by now, so only the hiding depends on it.
void FloorTrash::Landed(Transform* piece) {
    SetUserTouch(true);
    if (basket && basket->basket) PlayEffect(LANDED_EFFECT, basket->basket->position() + Vector3(0, 1, 0));
    if (piece) piece->parent()->gameObject()->SetActive(false);
    if (num < PIECES) {
        PlayTouchGuide(GUIDE_KEY);
        return;
    }
    // The basket is sent out with no completion action, so the callback below is not tied to its
    // leaving.
    if (basket) basket->MoveBasket(false);
    callback.Invoke();
}

void FloorTrash::RegisterType(Engine::TypeRegistry& registry) {
    // callback and first are not registered; Init gives them their values.
    auto type = registry.Register<FloorTrash>("FloorTrash");
    type.Base<BaseLifeCycle>()
        .Field("basket", &FloorTrash::basket)
        .Field("trashParent", &FloorTrash::trashParent)
        .Field("dustParent", &FloorTrash::dustParent)
        .Field("num", &FloorTrash::num);
    UserInputInterface::BindHandlers(type);
}

// ---- the vacuum ----

Engine::SkeletonAnimation* FloorVacuum::Vacuum() const {
    return obj ? obj->gameObject()->GetComponent<Engine::SkeletonAnimation>() : nullptr;
}

// Used both when the step starts and after the vacuum has left, so the tool has the same tilt and
// size at the start of each round.
void FloorVacuum::PlaceAtRest() {
    if (!obj) return;
    obj->SetLocalPosition(Vector3(-0.07f, 0.48f, 0));
    obj->SetLocalEulerAngles(Vector3(0, 0, -30));
    Common::SetScale(obj.Get(), REST_SCALE);
}

void FloorVacuum::Init(int32_t, Action<> done) {
    first = true;
    callback = std::move(done);
    count = 0;
    if (!obj) return;
    Common::SetUserTouch(obj->gameObject(), false);
    PlaceAtRest();
    // Moves the parent when there is one, so that the vacuum keeps its resting place inside it;
    // otherwise the vacuum itself is brought in.
    ToolPattern::BringIn(*this, hand.Get(), parent ? parent.Get() : obj.Get(), obj.Get(), "floor_cleaner_guide",
                         obj->gameObject());
}

void FloorVacuum::OnClick(GameObject* sender) {
    if (!sender) return;
    // Takes out the resting tilt of -30 degrees, so the vacuum is upright in the hand.
    if (first && obj) obj->SetLocalEulerAngles(Vector3::zero);
    ToolPattern::Take(*this, sender->transform(), HELD_SCALE, hand.Get());
    Common::SetAnimation(Vacuum(), "move", true);
    // Keeps sounding until it is stopped, either by letting go or when a pile has gone in.
    Common::PlaySound("floor_cleaner");
}

void FloorVacuum::OnDrag(GameObject* sender) {
    if (!sender || sender->transform()->childCount() == 0) return;
    // The nozzle is the vacuum's first child, and its position is what is tested, not the
    // pointer's. If two piles lie under it, the one earlier in coll is taken and the loop ends.
    const Vector3 nozzle = sender->transform()->GetChild(0)->position();
    for (const auto& ref : coll) {
        Engine::Collider2D* pile = ref.Get();
        if (!pile || !ToolPattern::Contains(pile, nozzle)) continue;
        SuckUp(pile, sender->transform());
        return;
    }
}

// Takes one pile through about 1.3 seconds of tweens: 0.3 to bring the vacuum beside it, 0.75 to
// shake and shrink it, 0.25 to draw it in. Both objects are held by Ref and checked again at each
// stage; if either is gone, the chain stops and nothing is counted.
void FloorVacuum::SuckUp(Engine::Collider2D* pile, Transform* vacuum) {
    Transform* p = pile->transform();
    // A tween still running on the pile would work against the shaking and shrinking that follow.
    Engine::Tweens::KillTarget(p);
    pile->SetEnabled(false);
    // Ends the press at once.
    Common::SetUserTouch(vacuum->gameObject(), false);
    const Vector3 at = p->position();
    Engine::Tweens::Scale(vacuum, 1.0f, 0.3);
    // The vacuum stops to the right of the pile and a little above it: for a pile at (1, 2) it
    // goes to (3.6, 2.5).
    Engine::Tweens::MoveX(vacuum, at.x + 2.6f, 0.3).SetEase(EEase::InQuad);
    Engine::Ref<Engine::Collider2D> sucked(pile);
    Engine::Ref<Transform> cleaner(vacuum);
    Engine::Tweens::MoveY(vacuum, at.y + 0.5f, 0.3)
        .SetEase(EEase::InQuad)
        .OnComplete(Action<>(this, [this, sucked, cleaner] {
            if (!sucked || !cleaner) return;
            Transform* t = sucked->transform();
            PlayEffect(SUCK_EFFECT, t->position());
            // Three loops of 0.25 seconds last as long as the 0.75 second shrink below, so the
            // shaking is over when the pile is drawn in. The move is relative, so it works from
            // wherever the pile lies.
            Engine::Tweens::LocalMoveX(t, 0.1f, 0.25)
                .SetRelative()
                .SetEase(curve)
                .SetLoops(3, Engine::ELoopType::Restart);
            Engine::Tweens::Scale(t, 0.3f, 0.75).OnComplete(Action<>(this, [this, sucked, cleaner] {
                if (!sucked || !cleaner) return;
                if (EffectManager* effects = EffectManager::Instance()) effects->StopEffect(SUCK_EFFECT);
                Common::PlaySound("floor_cleaner_on");
                // Aims just left of the vacuum's centre: with the pile at x 1 and the vacuum at
                // 3.6, the pile ends at 2.8.
                Engine::Tweens::MoveX(sucked->transform(), cleaner->position().x - 0.8f, 0.25)
                    .OnComplete(Action<>(this, [this, sucked, cleaner] {
                        if (sucked && cleaner) Sucked(sucked.Get(), cleaner.Get());
                    }));
            }));
        }));
}

// Counts the pile and either hands the vacuum back or closes the step. SuckUp has closed touch on
// the vacuum, so without reopening it here the next pile could not be reached.
void FloorVacuum::Sucked(Engine::Collider2D* pile, Transform* vacuum) {
    ++count;
    pile->gameObject()->SetActive(false);
    Common::SetAnimation(Vacuum(), "move_idle", true);
    Common::StopSound("floor_cleaner");
    if (count < PILES) {
        Common::SetUserTouch(vacuum->gameObject(), true);
        Common::ObjectCommonAnimationIdle(vacuum, 0.2f, 1);
        return;
    }
    // Done as soon as the last pile is in, before the exit and the delay, so the offer is gone
    // even if the player leaves during them.
    SideGames::WithdrawOffer(miniGameManager.Get());
    Common::PlaySound(ObjectHand::DISAPPEAR_KEY);
    Common::GoToOutSide(vacuum, 1, 10, 0.8f, Action<>(this, [this] {
                            PlayEffect(DONE_EFFECT, Vector3::zero);
                            Common::DelayCallback(1, Action<>(this, [this] {
                                                      // Runs once the vacuum is out of sight. The tool is
                                                      // put back in its parent and the parent moved down
                                                      // to y -9 before the callback hands control on.
                                                      PlaceAtRest();
                                                      if (parent) parent->SetLocalPosition(Vector3(0, -9, 0));
                                                      callback.Invoke();
                                                  }));
                        }));
}

void FloorVacuum::OnRelease(GameObject* sender) {
    Common::StopSound("floor_cleaner");
    // Sound and animation are settled before the null check, so they change even without a sender.
    // Once a pile has been sucked up the look is move_idle, before that idle.
    Common::SetAnimation(Vacuum(), count > 0 ? "move_idle" : "idle", true);
    if (!sender) return;
    Common::SetScale(sender->transform(), 1);
    Common::ObjectCommonAnimationIdle(sender->transform(), 0.2f, 1);
}

void FloorVacuum::RegisterType(Engine::TypeRegistry& registry) {
    auto type = registry.Register<FloorVacuum>("FloorVacuum");
    type.Base<BaseLifeCycle>()
        .Field("hand", &FloorVacuum::hand)
        .Field("parent", &FloorVacuum::parent)
        .Field("obj", &FloorVacuum::obj)
        .Field("miniGameManager", &FloorVacuum::miniGameManager)
        .Field("coll", &FloorVacuum::coll)
        .Field("curve", &FloorVacuum::curve)
        .Field("count", &FloorVacuum::count);
    UserInputInterface::BindHandlers(type);
}
