/*
 * Places a sprite in the world as one quad or as a grid of nine. Both the bounds and the emitted
 * geometry start from the same pivot-relative rectangle, which is scaled by the drawn size and
 * then taken through the object's matrix. Emission picks the path first: a single quad returns
 * early, while slicing goes on to build a 4 x 4 vertex grid. Nothing is cached, so changed fields
 * show at the next call.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/render/DrawListWriter.h"
#include "engine/render/DrawMath.h"

namespace Engine {

Vector2 SpriteRenderer::drawnSize() const {
    if (!sprite) return Vector2::zero;
    return drawMode == ESpriteDrawMode::Sliced ? size : sprite->size();
}

// Reads the sprite unchecked, so callers must rule out null first. A pivot of (0.5, 0) and a drawn
// size of 2 x 1 give lo (-1, 0) and hi (1, 1).
void SpriteRenderer::LocalRect(Vector2& lo, Vector2& hi) const {
    const Vector2 s = drawnSize();
    const Vector2& pivot = sprite->normalizedPivot();
    lo = Vector2(-pivot.x * s.x, -pivot.y * s.y);
    hi = lo + s;
}

Bounds SpriteRenderer::bounds() const {
    if (!sprite) return Bounds();
    Vector2 lo, hi;
    LocalRect(lo, hi);
    const Matrix4x4& m = transform()->localToWorldMatrix();
    Bounds b(m.MultiplyPoint3x4(Vector3(lo.x, lo.y, 0)), Vector3::zero);
    b.Encapsulate(m.MultiplyPoint3x4(Vector3(hi.x, lo.y, 0)));
    b.Encapsulate(m.MultiplyPoint3x4(Vector3(hi.x, hi.y, 0)));
    b.Encapsulate(m.MultiplyPoint3x4(Vector3(lo.x, hi.y, 0)));
    return b;
}

void SpriteRenderer::Emit(DrawListWriter& out) const {
    const Sprite* s = sprite.get();
    // A fully transparent tint adds no item at all.
    if (!s || color.a <= 0.0f) return;
    const Matrix4x4& m = transform()->localToWorldMatrix();
    const Material* mat = sharedMaterials.empty() ? nullptr : sharedMaterials.front().get();
    Vector2 lo, hi;
    LocalRect(lo, hi);
    // Mirroring happens around the pivot, which is the local origin.
    const float fx = flipX ? -1.0f : 1.0f;
    const float fy = flipY ? -1.0f : 1.0f;
    const Vector2& uv0 = s->uvMin();
    const Vector2& uv1 = s->uvMax();
    const Vector4& border = s->border();
    // Without a border there is nothing to hold fixed, and a placeholder has no picture to cut, so
    // both take the single quad even in sliced mode.
    const bool sliced = drawMode == ESpriteDrawMode::Sliced &&
                        (border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0) && !s->placeholder();

    if (!sliced) {
        out.BeginItem(drawMode == ESpriteDrawMode::Sliced ? EDrawItemKind::SlicedSprite : EDrawItemKind::Sprite,
                      s->texture().get(), mat, s->placeholder());
        out.AddQuad(PlanePoint(m, lo.x * fx, lo.y * fy), PlanePoint(m, hi.x * fx, lo.y * fy),
                    PlanePoint(m, hi.x * fx, hi.y * fy), PlanePoint(m, lo.x * fx, hi.y * fy), uv0, uv1, color);
        return;
    }

    // Nine slices: the corners keep their size, the edges stretch one way, the middle both.
    // Borders that do not fit the drawn size shrink in proportion.
    const float ppu = s->pixelsPerUnit();
    float left = border.x / ppu, bottom = border.y / ppu, right = border.z / ppu, top = border.w / ppu;
    const float w = hi.x - lo.x, h = hi.y - lo.y;
    // Borders of 0.3 + 0.3 on a width of 0.3 give k = 0.5, so each becomes 0.15 and the middle
    // column has no width. The second test keeps the division away from zero.
    if (left + right > w && left + right > 0) {
        const float k = w / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > h && bottom + top > 0) {
        const float k = h / (bottom + top);
        bottom *= k;
        top *= k;
    }
    const float xs[4] = {lo.x, lo.x + left, hi.x - right, hi.x};
    const float ys[4] = {lo.y, lo.y + bottom, hi.y - top, hi.y};
    const Rect& r = s->rect();
    const float texW = r.width > 0 ? (uv1.x - uv0.x) / r.width : 0.0f;  // uv per pixel
    const float texH = r.height > 0 ? (uv1.y - uv0.y) / r.height : 0.0f;
    // Uses the unshrunk pixel borders, so a shrunken corner still shows its whole picture. A
    // 100-pixel rect spanning u 0.25 to 0.75 has 0.005 per pixel; a 20-pixel left border ends at
    // 0.35.
    const float us[4] = {uv0.x, uv0.x + border.x * texW, uv1.x - border.z * texW, uv1.x};
    const float vs[4] = {uv0.y, uv0.y + border.y * texH, uv1.y - border.w * texH, uv1.y};

    out.BeginItem(EDrawItemKind::SlicedSprite, s->texture().get(), mat, nullptr);
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            out.AddVertex(PlanePoint(m, xs[col] * fx, ys[row] * fy), Vector2(us[col], vs[row]), color);
    for (std::uint32_t row = 0; row < 3; ++row) {
        for (std::uint32_t col = 0; col < 3; ++col) {
            // Four vertices per row put a + 4 directly above a and a + 5 diagonally opposite. Row
            // 1, column 2 gives a = 6 and triangles 6, 7, 11 and 6, 11, 10.
            const std::uint32_t a = row * 4 + col;
            out.AddTriangle(a, a + 1, a + 5);
            out.AddTriangle(a, a + 5, a + 4);
        }
    }
}

}  // namespace Engine
