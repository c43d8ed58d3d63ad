#pragma once

#include <string>

#include "engine/math/Vector3.h"

namespace Engine {

// Axis-aligned box. The containment and overlap tests are 2-D (x and y, edges inclusive,
// depth ignored): a dragged object often sits at another depth than the area it is dropped on.
struct Bounds {
    Vector3 center;
    Vector3 extents;  // half the size

    constexpr Bounds() = default;
    constexpr Bounds(const Vector3& center_, const Vector3& size) : center(center_), extents(size * 0.5f) {}

    constexpr Vector3 size() const { return extents * 2.0f; }
    constexpr Vector3 min() const { return center - extents; }
    constexpr Vector3 max() const { return center + extents; }
    constexpr void SetSize(const Vector3& size) { extents = size * 0.5f; }
    constexpr void SetMinMax(const Vector3& min, const Vector3& max) {
        extents = (max - min) * 0.5f;
        center = min + extents;
    }

    // Grows the box to take in the point or box (all three axes).
    void Encapsulate(const Vector3& point);
    void Encapsulate(const Bounds& bounds);
    // Grows the size by `amount` on every axis (the extents by half of it).
    void Expand(float amount);
    void Expand(const Vector3& amount);

    // 2-D: x and y within [min, max], edges inclusive; z is not looked at.
    bool Contains(const Vector3& point) const;
    // 2-D: the x and y ranges overlap or touch; z is not looked at.
    bool Intersects(const Bounds& other) const;
    // The point of the box (in 3-D) nearest to `point`; `point` itself when inside.
    Vector3 ClosestPoint(const Vector3& point) const;
    // Squared 3-D distance from the box to `point`; 0 inside.
    float SqrDistance(const Vector3& point) const;

    std::string ToString() const;  // "Center: (0.0, 0.0, 0.0), Extents: (1.0, 1.0, 0.0)"

    friend constexpr bool operator==(const Bounds& a, const Bounds& b) {
        return a.center == b.center && a.extents == b.extents;
    }
};

}  // namespace Engine
