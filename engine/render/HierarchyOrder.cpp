/*
 * Orders two transforms by where they stand in the hierarchy. Each is turned into a scene rank and
 * a path of sibling indices from the root down; ranks are compared first, then the paths entry by
 * entry.
 */
#include "engine/render/HierarchyOrder.h"

#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"

namespace Engine {

namespace {

constexpr int MAX_DEPTH = 64;

int SceneRank(const GameObject* root) {
    const Scene* s = root->scene();
    if (s == SceneManager::GetActiveScene()) return 0;
    if (s == SceneManager::GetPersistentScene()) return 1;
    return 2;
}

// Sibling indices from the root down; the root's entry is its place among the scene's roots.
int PathOf(const Transform* t, std::array<int, MAX_DEPTH>& path, int& rank) {
    std::array<const Transform*, MAX_DEPTH> chain{};
    int n = 0;
    // Collected from the object upwards and reversed below. The transform must not be null, as the
    // last chain entry is read as the root.
    for (const Transform* p = t; p && n < MAX_DEPTH; p = p->parent()) chain[static_cast<size_t>(n++)] = p;
    rank = SceneRank(chain[static_cast<size_t>(n - 1)]->gameObject());
    for (int i = 0; i < n; ++i) path[static_cast<size_t>(i)] = chain[static_cast<size_t>(n - 1 - i)]->GetSiblingIndex();
    return n;
}

}  // namespace

int HierarchyOrder::Compare(const Transform* a, const Transform* b) {
    if (a == b) return 0;
    std::array<int, MAX_DEPTH> pa{}, pb{};
    int ra = 0, rb = 0;
    const int na = PathOf(a, pa, ra);
    const int nb = PathOf(b, pb, rb);
    if (ra != rb) return ra < rb ? -1 : 1;
    // The first difference decides: path 0, 2 comes after 0, 1, 5 because 2 is greater than 1,
    // whatever the lengths.
    for (int i = 0; i < na && i < nb; ++i)
        if (pa[static_cast<size_t>(i)] != pb[static_cast<size_t>(i)])
            return pa[static_cast<size_t>(i)] < pb[static_cast<size_t>(i)] ? -1 : 1;
    // An ancestor comes before its descendants.
    return na < nb ? -1 : (na > nb ? 1 : 0);
}

}  // namespace Engine
