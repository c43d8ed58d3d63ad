#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

namespace Engine {

class TypeRegistry;

// A band through a list of points, in world space unless `useWorldSpace` is off (then in the
// object's local space). Width and colour run from the start values to the end values.
class LineRenderer final : public Renderer {
public:
    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    float widthMultiplier = 1.0f;
    Color startColor = Color::white;
    Color endColor = Color::white;

    int positionCount() const { return static_cast<int>(_positions.size()); }
    // New points are at the origin.
    void SetPositionCount(int count);
    // Out of range: logged and ignored / the origin.
    void SetPosition(int index, const Vector3& position);
    Vector3 GetPosition(int index) const;
    // Replaces the count and every point; reuses the storage.
    void SetPositions(const std::vector<Vector3>& positions);
    const std::vector<Vector3>& positions() const { return _positions; }
    void SetWidth(float width) { startWidth = endWidth = width; }
    void SetColor(const Color& color) { startColor = endColor = color; }

    Bounds bounds() const override;
    void Emit(DrawListWriter& out) const override;

private:
    friend void RegisterRenderTypes(TypeRegistry& registry);
    std::vector<Vector3> _positions;
    mutable std::vector<Vector3> _world;  // local points moved into the world, reused every frame
};

}  // namespace Engine
