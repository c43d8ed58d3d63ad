/*
 * Copies the width, the height or both from a target rectangle to its own on each update. Awake
 * finds the own rectangle once, and Update needs both rectangles, doing nothing while either is
 * absent.
 */
#include "shell/more_app/FollowRectTransformSize.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

namespace MoreApp {

// The cast gives null when the transform is no RectTransform, and Update then returns early.
void FollowRectTransformSize::Awake() { _myRectTransform = dynamic_cast<Engine::RectTransform*>(transform()); }

void FollowRectTransformSize::Update() {
    Engine::RectTransform* mine = _myRectTransform.Get();
    Engine::RectTransform* followed = target.Get();
    if (!mine || !followed) return;
    const Engine::Rect own = mine->rect();
    const Engine::Rect other = followed->rect();
    // An axis that isn't followed gets its own size as the goal, so the comparison below leaves it
    // untouched.
    const float width = followWidth ? other.width : own.width;
    const float height = followHeight ? other.height : own.height;
    if (width != own.width) mine->SetSizeWithCurrentAnchors(Engine::EAxis::Horizontal, width);
    if (height != own.height) mine->SetSizeWithCurrentAnchors(Engine::EAxis::Vertical, height);
}

void FollowRectTransformSize::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<FollowRectTransformSize>("FollowRectTransformSize")
        .Base<Engine::Behaviour>()
        .Field("target", &FollowRectTransformSize::target)
        .Field("followWidth", &FollowRectTransformSize::followWidth)
        .Field("followHeight", &FollowRectTransformSize::followHeight);
}

}  // namespace MoreApp
