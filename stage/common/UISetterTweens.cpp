// UISetter's tween presets and null-safe setters.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "stage/common/UISetter.h"

using Engine::Action;
using Engine::EEase;
using Engine::ELoopType;
using Engine::Sequence;
using Engine::Transform;
using Engine::Tween;
using Engine::Vector3;
using Engine::Tweens::Scale;

namespace {

constexpr float GUIDE_SCALE = 1.1f;
// Seconds for one way of a pulse, so GuidePulse takes 0.4 s up and back.
constexpr double GUIDE_LEG = 0.2;
constexpr double GUIDE_WAIT = 3;
// Half a leg: each pulse of a wave starts while the one before it is still growing.
constexpr double WAVE_STAGGER = 0.1;

// Two yoyo loops go up to 1.1 and back to the starting scale. The count stays finite because the
// sequences that hold this pulse do the endless looping themselves. 1.1 is an absolute scale, not
// a factor of the current one.
Tween GuidePulse(Transform* trans) {
    return Scale(trans, GUIDE_SCALE, GUIDE_LEG).SetEase(EEase::Linear).SetLoops(2, ELoopType::Yoyo);
}

// A pendulum from -`angle` to +`angle` for ever.
Tween Swing(Transform* trans, float angle, double leg) {
    // The transform jumps to -angle at once, so the first leg is already a full swing. The loop
    // has no end: whoever starts it must kill it.
    Vector3 euler = trans->eulerAngles();
    euler.z = -angle;
    trans->SetEulerAngles(euler);
    return Engine::Tweens::RotateZ(trans, angle, leg).SetEase(EEase::Linear).SetLoops(-1, ELoopType::Yoyo);
}

// Scales x and y by their own factors and sets z to 0, so every preset built on this leaves the
// object with a z scale of 0.
Vector3 Flat(const Vector3& scale, float x, float y) { return Vector3(scale.x * x, scale.y * y, 0); }

// The first two steps of the star: a pop from 1.3 x, settling on its flat scale.
Sequence StarPop(Transform* obj) {
    // Read once before any tween is made, so both steps share one base. For a scale of (2, 2, 1)
    // the pop starts at (2.6, 2.6, 0) and the second step ends at (2, 2, 0).
    const Vector3 current = obj->localScale();
    Sequence seq = Engine::Tweens::NewSequence();
    seq.Append(Scale(obj, Flat(current, 1.3f, 1.3f), 0.1).From());
    seq.Append(Scale(obj, Flat(current, 1, 1), 0.02));
    return seq;
}

}  // namespace

// Squashes and stretches x against y around the base, less each time, in 0.28 s overall. From a
// base of (2, 3, 0) the first step aims at (2.2, 2.7, 0) and the last returns to the base. With
// baseScaleOne the object ends at (1, 1, 0) whatever its size was. A null object gives an empty
// sequence.
Sequence UISetter::Tween_Jelly(Transform* obj, bool baseScaleOne) {
    Sequence seq = Engine::Tweens::NewSequence();
    if (!obj) return seq;
    const Vector3 base = baseScaleOne ? Vector3(1, 1, 0) : Flat(obj->localScale(), 1, 1);
    const struct {
        float x, y;
        double seconds;
    } steps[] = {{1.1f, 0.9f, 0.1}, {1, 1, 0.08}, {1.04f, 0.96f, 0.06}, {1, 1, 0.04}};
    // OutBack runs a little past each target before settling, which adds to the wobble.
    for (const auto& step : steps)
        seq.Append(Scale(obj, Flat(base, step.x, step.y), step.seconds).SetEase(EEase::OutBack));
    return seq;
}

Sequence UISetter::Tween_CreateStar(Transform* obj) {
    if (!obj) return Engine::Tweens::NewSequence();
    // Taken before StarPop is called, so the pulse is built on the object's own size and not on
    // the popped one.
    const Vector3 base = Flat(obj->localScale(), 1, 1);
    Sequence seq = StarPop(obj);
    // A finite count: 99999 legs of 0.2 s last about five and a half hours.
    seq.Append(Scale(obj, base * 1.1f, 0.2).SetLoops(99999, ELoopType::Yoyo));
    return seq;
}

// The same pop without the pulse, then a 0.2 s hold; it ends after 0.32 s and can be chained.
Sequence UISetter::Tween_CreateStar_1(Transform* obj) {
    if (!obj) return Engine::Tweens::NewSequence();
    Sequence seq = StarPop(obj);
    seq.AppendInterval(0.2);
    return seq;
}

Tween UISetter::Tween_Timer_Warning(Transform* trans) {
    if (!trans) return {};
    // Clears whatever else drives this transform, scaling included. It has to come before Swing,
    // or it would kill the new tween too.
    Engine::Tweens::KillTarget(trans);
    return Swing(trans, 20, 0.2);
}

// A smaller, slower swing than the warning, and it leaves the transform's other tweens running.
Tween UISetter::Tween_Timer_Normal(Transform* trans) { return trans ? Swing(trans, 5, 0.25) : Tween(); }

Tween UISetter::Tween_TouchGuide_Scale(Transform* trans) {
    return trans ? Scale(trans, GUIDE_SCALE, GUIDE_LEG).SetLoops(-1, ELoopType::Yoyo) : Tween();
}

// One round is 3 s of waiting, the callback, then a 0.4 s pulse. The callback sits inside the
// looped sequence, so it runs on every round. With a null transform the sequence is empty and the
// callback is dropped.
Sequence UISetter::Tween_TouchGuide_Wait_Scale(Transform* trans, Action<> startCallback) {
    Sequence seq = Engine::Tweens::NewSequence();
    if (!trans) return seq;
    seq.AppendInterval(GUIDE_WAIT);
    seq.AppendCallback(std::move(startCallback));
    seq.Append(GuidePulse(trans));
    return seq.SetLoops(-1);
}

Sequence UISetter::Tween_TouchGuide_Wait_Rotate(Transform* trans) {
    Sequence seq = Engine::Tweens::NewSequence();
    if (!trans) return seq;
    // Six turns of 0.1 s; the second 0 only holds the rest pose. This one moves first and waits
    // afterwards, unlike the scaling guides.
    for (float angle : {15.0f, -15.0f, 15.0f, -15.0f, 0.0f, 0.0f})
        seq.Append(Engine::Tweens::RotateZ(trans, angle, 0.1));
    seq.AppendInterval(GUIDE_WAIT);
    return seq.SetLoops(-1);
}

Sequence UISetter::Tween_TouchGuide_Wait_Scale_Wave(std::span<const Engine::Ref<Transform>> trans) {
    Sequence seq = Engine::Tweens::NewSequence();
    // A null entry is skipped but its slot stays empty, so the entries after it keep their timing.
    for (size_t i = 0; i < trans.size(); ++i)
        if (Transform* entry = trans[i].Get()) seq.Insert(static_cast<double>(i) * WAVE_STAGGER, GuidePulse(entry));
    // Added last because it pushes everything already inserted back by 3 s. Three entries then
    // pulse at 3.0, 3.1 and 3.2 s, and a round takes 3.6 s.
    seq.PrependInterval(GUIDE_WAIT);
    return seq.SetLoops(-1);
}

Sequence UISetter::Tween_TouchGuide_Wait_Scale_Wave(Transform* trans, Action<> startCallback) {
    Sequence seq = Engine::Tweens::NewSequence();
    // Inserted at 0, so after the prepended wait it fires together with the first pulse. A null
    // transform still gives a looping sequence that holds just the wait and this callback.
    seq.InsertCallback(0, std::move(startCallback));
    if (trans)
        for (int i = 0; i < trans->childCount(); ++i) seq.Insert(i * WAVE_STAGGER, GuidePulse(trans->GetChild(i)));
    seq.PrependInterval(GUIDE_WAIT);
    return seq.SetLoops(-1);
}

Sequence UISetter::Tween_RectTransformShake(Engine::RectTransform* trans) {
    Sequence seq = Engine::Tweens::NewSequence();
    if (!trans) return seq;
    // The resting x is fixed here and every step is measured from it. From 30 the targets are 20,
    // 40, 20 and 30, over 0.3 s in all.
    const float x0 = trans->anchoredPosition().x;
    const struct {
        float x;
        double seconds;
    } steps[] = {{x0 - 10, 0.05}, {x0 + 10, 0.1}, {x0 - 10, 0.1}, {x0, 0.05}};
    for (const auto& step : steps) {
        // Only x is tweened; y is read again at each write, so a change made to y during the shake
        // is kept.
        seq.Append(Engine::Tweens::To(
            trans, [trans] { return trans->anchoredPosition().x; },
            [trans](float x) { trans->SetAnchoredPosition(Engine::Vector2(x, trans->anchoredPosition().y)); }, step.x,
            step.seconds));
    }
    return seq.SetEase(EEase::Linear);
}

// The steps are absolute: the object ends at scale 1 after 0.4 s, even if it began at another
// size.
Sequence UISetter::Tween_Scale(Transform* trans) {
    Sequence seq = Engine::Tweens::NewSequence();
    if (!trans) return seq;
    for (const auto& [scale, seconds] : {std::pair{0.8f, 0.1}, std::pair{1.2f, 0.2}, std::pair{1.0f, 0.1}})
        seq.Append(Scale(trans, scale, seconds).SetEase(EEase::Linear));
    return seq;
}

void UISetter::StarGetEffect(Transform* trans, const Vector3& endPosition, float duration, bool localPosition,
                             bool absScale, Action<> endCallback) {
    if (!trans) return;
    // One axis gets OutSine, which covers most of its way early, and the other stays linear; that
    // difference bends the path. From (0, 0) to (3, 4) with bendX, half the time brings the object
    // to about (2.12, 2).
    const bool bendX = Engine::Random::Range(0, 2) == 1;
    // With absScale every object shrinks to the same size; otherwise it ends at 0.8 of its own, so
    // 2 becomes 1.6.
    const Vector3 scale = absScale ? Vector3(0.08f, 0.08f, 0.08f) : trans->localScale() * 0.8f;
    Tween x = localPosition ? Engine::Tweens::LocalMoveX(trans, endPosition.x, duration)
                            : Engine::Tweens::MoveX(trans, endPosition.x, duration);
    Tween y = localPosition ? Engine::Tweens::LocalMoveY(trans, endPosition.y, duration)
                            : Engine::Tweens::MoveY(trans, endPosition.y, duration);
    x.SetEase(bendX ? EEase::OutSine : EEase::Linear);
    y.SetEase(bendX ? EEase::Linear : EEase::OutSine);
    // All three tweens start together and last `duration`, so the callback comes once, on landing.
    // It doesn't run for a null transform.
    Engine::Tweens::NewSequence()
        .Insert(0, Scale(trans, scale, duration).SetEase(EEase::Linear))
        .Insert(0, x)
        .Insert(0, y)
        .OnComplete(std::move(endCallback));
}

// Switches the whole game object and not just this component, so everything else on the object
// goes with it.
void UISetter::SetActive(Engine::Behaviour* mb, bool active) {
    if (mb) mb->gameObject()->SetActive(active);
}

void UISetter::SetActive(Engine::Renderer* ren, bool active) {
    if (ren) ren->gameObject()->SetActive(active);
}

void UISetter::SetActive(Engine::GameObject* obj, bool active) {
    if (obj) obj->SetActive(active);
}

void UISetter::SetSprite(Engine::GameObject* obj, const Engine::SpriteAtlas* atlas, const std::string& name) {
    if (!obj) return;
    // The renderer wins when both are present. With neither, the image overload receives null and
    // does nothing.
    if (auto* renderer = obj->GetComponent<Engine::SpriteRenderer>())
        SetSprite(renderer, atlas, name);
    else
        SetSprite(obj->GetComponent<Engine::Image>(), atlas, name);
}

// Without an atlas the current sprite stays as it is.
void UISetter::SetSprite(Engine::Image* img, const Engine::SpriteAtlas* atlas, const std::string& name) {
    if (img && atlas) img->sprite = atlas->GetSprite(name);
}

void UISetter::SetSprite(Engine::SpriteRenderer* ren, const Engine::SpriteAtlas* atlas, const std::string& name) {
    if (ren && atlas) ren->sprite = atlas->GetSprite(name);
}
