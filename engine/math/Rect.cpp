/*
 * Tests points and rectangles against edges, first folding negative sizes into positive ones when
 * the caller allows inverse rectangles.
 */
#include "engine/math/Rect.h"

#include "engine/math/NumberText.h"

namespace Engine {
namespace {

Rect Ordered(const Rect& r) {
    Rect out = r;
    // The corner moves before the sign flips, because it needs the negative width: x 5, width -3
    // becomes x 2, width 3.
    if (out.width < 0.0f) out.x += out.width, out.width = -out.width;
    if (out.height < 0.0f) out.y += out.height, out.height = -out.height;
    return out;
}

}  // namespace

bool Rect::Contains(const Vector2& point, bool allowInverse) const {
    // Without allowInverse, a negative width puts xMax below xMin, so no point passes.
    const Rect r = allowInverse ? Ordered(*this) : *this;
    return point.x >= r.xMin() && point.x < r.xMax() && point.y >= r.yMin() && point.y < r.yMax();
}

bool Rect::Overlaps(const Rect& other, bool allowInverse) const {
    const Rect a = allowInverse ? Ordered(*this) : *this;
    const Rect b = allowInverse ? Ordered(other) : other;
    return b.xMax() > a.xMin() && b.xMin() < a.xMax() && b.yMax() > a.yMin() && b.yMin() < a.yMax();
}

std::string Rect::ToString() const {
    return "(x:" + NumberText::Fixed(x, 2) + ", y:" + NumberText::Fixed(y, 2) +
           ", width:" + NumberText::Fixed(width, 2) + ", height:" + NumberText::Fixed(height, 2) + ")";
}

}  // namespace Engine
