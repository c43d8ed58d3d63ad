/*
 * Implements growing, overlap and distance queries on a box stored as centre and half size,
 * deriving its corners when needed.
 */
#include "engine/math/Bounds.h"

namespace Engine {

// Both corners are computed from the old box before SetMinMax writes to it. On x, -1..1 with a
// point at 3 becomes -1..3: centre 1, extent 2.
void Bounds::Encapsulate(const Vector3& point) { SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point)); }

void Bounds::Encapsulate(const Bounds& bounds) {
    Encapsulate(bounds.min());
    Encapsulate(bounds.max());
}

void Bounds::Expand(float amount) { extents += Vector3(amount, amount, amount) * 0.5f; }

void Bounds::Expand(const Vector3& amount) { extents += amount * 0.5f; }

bool Bounds::Contains(const Vector3& point) const {
    const Vector3 lo = min();
    const Vector3 hi = max();
    return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y;
}

bool Bounds::Intersects(const Bounds& other) const {
    const Vector3 lo = min();
    const Vector3 hi = max();
    const Vector3 otherLo = other.min();
    const Vector3 otherHi = other.max();
    return lo.x <= otherHi.x && hi.x >= otherLo.x && lo.y <= otherHi.y && hi.y >= otherLo.y;
}

// Clamps each axis, first down to the upper corner, then up to the lower one.
Vector3 Bounds::ClosestPoint(const Vector3& point) const { return Vector3::Max(min(), Vector3::Min(max(), point)); }

float Bounds::SqrDistance(const Vector3& point) const { return (ClosestPoint(point) - point).sqrMagnitude(); }

std::string Bounds::ToString() const { return "Center: " + center.ToString() + ", Extents: " + extents.ToString(); }

}  // namespace Engine
