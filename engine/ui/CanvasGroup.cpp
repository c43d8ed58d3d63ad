/*
 * Works out what the canvas groups allow at an object by climbing from it to the top of its
 * hierarchy, multiplying alphas and combining each flag with AND.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/ui/UICast.h"

namespace Engine {

CanvasGroupState CanvasGroupsAt(const GameObject* go) {
    CanvasGroupState s;
    // A null object skips the loop and gets the defaults: fully opaque, interactable and blocking.
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        bool stop = false;
        ForEachOn<CanvasGroup>(t->gameObject(), [&](CanvasGroup* g) {
            if (!g->isActiveAndEnabled()) return true;
            s.alpha *= Mathf::Clamp01(g->alpha);
            s.interactable = s.interactable && g->interactable;
            s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
            // The ignoring group still counts, as do others on the same object. Only the ancestors
            // are cut off, after this object's groups are read.
            stop = stop || g->ignoreParentGroups;
            return true;
        });
        if (stop) break;
    }
    return s;
}

void CanvasGroup::RegisterType(TypeRegistry& registry) {
    registry.Register<CanvasGroup>("CanvasGroup")
        .Base<Behaviour>()
        .Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

}  // namespace Engine
