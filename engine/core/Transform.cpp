/*
 * Keeps the transform tree and derives world poses from local ones on demand. Setters mark a
 * subtree dirty, and the next read rebuilds the matrix through the parents and caches it. Each
 * child stores its own place in its parent's list, so every edit of a list must renumber from the
 * first changed slot.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace Engine {

Transform::~Transform() = default;

const Matrix4x4& Transform::localToWorldMatrix() const {
    if (_worldDirty) {
        const Matrix4x4 local = Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
        _world = _parent ? _parent->localToWorldMatrix() * local : local;
        _worldDirty = false;
    }
    return _world;
}

Vector3 Transform::position() const {
    if (!_parent) return _localPosition;
    return localToWorldMatrix().GetPosition();
}

// World values are turned into the parent's space and stored as local ones, the only pose that is
// kept.
void Transform::SetPosition(const Vector3& p) { SetLocalPosition(_parent ? _parent->InverseTransformPoint(p) : p); }

Quaternion Transform::rotation() const { return _parent ? _parent->rotation() * _localRotation : _localRotation; }

void Transform::SetRotation(const Quaternion& q) {
    SetLocalRotation(_parent ? Quaternion::Inverse(_parent->rotation()) * q : q);
}

Vector3 Transform::lossyScale() const {
    if (!_parent) return _localScale;
    const Vector3 p = _parent->lossyScale();
    return Vector3(p.x * _localScale.x, p.y * _localScale.y, p.z * _localScale.z);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    World::SetParent(this, parent, worldPositionStays);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->_parent) t = t->_parent;
    return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == ancestor) return true;
    return false;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return _children[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    // Without a parent or scene there is no list, and the stored index may be left over from an
    // earlier one.
    if (!_parent && !gameObject()->scene()) return 0;
    return _siblingIndex;
}

void Transform::SetSiblingIndex(int index) {
    if (!_parent) return;  // root order is the scene's; nothing in the game reorders roots
    std::vector<Transform*>& list = _parent->_children;
    const int from = _siblingIndex;
    list.erase(list.begin() + from);
    // Clamped after the erase, so a too large index means last. Moving a to 2 in [a, b, c, d]
    // gives [b, c, a, d], renumbered from 0, the lower of the two places.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
    RenumberChildren(list, static_cast<size_t>(std::min(from, index)));
    ++_parent->_childrenVersion;
}

void Transform::SetAsLastSibling() { SetSiblingIndex(_parent ? _parent->childCount() : 0); }

Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        const size_t s = path.find('/');
        std::string_view part = path.substr(0, s);
        path = s == std::string_view::npos ? std::string_view{} : path.substr(s + 1);
        // Empty parts are skipped, so "a//b" reads as "a/b"; a path with no names at all returns
        // null.
        if (part.empty()) continue;
        const Transform* next = nullptr;
        for (Transform* c : t->_children) {
            if (c->name() == part) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        t = next;
    }
    return t == this ? nullptr : const_cast<Transform*>(t);
}

void Transform::DetachChildren() {
    // Walks a copy, since children leave _children as they are detached.
    std::vector<Transform*> kids = _children;
    for (Transform* c : kids) c->SetParent(nullptr, true);
}

uint32_t Transform::worldVersion() const {
    // Clears the dirty flag first. While it is set, MarkWorldDirty returns early, so later changes
    // would not move the version on.
    localToWorldMatrix();
    return _version;
}

void Transform::MarkSubtreeDirty() {
    // A node is clean only while all its ancestors are, so below a dirty node all is dirty.
    _worldDirty = true;
    ++_version;
    for (Transform* c : _children) c->MarkWorldDirty();
}

void Transform::RemoveChild(Transform* child) {
    const auto at = static_cast<size_t>(child->_siblingIndex);
    // A child that isn't at its stored place in this list is left alone.
    if (at >= _children.size() || _children[at] != child) return;
    _children.erase(_children.begin() + static_cast<std::ptrdiff_t>(at));
    RenumberChildren(_children, at);
    ++_childrenVersion;
}

// Leaves any former parent's list as it is, so the child must already be out of it. A negative or
// too large index appends.
void Transform::LinkParent(Transform* parent, int index) {
    _parent = parent;
    auto& list = parent->_children;
    if (index < 0 || index >= static_cast<int>(list.size())) index = static_cast<int>(list.size());
    list.insert(list.begin() + index, this);
    RenumberChildren(list, static_cast<size_t>(index));
    ++parent->_childrenVersion;
    MarkWorldDirty();
}

}  // namespace Engine
