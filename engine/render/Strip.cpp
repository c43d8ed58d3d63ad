/*
 * Widens a polyline into a band with two vertices per row and two triangles between neighbouring
 * rows. Each row's direction comes from its neighbours, its width and colour from its fraction.
 * Fewer than two points emit nothing.
 */
#include "engine/render/Strip.h"

namespace Engine {

namespace {
Vector2 Direction(const Vector3& from, const Vector3& to) { return Vector2(to.x - from.x, to.y - from.y).normalized(); }
}  // namespace

void EmitStrip(DrawListWriter& out, const StripStyle& style, std::span<const Vector3> points,
               std::span<const float> fractions) {
    const size_t n = points.size();
    if (n < 2) return;
    // Two points cannot enclose anything, so they are drawn as an open strip.
    const bool loop = style.loop && n > 2;
    // A loop repeats point 0 as a last row: 4 points give 5 rows, and by default that row has t =
    // 1 while the first has 0.
    const size_t rows = loop ? n + 1 : n;
    out.Reserve(static_cast<std::uint32_t>(rows * 2), static_cast<std::uint32_t>((rows - 1) * 6));
    out.BeginItem(style.kind, style.texture, style.material);
    Vector2 lastNormal(0, 1);
    for (size_t row = 0; row < rows; ++row) {
        const size_t i = row % n;
        const Vector3& p = points[i];
        // The normal bisects the corner, so joints neither gap nor overlap much.
        Vector2 d;
        if (loop) {
            // Adding n before subtracting keeps the unsigned index from wrapping at i = 0.
            d = Direction(points[(i + n - 1) % n], points[(i + 1) % n]);
        } else if (i == 0) {
            d = Direction(points[0], points[1]);
        } else if (i == n - 1) {
            d = Direction(points[n - 2], points[n - 1]);
        } else {
            d = Direction(points[i - 1], points[i + 1]);
        }
        // Coinciding neighbours have no direction; reusing the previous normal keeps the band from
        // collapsing to zero width there.
        Vector2 normal = d == Vector2::zero ? lastNormal : Vector2::Perpendicular(d);
        lastNormal = normal;
        const float t = !fractions.empty() && i < fractions.size()
                            ? fractions[i]
                            : static_cast<float>(row) / static_cast<float>(rows - 1);
        const float half = (style.startWidth + (style.endWidth - style.startWidth) * t) * 0.5f;
        const Color c = Color::LerpUnclamped(style.startColor, style.endColor, t);
        const Vector3 offset(normal.x * half, normal.y * half, 0.0f);
        out.AddVertex(p - offset, Vector2(t, 0.0f), c);
        out.AddVertex(p + offset, Vector2(t, 1.0f), c);
    }
    for (std::uint32_t row = 0; row + 1 < rows; ++row) {
        const std::uint32_t a = row * 2;
        out.AddTriangle(a, a + 2, a + 3);
        out.AddTriangle(a, a + 3, a + 1);
    }
}

}  // namespace Engine
