/*
 * Turns a mask's sprite into four world-space corners, shared by the culling box and the draw list
 * so both describe the same area. Without a sprite the box is default-built and nothing is
 * emitted. The transform is read anew on every call.
 */
#include "engine/render/SpriteMask.h"

#include "engine/core/Transform.h"
#include "engine/render/DrawListWriter.h"

namespace Engine {

namespace {
// Order is bottom left, bottom right, top right, top left, matching the uvMin and uvMax corners
// passed to AddQuad.
void Corners(const Sprite& s, const Matrix4x4& m, Vector3 out[4]) {
    const Vector2 size = s.size();
    const Vector2& pivot = s.normalizedPivot();
    const Vector2 lo(-pivot.x * size.x, -pivot.y * size.y);
    const Vector2 hi = lo + size;
    out[0] = m.MultiplyPoint3x4(Vector3(lo.x, lo.y, 0));
    out[1] = m.MultiplyPoint3x4(Vector3(hi.x, lo.y, 0));
    out[2] = m.MultiplyPoint3x4(Vector3(hi.x, hi.y, 0));
    out[3] = m.MultiplyPoint3x4(Vector3(lo.x, hi.y, 0));
}
}  // namespace

Bounds SpriteMask::bounds() const {
    if (!sprite) return Bounds();
    Vector3 c[4];
    Corners(*sprite, transform()->localToWorldMatrix(), c);
    // Starts as a zero-size box on a real corner; starting at the origin would stretch it there.
    Bounds b(c[0], Vector3::zero);
    for (int i = 1; i < 4; ++i) b.Encapsulate(c[i]);
    return b;
}

void SpriteMask::Emit(DrawListWriter& out) const {
    if (!sprite) return;
    Vector3 c[4];
    Corners(*sprite, transform()->localToWorldMatrix(), c);
    out.BeginMask(this, sprite->texture().get(), sprite->placeholder(), alphaCutoff);
    out.AddQuad(c[0], c[1], c[2], c[3], sprite->uvMin(), sprite->uvMax(), Color::white);
}

}  // namespace Engine
