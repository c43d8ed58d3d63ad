#pragma once

#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Engine {

class Prefab;
class Transform;

// Deep copies of a prefab or of a live object with its children: the described fields of every
// component are copied and every reference into the template is remapped to the copy. The copy
// keeps the template's name. Its placement is set before the creation and enable steps, which run
// inside the call when the copy ends up active in the hierarchy.
//
// Under a parent, `worldPositionStays` keeps the template's world pose; otherwise its local values
// are kept under the new parent.
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr, bool worldPositionStays = false);
GameObject* Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr, bool worldPositionStays = false);
GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
// A null prefab logs an error and gives null.
GameObject* Instantiate(const std::shared_ptr<Prefab>& prefab, Transform* parent = nullptr,
                        bool worldPositionStays = false);
GameObject* Instantiate(const std::shared_ptr<Prefab>& prefab, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

// How a copy of a live object takes over its template's transform beyond position, rotation and
// scale: the UI module puts its rectangles here (anchors, pivot, size). Called for every copied
// object before its components are added; it may replace the copy's transform.
using TransformCopier = std::function<void(const Transform& from, GameObject& to)>;
void SetTransformCopier(TransformCopier copier);

// Copies the component's object and returns the copy's matching component.
Component* InstantiateComponent(const Component* original, Transform* parent, bool worldPositionStays);
template <class T>
T* Instantiate(const T* original, Transform* parent = nullptr, bool worldPositionStays = false) {
    static_assert(std::is_base_of_v<Component, T>);
    return static_cast<T*>(InstantiateComponent(original, parent, worldPositionStays));
}

}  // namespace Engine
