/*
 * Keeps one list of colliders and answers which of them lie under a point. Register and Unregister
 * maintain the list; both queries scan it in full, ask each live collider for its own shape test
 * and rank the hits with the same InFront rule.
 */
#include "engine/physics2d/Physics2D.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/HierarchyOrder.h"

namespace Engine {

namespace {

std::vector<Collider2D*>& All() {
    // Never destroyed: colliders freed at exit still take themselves off the list.
    static auto* all = new std::vector<Collider2D*>();
    return *all;
}

// Nearer the camera first; at one depth, later in the hierarchy first.
bool InFront(const Collider2D* a, const Collider2D* b) {
    const float za = a->transform()->position().z, zb = b->transform()->position().z;
    if (za != zb) return za < zb;
    return HierarchyOrder::Compare(a->transform(), b->transform()) > 0;
}

}  // namespace

const std::vector<Collider2D*>& Physics2D::colliders() { return All(); }

void Physics2D::Register(Collider2D* collider) { All().push_back(collider); }

void Physics2D::Unregister(Collider2D* collider) { std::erase(All(), collider); }

Collider2D* Physics2D::OverlapPoint(const Vector2& point) {
    Collider2D* best = nullptr;
    for (Collider2D* c : All()) {
        // The first two checks guard the rest: the shape test and InFront work on a live object
        // with a transform.
        if (c->IsDestroyed() || !c->gameObject() || !c->OverlapPoint(point)) continue;
        // When InFront prefers neither, the one registered earlier stays.
        if (!best || InFront(c, best)) best = c;
    }
    return best;
}

int Physics2D::OverlapPointAll(const Vector2& point, std::vector<Collider2D*>& results) {
    results.clear();
    for (Collider2D* c : All())
        if (!c->IsDestroyed() && c->gameObject() && c->OverlapPoint(point)) results.push_back(c);
    std::sort(results.begin(), results.end(), InFront);
    return static_cast<int>(results.size());
}

}  // namespace Engine
