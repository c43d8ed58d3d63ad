#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Engine {

// Position, rotation and scale of an object and its place in the hierarchy. Sibling order is
// drawing order on canvases and the tie-break of renderer order.
class Transform : public Component {
public:
    Transform() = default;
    ~Transform() override;

    Vector3 localPosition() const { return _localPosition; }
    void SetLocalPosition(const Vector3& p) {
        _localPosition = p;
        MarkWorldDirty();
    }
    Quaternion localRotation() const { return _localRotation; }
    void SetLocalRotation(const Quaternion& q) {
        _localRotation = q;
        MarkWorldDirty();
    }
    Vector3 localEulerAngles() const { return _localRotation.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }
    Vector3 localScale() const { return _localScale; }
    void SetLocalScale(const Vector3& s) {
        _localScale = s;
        MarkWorldDirty();
    }

    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
    // Overall world scale (parents' scales multiplied in, rotation ignored).
    Vector3 lossyScale() const;

    const Matrix4x4& localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
    Vector3 TransformPoint(const Vector3& p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
    Vector3 InverseTransformPoint(const Vector3& p) const { return worldToLocalMatrix().MultiplyPoint3x4(p); }
    Vector3 TransformVector(const Vector3& v) const { return localToWorldMatrix().MultiplyVector(v); }
    Vector3 InverseTransformVector(const Vector3& v) const { return worldToLocalMatrix().MultiplyVector(v); }
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(rotation()) * d; }
    Vector3 right() const { return rotation() * Vector3(1, 0, 0); }
    Vector3 up() const { return rotation() * Vector3(0, 1, 0); }
    Vector3 forward() const { return rotation() * Vector3(0, 0, 1); }
    void Translate(const Vector3& delta) { SetLocalPosition(_localPosition + delta); }
    // Turns by Euler angles in local space.
    void Rotate(const Vector3& euler) { SetLocalRotation(_localRotation * Quaternion::Euler(euler)); }

    Transform* parent() const { return _parent; }
    // With worldPositionStays the world pose is kept, otherwise the local values are.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root() const;
    bool IsChildOf(const Transform* ancestor) const;

    int childCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return _children; }
    // Moves on whenever a child is added, removed, reordered, shown or hidden (layouts that
    // place children look at it).
    uint32_t childrenVersion() const { return _childrenVersion; }
    // Held as the hierarchy changes, so drawing order is compared without searching siblings.
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // A direct child by name, or a path "Child/Grandchild"; inactive ones included.
    Transform* Find(std::string_view path) const;
    void DetachChildren();

    // Bumped whenever this transform's world pose may have changed (its own or a parent's).
    uint32_t worldVersion() const;

protected:
    // Called after the parent changed (layout components hook this).
    virtual void OnParentChanged() {}

private:
    friend class GameObject;
    friend class World;
    friend struct WorldAccess;

    // Inline, as tweens write poses every frame: below a dirty node all is dirty already.
    void MarkWorldDirty() {
        if (!_worldDirty) MarkSubtreeDirty();
    }
    void MarkSubtreeDirty();
    void RemoveChild(Transform* child);
    // Links without touching active state or scenes (world bookkeeping does that).
    void LinkParent(Transform* parent, int index);
    // Writes each one's place into the list from `from` on (children, or a scene's roots).
    template <class List, class TransformOf>
    static void Renumber(const List& list, size_t from, TransformOf transformOf) {
        for (size_t i = from; i < list.size(); ++i) transformOf(list[i])->_siblingIndex = static_cast<int>(i);
    }
    static void RenumberChildren(const std::vector<Transform*>& list, size_t from) {
        Renumber(list, from, [](Transform* t) { return t; });
    }

    Vector3 _localPosition{0, 0, 0};
    Quaternion _localRotation = Quaternion::identity();
    Vector3 _localScale{1, 1, 1};
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    int _siblingIndex = 0;  // in the parent's children, or in the scene's roots
    uint32_t _childrenVersion = 0;
    mutable Matrix4x4 _world = Matrix4x4::identity();
    mutable bool _worldDirty = true;
    mutable uint32_t _version = 1;
};

}  // namespace Engine
