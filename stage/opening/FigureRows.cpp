/*
 * Picks a list entry or a child by index and gives null, or an empty name, when the index or the
 * parent is missing. SkeletonAt and NameAt go through Child and so share its range check.
 */
#include "stage/opening/FigureRows.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace FigureRows {

Engine::Transform* At(const std::vector<Engine::Ref<Engine::Transform>>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)].Get() : nullptr;
}

Engine::Transform* Child(const Engine::Transform* parent, int index) {
    if (!parent || index < 0 || index >= parent->childCount()) return nullptr;
    return parent->GetChild(index);
}

void ShowOnly(const Engine::Transform* parent, int index) {
    if (!parent) return;
    // An index that matches no child, such as -1, hides the whole row.
    for (int i = 0; i < parent->childCount(); ++i) parent->GetChild(i)->gameObject()->SetActive(i == index);
}

Engine::SkeletonAnimation* SkeletonAt(const Engine::Transform* parent, int index) {
    Engine::Transform* child = Child(parent, index);
    return child ? child->gameObject()->GetComponent<Engine::SkeletonAnimation>() : nullptr;
}

std::string NameAt(const Engine::Transform* parent, int index) {
    Engine::Transform* child = Child(parent, index);
    return child ? child->name() : std::string();
}

}  // namespace FigureRows
