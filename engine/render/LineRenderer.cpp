/*
 * Holds the points of a line and hands them to EmitStrip with a style built from the public
 * fields. Points in world space go out as stored, local ones are first moved through the object's
 * matrix into a scratch buffer. Bounds are worked out from the same points.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/render/Strip.h"

namespace Engine {

// A negative count is taken as 0. Points below the new count keep their positions.
void LineRenderer::SetPositionCount(int count) { _positions.resize(static_cast<size_t>(count < 0 ? 0 : count)); }

void LineRenderer::SetPosition(int index, const Vector3& position) {
    if (index < 0 || index >= positionCount()) {
        Debug::LogError("LineRenderer.SetPosition: index " + std::to_string(index) + " is out of the " +
                        std::to_string(positionCount()) + " points.");
        return;
    }
    _positions[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return Vector3::zero;
    return _positions[static_cast<size_t>(index)];
}

void LineRenderer::SetPositions(const std::vector<Vector3>& positions) { _positions = positions; }

Bounds LineRenderer::bounds() const {
    if (_positions.empty()) return Bounds();
    const Matrix4x4& m = transform()->localToWorldMatrix();
    auto world = [&](const Vector3& p) { return useWorldSpace ? p : m.MultiplyPoint3x4(p); };
    // Starts as an empty box on the first point, so the origin is not pulled in when the line lies
    // far from it.
    Bounds b(world(_positions[0]), Vector3::zero);
    for (const Vector3& p : _positions) b.Encapsulate(world(p));
    const float w = std::max(startWidth, endWidth) * widthMultiplier;
    b.Expand(Vector3(w, w, 0));
    return b;
}

void LineRenderer::Emit(DrawListWriter& out) const {
    // A single point has no segment to draw. One transparent end is still drawn, since the line
    // fades towards it.
    if (_positions.size() < 2 || (startColor.a <= 0.0f && endColor.a <= 0.0f)) return;
    StripStyle style;
    style.kind = EDrawItemKind::Line;
    style.material = sharedMaterials.empty() ? nullptr : sharedMaterials.front().get();
    // The raw pointer outlives the temporary shared_ptr because the material holds its own
    // reference to the texture.
    style.texture = style.material ? style.material->mainTexture().get() : nullptr;
    style.startWidth = startWidth * widthMultiplier;
    style.endWidth = endWidth * widthMultiplier;
    style.startColor = startColor;
    style.endColor = endColor;
    style.loop = loop;
    if (useWorldSpace) {
        EmitStrip(out, style, _positions);
        return;
    }
    const Matrix4x4& m = transform()->localToWorldMatrix();
    // Only the points pass through the matrix; the widths in the style are not scaled with the
    // object.
    _world.resize(_positions.size());
    for (size_t i = 0; i < _positions.size(); ++i) _world[i] = m.MultiplyPoint3x4(_positions[i]);
    EmitStrip(out, style, _world);
}

}  // namespace Engine
