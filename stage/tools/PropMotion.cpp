/*
 * Starts tweens that move a prop or an object it throws, and returns at once; the rest happens in
 * callbacks tied to the owner. Slide runs one move and then acts on the collider. Throw runs two
 * timers side by side: a tween of a, whose updates place the object, and a delayed call that
 * changes its sorting order.
 */
#include "stage/tools/PropMotion.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "stage/common/Common.h"

namespace PropMotion {

using Engine::Action;
using Engine::Ref;
using Engine::Transform;

void Slide(Engine::Behaviour& owner, Transform* mover, const std::vector<Ref<Transform>>& marks, bool in,
           Engine::Collider2D* collider, float time, Action<> callback) {
    const size_t mark = in ? 0 : 1;
    // With no mover or no mark for this direction nothing starts and callback is not run.
    if (!mover || mark >= marks.size() || !marks[mark]) return;
    Ref<Engine::Collider2D> box(collider);
    Engine::Tweens::Move(mover, marks[mark]->position(), time)
        .SetEase(Engine::EEase::InOutBack)
        .OnComplete(Action<>(&owner, [box, in, callback] {
            if (box) box->SetEnabled(in);
            callback.Invoke();
        }));
}

// curve must hold three entries and tr must be set. The tween keeps a by reference, so a has to
// outlive it.
void Throw(Engine::Behaviour& owner, float& a, Transform* tr, const std::vector<Ref<Transform>>& curve, float time,
           int sorting, bool skeletonToo, Action<> then) {
    a = 0;
    // The path starts where the object is now, so the first update does not make it jump.
    if (curve[0]) curve[0]->SetPosition(tr->position());
    Ref<Transform> thrown(tr);
    std::vector<Ref<Transform>> points = curve;
    Engine::Tweens::To(
        &owner, [&a] { return a; }, [&a](float v) { a = v; }, 1.0f, time)
        .OnUpdate(Action<>(&owner,
                           [&a, thrown, points] {
                               if (!thrown || !points[0] || !points[1] || !points[2]) return;
                               thrown->SetPosition(Common::GetCurve(points[0]->position(), points[1]->position(),
                                                                    points[2]->position(), a));
                           }))
        .OnComplete(std::move(then));
    // A throw of 0.8 s changes the order at 0.4 s, independently of the value a has reached.
    Engine::Tweens::DelayedCall(time / 2, Action<>(&owner, [thrown, sorting, skeletonToo] {
                                    if (!thrown) return;
                                    Engine::GameObject* go = thrown->gameObject();
                                    if (auto* sprite = go->GetComponent<Engine::SpriteRenderer>())
                                        sprite->sortingOrder = sorting;
                                    if (!skeletonToo) return;
                                    if (auto* sk = go->GetComponent<Engine::SkeletonAnimation>()) {
                                        sk->sortingOrder = sorting;
                                        if (auto* mesh = go->GetComponent<Engine::MeshRenderer>())
                                            mesh->sortingOrder = sorting;
                                    }
                                }));
}

}  // namespace PropMotion
