#pragma once

#include "engine/core/Transform.h"

namespace Engine {

namespace detail {
template <class T, class F>
bool WalkChildren(const GameObject* go, bool includeInactive, F&& visit) {
    if (!includeInactive && !go->activeInHierarchy()) return false;
    for (int i = 0; i < go->componentCount(); ++i)
        if (auto* p = dynamic_cast<T*>(go->GetComponentAt(i)))
            if (visit(p)) return true;
    for (Transform* child : go->transform()->children())
        if (WalkChildren<T>(child->gameObject(), includeInactive, visit)) return true;
    return false;
}
}  // namespace detail

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    detail::WalkChildren<T>(this, includeInactive, [&](T* p) {
        found = p;
        return true;
    });
    return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    detail::WalkChildren<T>(this, includeInactive, [&](T* p) {
        out.push_back(p);
        return false;
    });
    return out;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const Transform* t = _transform; t; t = t->parent()) {
        const GameObject* go = t->gameObject();
        if (!includeInactive && !go->activeInHierarchy()) continue;
        if (auto* p = go->GetComponent<T>()) return p;
    }
    return nullptr;
}

template <class T>
T* FindFirstObjectOfType(bool includeInactive) {
    for (GameObject* root : LoadedRootObjects())
        if (T* found = root->GetComponentInChildren<T>(includeInactive)) return found;
    return nullptr;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    for (GameObject* root : LoadedRootObjects())
        for (T* c : root->GetComponentsInChildren<T>(includeInactive)) out.push_back(c);
    return out;
}

template <class T>
T* Component::GetComponent() const {
    return _gameObject ? _gameObject->GetComponent<T>() : nullptr;
}

}  // namespace Engine
