#pragma once

#include <vector>

#include "engine/physics2d/Collider2D.h"

namespace Engine {

class Sprite;

// One or more closed outlines in the object's local plane, shifted by `offset`; a point is
// inside by the even-odd rule over all of them (so a path inside another cuts a hole).
class PolygonCollider2D final : public Collider2D {
public:
    std::vector<std::vector<Vector2>> paths;

    int pathCount() const { return static_cast<int>(paths.size()); }
    // New paths are empty.
    void SetPathCount(int count);
    // Empty for an index out of range.
    const std::vector<Vector2>& GetPath(int index) const;
    // Grows the path count when needed.
    void SetPath(int index, const std::vector<Vector2>& points);
    // Path 0.
    const std::vector<Vector2>& points() const { return GetPath(0); }
    void SetPoints(const std::vector<Vector2>& points) { SetPath(0, points); }
    int GetTotalPointCount() const;
    // The sprite's physics shapes as the paths: path i = shape i.
    void TakeSpriteShapes(const Sprite& sprite);

    // With no paths of its own, it takes the outline of the object's sprite.
    void Awake() override;

protected:
    Bounds ShapeBounds(const Matrix4x4& m) const override;
    bool ShapeContains(const Matrix4x4& m, const Vector2& point) const override;
};

}  // namespace Engine
