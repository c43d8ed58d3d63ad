/*
 * Runs the swab step as a chain in which the end of one tween starts the next stage. Init shows
 * the current patient's close-up and brings the swab; a release with the tip on the target calls
 * Hit, and from there Sample, ToKit and Cork follow without further input. Common::patiIndex picks
 * the entry from each per-patient list. Both flights share one curve holder and `_curveAt`, so the
 * end points must be set before a flight starts and two flights must not overlap.
 */
#include "treatments/virus/VirusPopup.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "stage/common/Common.h"
#include "stage/common/SpriteFade.h"
#include "stage/tools/CustomCurve.h"
#include "stage/tools/EffectManager.h"
#include "stage/tools/ObjectHand.h"
#include "stage/tools/ToolPattern.h"
#include "treatments/virus/VirusSound.h"

using Engine::Action;
using Engine::GameObject;
using Engine::Transform;
using Engine::Vector3;

using VirusSound::Play;

namespace {

// Null for a missing holder or one with too few children; callers test the result and skip what
// depends on it.
Transform* Point(Transform* holder, int i) {
    return holder && holder->childCount() > i ? holder->GetChild(i) : nullptr;
}
}  // namespace

template <class T>
T* VirusPopup::Current(const std::vector<Engine::Ref<T>>& list) const {
    return ToolPattern::Entry(list, Common::patiIndex);
}

// The index argument is ignored, since the patient comes from Common::patiIndex.
void VirusPopup::Init(int32_t, Action<> done) {
    first = true;
    callback = std::move(done);
    // With patiIndex 1, face 1 is switched on and face 0 off.
    for (size_t i = 0; i < pati.size(); ++i)
        if (GameObject* p = pati[i].Get()) p->SetActive(static_cast<int>(i) == Common::patiIndex);
    // The panel starts at scale 0 and the black image at alpha 0, so the tweens below have
    // something to grow from.
    if (Transform* panel = popup.Get()) Common::SetScale(panel, 0);
    if (Engine::SpriteRenderer* dim = blackImage.Get()) dim->color = Engine::Color(0, 0, 0, 0);
    if (Engine::SkeletonAnimation* sk = Current(face)) sk->SetAnimation(0, "idle", true);
    // Loops without end, up to 1.2 in 0.4 s and back in another 0.4 s, until Hit kills it.
    if (Transform* nose = Current(noses))
        Engine::Tweens::Scale(nose, NOSE_PULSE, NOSE_PULSE_LEG).SetLoops(-1, Engine::ELoopType::Yoyo);
    FadeSprite(blackImage.Get(), DIM, DIM_TIME);
    Play(APPEAR_KEY);
    Common::PlaySound(ToolPattern::NarrationKey(NARRATION));
    // OutBack overshoots the full size a little before it settles at 1.
    if (Transform* panel = popup.Get()) Engine::Tweens::Scale(panel, 1, POPUP_TIME).SetEase(Engine::EEase::OutBack);
    Transform* tool = swab.Get();
    ToolPattern::BringIn(*this, hand.Get(), swabParent ? swabParent.Get() : tool, tool, GUIDE_KEY,
                         tool ? tool->gameObject() : nullptr);
}

void VirusPopup::SetSwabSortingOrder(int index) {
    Transform* tool = swab.Get();
    if (!tool) return;
    // Only the first two children, the two tips, are touched; later children keep their order.
    for (int i = 0; i < tool->childCount() && i < 2; ++i)
        if (auto* sprite = tool->GetChild(i)->gameObject()->GetComponent<Engine::SpriteRenderer>())
            sprite->sortingOrder = index;
}

void VirusPopup::ChangeSwab(int index) {
    Transform* tool = swab.Get();
    if (!tool) return;
    // Index 1 shows the used tip and hides the clean one; an index other than 0 or 1 would hide
    // both.
    for (int i = 0; i < tool->childCount() && i < 2; ++i) tool->GetChild(i)->gameObject()->SetActive(i == index);
}

void VirusPopup::OnClick(GameObject*) {
    Transform* tool = swab.Get();
    // Turned on the first press only, so a swab picked up again keeps the angle it has.
    if (first && tool) tool->SetEulerAngles(Vector3(0, 0, HELD_TURN));
    Play(SELECT_KEY);
    ToolPattern::Take(*this, tool, HELD_SCALE, hand.Get());
    if (Engine::Collider2D* target = Target()) target->gameObject()->SetActive(true);
}

// Empty because the swab is judged in OnRelease: passing over the nose does not count.
void VirusPopup::OnDrag(GameObject*) {}

void VirusPopup::OnRelease(GameObject*) {
    Transform* tool = swab.Get();
    Transform* tip = swabPoint.Get();
    if (!tool) return;
    if (tip && ToolPattern::Contains(Target(), tip->position())) {
        Hit();
        // Leaves before the idle bob starts, which would otherwise pull against the flight Hit has
        // just begun.
        return;
    }
    // A miss leaves the target shown and the swab touchable for another try.
    Common::SetScale(tool, 1);
    Common::ObjectCommonAnimationIdle(tool, ToolPattern::BOB, ToolPattern::BOB_TIME);
}

// Tweens `_curveAt` from 0 to 1 and places the swab from it at each update. The points are read
// afresh each time. If one is missing the swab stays put, but the tween still completes, so the
// caller's next stage is reached.
Engine::Tween VirusPopup::AlongCurve(float time) {
    // The tween starts from the getter's value, and a finished flight leaves 1 there; without the
    // reset the second flight would begin at its end.
    _curveAt = 0;
    return Engine::Tweens::To(
               this, [this] { return _curveAt; }, [this](float t) { _curveAt = t; }, 1.0f, time)
        .OnUpdate(Action<>(this, [this] {
            Transform* holder = Current(bezierPoint);
            Transform *a = Point(holder, 0), *b = Point(holder, 1), *c = Point(holder, 2);
            if (a && b && c && swab)
                swab->SetPosition(Common::GetCurve(a->position(), b->position(), c->position(), _curveAt));
        }));
}

void VirusPopup::Hit() {
    Transform* tool = swab.Get();
    if (GameObject* mask = Current(masks)) mask->SetActive(true);
    if (Transform* nose = Current(noses)) {
        // The endless pulse goes first, or it would overwrite the scale set on the next line.
        Engine::Tweens::KillTarget(nose);
        Common::SetScale(nose, 1);
    }
    // From here on the swab moves by itself, so it must not be picked up again.
    Common::SetUserTouch(tool->gameObject(), false);
    if (Engine::Collider2D* target = Target()) target->gameObject()->SetActive(false);
    // The curve starts where the swab was let go, which keeps it from jumping at the first update.
    if (Transform* start = Point(Current(bezierPoint), 0)) start->SetPosition(tool->position());
    // Ends tweens still running on the swab before the new scale and flight take over.
    Engine::Tweens::KillTarget(tool);
    Engine::Tweens::Scale(tool, 1, INTO_NOSE);
    Play(HIT_KEY);
    AlongCurve(INTO_NOSE).OnComplete(Action<>(this, [this] { Sample(); }));
}

// The delays below all count from this call, while the move to the goal takes 2 s. Effects come at
// 0.25 s and 0.75 s, the wince at 0.35 s and the used tip at 1 s, halfway through the move.
void VirusPopup::Sample() {
    Common::DelayCallback(0.35f, Action<>(this, [this] {
                              // With the patient name "tom" the key becomes
                              // virus_swap_tom_nosecheck.
                              Play(Engine::Format(NOSE_CHECK_KEY, Common::patiName));
                              if (Engine::SkeletonAnimation* sk = Current(face)) sk->SetAnimation(0, "pain", true);
                          }));
    SetSwabSortingOrder(SAMPLING_ORDER);
    const Engine::Collider2D* target = Target();
    // Hit has switched the target off, but its transform still gives the place. A target at x = 1
    // puts the effect at x = 0.4.
    const Vector3 at = target ? target->transform()->position() - SAMPLE_EFFECT_SHIFT : Vector3::zero;
    for (float after : {0.25f, 0.75f})
        Common::DelayCallback(after, Action<>(this, [at] {
                                  if (EffectManager* effects = EffectManager::Instance())
                                      effects->PlayEffect(SAMPLE_EFFECT, at, -1);
                              }));
    Common::DelayCallback(1, Action<>(this, [this] { ChangeSwab(1); }));
    Transform* goal = Current(goals);
    // With no goal there is no move to complete, so the next stage is called directly.
    if (!goal) {
        ToKit();
        return;
    }
    Engine::Tween move = Engine::Tweens::Move(swab.Get(), goal->position(), SAMPLING);
    // Without a custom curve the move keeps the tween's default ease.
    if (curve && !curve->curves.empty()) move.SetEase(curve->curves.front());
    move.OnComplete(Action<>(this, [this] { ToKit(); }));
}

void VirusPopup::ToKit() {
    Transform* tool = swab.Get();
    SetSwabSortingOrder(OUT_ORDER);
    if (Engine::SkeletonAnimation* sk = Current(face)) sk->SetAnimation(0, "idle", true);
    Transform* holder = Current(bezierPoint);
    // Points 0 and 2 are rewritten for the way out: from where the swab is now to the kit. The
    // middle point stays as it was, so it shapes both flights.
    if (Transform* start = Point(holder, 0)) start->SetPosition(tool->position());
    if (Transform* end = Point(holder, 2)) end->SetPosition(KIT_MOUTH);
    // Undoes the turn given on the first press, over the same 1 s as the flight.
    Engine::Tweens::RotateZ(tool, 0, OUT_OF_NOSE);
    AlongCurve(OUT_OF_NOSE).OnComplete(Action<>(this, [this] { Cork(); }));
}

void VirusPopup::Cork() {
    Play(CORK_KEY);
    // Stops at the shorter list, so a part without a goal entry is never looked up.
    for (size_t i = 0; i < kit.size() && i < kitGoal.size(); ++i) {
        Transform* part = kit[i].Get();
        Transform* goal = kitGoal[i].Get();
        if (!part || !goal) continue;
        Engine::Tween close = Engine::Tweens::Move(part, goal->position(), KIT_CLOSING);
        // Tied to one part so that it runs once. Both moves take 0.5 s, so the kit is closed when
        // the swab is hidden and the whole kit starts to move.
        if (i == 1)
            close.OnComplete(Action<>(this, [this] {
                if (swab) swab->gameObject()->SetActive(false);
                // The two parts are moved on together through the parent of part 0.
                Transform* whole = kit[0] ? kit[0]->parent() : nullptr;
                if (!whole) return;
                Common::ObjectCommonAnimationWave(whole, 1, 0);
                Engine::Tweens::MoveX(whole, KIT_AT_X, KIT_CLOSING);
                Engine::Tweens::MoveY(whole, KIT_AT_Y, KIT_CLOSING);
                Engine::Tweens::RotateZ(whole, KIT_TURN, KIT_CLOSING);
            }));
    }
    // Stands outside the loop, so the step ends even if a kit part is missing. Closing and turning
    // take 0.5 s each, which leaves 1.5 s to look at the kit.
    Common::DelayCallback(DONE_AFTER_CORK, callback);
}

void VirusPopup::RegisterType(Engine::TypeRegistry& registry) {
    auto type = registry.Register<VirusPopup>("VirusPopup");
    // `callback` comes from Init and `_curveAt` is working state, so neither is registered.
    type.Base<BaseLifeCycle>()
        .Field("hand", &VirusPopup::hand)
        .Field("popup", &VirusPopup::popup)
        .Field("hitPoints", &VirusPopup::hitPoints)
        .Field("pati", &VirusPopup::pati)
        .Field("masks", &VirusPopup::masks)
        .Field("noses", &VirusPopup::noses)
        .Field("face", &VirusPopup::face)
        .Field("goals", &VirusPopup::goals)
        .Field("blackImage", &VirusPopup::blackImage)
        .Field("swab", &VirusPopup::swab)
        .Field("swabParent", &VirusPopup::swabParent)
        .Field("swabPoint", &VirusPopup::swabPoint)
        .Field("kit", &VirusPopup::kit)
        .Field("kitGoal", &VirusPopup::kitGoal)
        .Field("bezierPoint", &VirusPopup::bezierPoint)
        .Field("curve", &VirusPopup::curve);
    UserInputInterface::BindHandlers(type);
}
