#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"

namespace Engine {

class Rigidbody2D;

// A 2-D shape on an object, placed by the object's whole world transform (parents, rotation,
// non-uniform and negative scale). A collider that is switched off, or whose object is not
// active in the hierarchy, is not there at all: it has no bounds and contains no point.
class Collider2D : public Behaviour {
public:
    Collider2D();
    ~Collider2D() override;

    Vector2 offset;
    // Scene data may mark triggers; there are no trigger notices, so the flag is only kept.
    bool isTrigger = false;

    // The world box around the shape; EmptyBounds() when the collider is not there. Its
    // Contains test is 2-D (x and y, edges inclusive).
    Bounds bounds() const;
    // The exact shape, edges included; the point's depth does not matter.
    bool OverlapPoint(const Vector2& point) const;
    // Enabled on an object active in the hierarchy.
    bool isPresent() const { return isActiveAndEnabled(); }
    // The body on this object or the nearest one above it, if any.
    Rigidbody2D* attachedRigidbody() const;

    // A box that contains nothing and intersects nothing (its min lies above its max).
    static Bounds EmptyBounds();

protected:
    // Shape tests in world space, given the object's local-to-world matrix.
    virtual Bounds ShapeBounds(const Matrix4x4& m) const = 0;
    virtual bool ShapeContains(const Matrix4x4& m, const Vector2& point) const = 0;
};

// Maps world points into a collider's local plane (z = 0): the inverse of the 2-D part of its
// matrix. False when the transform squashes the plane flat.
bool WorldToLocal2D(const Matrix4x4& m, const Vector2& world, Vector2& local);

}  // namespace Engine
