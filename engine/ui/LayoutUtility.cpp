/*
 * Answers what an object asks for along one axis (0 is width, otherwise height) by going through
 * its components and weighing the active layout elements against each other. Property settles a
 * single size and serves the three getters; GetSizes settles all three in one pass over the
 * components. Nothing is cached here, so each call reads the elements' present values.
 */
#include "engine/ui/LayoutUtility.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UICast.h"

namespace Engine {

namespace {

// Returns the winning value of one size, or fallback when rect is null or no element has a say.
// Priority is compared only among values of 0 or more: an element of priority 1 answering -1 is
// passed over, and one of priority 0 answering 30 wins.
template <class Get>
float Property(const RectTransform* rect, float fallback, Get get) {
    if (!rect) return fallback;
    const GameObject* go = rect->gameObject();
    float best = fallback;
    int bestPriority = -1000000;
    bool found = false;
    for (int i = 0; i < go->componentCount(); ++i) {
        Component* c = go->GetComponentAt(i);
        auto* element = UICast<ILayoutElement>(c);
        if (!element) continue;
        // A disabled or inactive element must not hold on to space.
        if (c->IsBehaviour() && !static_cast<Behaviour*>(c)->isActiveAndEnabled()) continue;
        const float value = get(*element);
        if (value < 0) continue;
        const int priority = element->layoutPriority();
        if (!found || priority > bestPriority) {
            best = value;
            bestPriority = priority;
            found = true;
        } else if (priority == bestPriority && value > best) {
            best = value;
        }
    }
    return best;
}

}  // namespace

float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) {
    return axis == 0 ? Property(rect, 0.0f, [](const ILayoutElement& e) { return e.minWidth(); })
                     : Property(rect, 0.0f, [](const ILayoutElement& e) { return e.minHeight(); });
}

float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
    const float min = GetMinSize(rect, axis);
    const float preferred = axis == 0
                                ? Property(rect, 0.0f, [](const ILayoutElement& e) { return e.preferredWidth(); })
                                : Property(rect, 0.0f, [](const ILayoutElement& e) { return e.preferredHeight(); });
    // A minimum of 50 with a preferred size of 30 gives 50.
    return preferred > min ? preferred : min;
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis) {
    return axis == 0 ? Property(rect, 0.0f, [](const ILayoutElement& e) { return e.flexibleWidth(); })
                     : Property(rect, 0.0f, [](const ILayoutElement& e) { return e.flexibleHeight(); });
}

void LayoutUtility::GetSizes(const RectTransform* rect, int axis, float& min, float& preferred, float& flexible) {
    // Written before the null check, so the caller gets zeros for a null rect.
    min = 0;
    preferred = 0;
    flexible = 0;
    if (!rect) return;
    // One look at the object's elements for the three sizes, with the same rule as above: the
    // highest priority with a say, the larger value at equal priority.
    struct Best {
        float value = 0;
        int priority = 0;
        bool found = false;
        // Kept apart for each size, since different elements may win: priority 1 may set only a
        // minimum and leave preferred and flexible to priority 0.
        void Offer(float v, int p) {
            if (v < 0) return;
            if (!found || p > priority) {
                value = v;
                priority = p;
                found = true;
            } else if (p == priority && v > value) {
                value = v;
            }
        }
    } bestMin, bestPreferred, bestFlexible;
    const GameObject* go = rect->gameObject();
    for (int i = 0; i < go->componentCount(); ++i) {
        Component* c = go->GetComponentAt(i);
        if (!c->IsBehaviour()) continue;
        auto* e = UICast<ILayoutElement>(c);
        if (!e || !static_cast<Behaviour*>(c)->isActiveAndEnabled()) continue;
        const int p = e->layoutPriority();
        if (axis == 0) {
            bestMin.Offer(e->minWidth(), p);
            bestPreferred.Offer(e->preferredWidth(), p);
            bestFlexible.Offer(e->flexibleWidth(), p);
        } else {
            bestMin.Offer(e->minHeight(), p);
            bestPreferred.Offer(e->preferredHeight(), p);
            bestFlexible.Offer(e->flexibleHeight(), p);
        }
    }
    min = bestMin.value;
    preferred = bestPreferred.value > min ? bestPreferred.value : min;
    flexible = bestFlexible.value;
}

// One active ignorer that says yes is enough, whatever the others answer; priority plays no part.
// Unlike the size queries, this needs a non-null rect.
bool LayoutUtility::IgnoresLayout(const RectTransform* rect) {
    const GameObject* go = rect->gameObject();
    for (int i = 0; i < go->componentCount(); ++i) {
        Component* c = go->GetComponentAt(i);
        auto* ignorer = UICast<ILayoutIgnorer>(c);
        if (!ignorer) continue;
        if (c->IsBehaviour() && !static_cast<Behaviour*>(c)->isActiveAndEnabled()) continue;
        if (ignorer->ignoreLayout()) return true;
    }
    return false;
}

}  // namespace Engine
