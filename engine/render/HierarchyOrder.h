#pragma once

namespace Engine {

class Transform;

// Hierarchy order as the scene lists it: the active scene's roots in order, each followed by its
// children depth first, then the objects that survive scene loads. A later object is drawn in
// front of an earlier one and wins picking ties.
class HierarchyOrder {
public:
    // Negative when `a` comes first, positive when `b` does, 0 for the same transform.
    static int Compare(const Transform* a, const Transform* b);
};

}  // namespace Engine
