/*
 * Slides a basket between two places and takes objects thrown into it, leaving the motion to
 * PropMotion and the squash to Common. MoveBasket hands its collider to the slide, and
 * CollisionCheck reads that same collider, so whether a drop counts follows the slide.
 */
#include "stage/tools/Basket.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/tween/TransformTweens.h"
#include "stage/common/Common.h"
#include "stage/tools/PropMotion.h"

using Engine::Action;
using Engine::Transform;

void Basket::Init() {
    Common::SetScale(basket.Get(), 1);
    if (basket && basketPos.size() > 1 && basketPos[1]) basket->SetPosition(basketPos[1]->position());
}

void Basket::MoveBasket(bool value, Action<> callback) {
    Common::PlaySound(value ? IN_KEY : OUT_KEY);
    PropMotion::Slide(*this, basket.Get(), basketPos, value, collider.Get(), SLIDE, std::move(callback));
}

void Basket::ThrowObject(Transform* tr, int sorting, float scale, Action<> callback) {
    if (!tr || basketBezier.size() < 3) return;
    // The factor applies to the object's present scale: a scale of 2 with a factor of 0.5 ends at
    // 1. It takes as long as the flight, so both end together.
    Engine::Tweens::Scale(tr, tr->localScale() * scale, animationTime);
    Engine::Ref<Transform> thrown(tr);
    PropMotion::Throw(*this, a, tr, basketBezier, animationTime, sorting, true,
                      Action<>(this, [this, thrown, callback] {
                          // The object is hidden before the caller's callback runs, so the caller
                          // finds it already gone from view.
                          if (thrown) thrown->gameObject()->SetActive(false);
                          Common::ObjectCommonAnimationWave(basket.Get(), 1, 0);
                          callback.Invoke();
                      }));
}

bool Basket::CollisionCheck(const Transform* tr) const {
    // Tests the object's position alone, so one that merely overlaps the basket with its edge does
    // not count.
    return tr && collider && collider->bounds().Contains(tr->position());
}

void Basket::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<Basket>("Basket")
        .Base<ObjectCommonFunc>()
        .Field("basket", &Basket::basket)
        .Field("basketBezier", &Basket::basketBezier)
        .Field("basketPos", &Basket::basketPos)
        .Field("collider", &Basket::collider)
        .Field("animationTime", &Basket::animationTime);
}
