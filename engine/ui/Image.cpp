/*
 * Turns an image's rectangle and sprite into mesh geometry, and reports the sprite's natural size.
 * PopulateMesh opens a mesh part, fits the aspect if asked, then draws a plain quad, nine slices
 * or a partial fill. Fills are worked out in a unit square and sent through Mapping, so the same
 * (u, v) gives both position and texture coordinate and the picture is cut off, not squeezed. The
 * pixels-per-unit ratio is shared by the native size and the slice borders, which keeps the two in
 * the same units.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIMesh.h"

namespace Engine {

namespace {

// The region to draw mapped onto the sprite: positions in the rectangle and the matching
// texture coordinates, both from normalised (u, v) in 0..1.
struct Mapping {
    Rect area;
    Vector2 uvMin, uvMax;
    Vector2 Position(float u, float v) const { return Vector2(area.x + area.width * u, area.y + area.height * v); }
    Vector2 Uv(float u, float v) const {
        return Vector2(uvMin.x + (uvMax.x - uvMin.x) * u, uvMin.y + (uvMax.y - uvMin.y) * v);
    }
};

// Shrinks one side to reach the aspect and lets the pivot divide the room left over: 200 by 100 at
// aspect 1 and pivot 0.5 becomes 100 wide, moved 50 along x. Empty rectangles and aspects of zero
// or less come back unchanged.
Rect FitAspect(const Rect& r, float aspect, const Vector2& pivot) {
    if (aspect <= 0 || r.width <= 0 || r.height <= 0) return r;
    Rect out = r;
    if (r.width / r.height > aspect) {
        out.width = r.height * aspect;
        out.x += (r.width - out.width) * pivot.x;
    } else {
        out.height = r.width / aspect;
        out.y += (r.height - out.height) * pivot.y;
    }
    return out;
}

// Where a ray from `c` at `degrees` leaves the unit square.
Vector2 RayToSquareEdge(const Vector2& c, float degrees) {
    const float rad = degrees * Mathf::Deg2Rad;
    const float dx = std::cos(rad), dy = std::sin(rad);
    constexpr float EPS = 1e-6f;
    float best = std::numeric_limits<float>::infinity();
    // Keeps the nearest hit ahead of the ray. The lower limit on t skips an edge that c itself
    // lies on, and the slack on the other coordinate keeps rounding from missing a corner: from
    // (0, 0) at 45 degrees the hit is (1, 1).
    auto consider = [&](float t, float other) {
        if (t > EPS && t < best && other >= -1e-4f && other <= 1.0f + 1e-4f) best = t;
    };
    // A ray almost parallel to these edges is not tested against them, which avoids dividing by
    // nearly zero; the cosine of 90 degrees is not exactly 0 in floats.
    if (std::fabs(dx) > EPS) {
        for (float edge : {0.0f, 1.0f}) {
            const float t = (edge - c.x) / dx;
            consider(t, c.y + dy * t);
        }
    }
    if (std::fabs(dy) > EPS) {
        for (float edge : {0.0f, 1.0f}) {
            const float t = (edge - c.y) / dy;
            consider(t, c.x + dx * t);
        }
    }
    // Nothing lies ahead when c is on an edge and the ray points outwards; the point itself is
    // returned then.
    if (!std::isfinite(best)) return c;
    return Vector2(Mathf::Clamp01(c.x + dx * best), Mathf::Clamp01(c.y + dy * best));
}

float Wrap360(float degrees) {
    // fmod keeps the sign of its input, so negative results are moved up a turn: -90 becomes 270.
    float d = std::fmod(degrees, 360.0f);
    return d < 0 ? d + 360.0f : d;
}

// A clock hand pivoting at `centre` sweeps `sweep` degrees (negative: clockwise) from `start`;
// what it passed over, as a fan of triangles.
void RadialFill(UIMesh& mesh, const Mapping& m, const Color& color, const Vector2& centre, float start, float sweep) {
    if (sweep == 0) return;
    const float dir = sweep < 0 ? -1.0f : 1.0f;
    const float span = std::fabs(sweep);
    std::array<std::pair<float, Vector2>, 4> corners{};
    size_t count = 0;
    for (const Vector2 k : {Vector2(0, 0), Vector2(1, 0), Vector2(1, 1), Vector2(0, 1)}) {
        const Vector2 d = k - centre;
        // The square's corner that is the pivot itself has no direction from it and would only add
        // a flat triangle.
        if (d.sqrMagnitude() < 1e-8f) continue;
        const float angle = std::atan2(d.y, d.x) * Mathf::Rad2Deg;
        // Angles are measured from the start in the direction of the sweep, so one test and one
        // sort serve both directions. From the middle, start -90 and sweep -180, corner (0, 0) at
        // -135 gives 45 and (0, 1) at 135 gives 135; the other two, at 225 and 315, lie beyond the
        // span.
        const float rel = Wrap360((angle - start) * dir);
        // Corners right at either end are left out, since the outline gets its end points from
        // RayToSquareEdge.
        if (rel > 1e-4f && rel < span - 1e-4f) corners[count++] = {rel, k};
    }
    // The outline must follow the hand, while the corners were gathered in a fixed order; an
    // insertion sort is enough for at most four.
    for (size_t i = 1; i < count; ++i)
        for (size_t j = i; j > 0 && corners[j].first < corners[j - 1].first; --j) std::swap(corners[j], corners[j - 1]);
    // Room for the start point, up to four corners and the end point.
    std::array<Vector2, 6> outline{};
    size_t n = 0;
    outline[n++] = RayToSquareEdge(centre, start);
    for (size_t i = 0; i < count; ++i) outline[n++] = corners[i].second;
    outline[n++] = RayToSquareEdge(centre, start + sweep);

    // The pivot is shared by the whole fan, and each triangle reuses the previous outline vertex.
    // Four outline points make three triangles.
    const uint32_t c = mesh.AddVertex(m.Position(centre.x, centre.y), m.Uv(centre.x, centre.y), color);
    uint32_t prev = mesh.AddVertex(m.Position(outline[0].x, outline[0].y), m.Uv(outline[0].x, outline[0].y), color);
    for (size_t i = 1; i < n; ++i) {
        const uint32_t v =
            mesh.AddVertex(m.Position(outline[i].x, outline[i].y), m.Uv(outline[i].x, outline[i].y), color);
        mesh.AddTriangle(c, prev, v);
        prev = v;
    }
}

void Filled(UIMesh& mesh, const Mapping& m, const Color& color, EFillMethod method, int origin, bool clockwise,
            float amount) {
    if (amount <= 0) return;
    switch (method) {
        case EFillMethod::Horizontal: {
            // Origin 1 fills from the far side: an amount of 0.25 covers u from 0.75 to 1. Other
            // origins fill from 0.
            const float u0 = origin == 1 ? 1 - amount : 0, u1 = origin == 1 ? 1 : amount;
            mesh.AddQuad(m.Position(u0, 0), m.Position(u1, 1), m.Uv(u0, 0), m.Uv(u1, 1), color);
            return;
        }
        case EFillMethod::Vertical: {
            const float v0 = origin == 1 ? 1 - amount : 0, v1 = origin == 1 ? 1 : amount;
            mesh.AddQuad(m.Position(0, v0), m.Position(1, v1), m.Uv(0, v0), m.Uv(1, v1), color);
            return;
        }
        case EFillMethod::Radial90: {
            static const Vector2 CENTRES[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            static const float DIAGONALS[4] = {45, -45, -135, 135};
            // Keeps the index inside the four-entry tables whatever origin is set.
            const int o = std::clamp(origin, 0, 3);
            // The diagonal points from the pivot corner into the square, so 45 degrees either way
            // lies along a side. Origin 0 clockwise starts at 90 and reaches 0 when full.
            const float start = clockwise ? DIAGONALS[o] + 45 : DIAGONALS[o] - 45;
            RadialFill(mesh, m, color, CENTRES[o], start, (clockwise ? -90.0f : 90.0f) * amount);
            return;
        }
        case EFillMethod::Radial180: {
            static const Vector2 CENTRES[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
            static const float INWARD[4] = {90, 0, -90, 180};
            const int o = std::clamp(origin, 0, 3);
            // Pivots on the middle of a side, with INWARD pointing straight into the square. A
            // quarter turn back puts the hand along that side: origin 0 clockwise goes from 180 to
            // 0.
            const float start = clockwise ? INWARD[o] + 90 : INWARD[o] - 90;
            RadialFill(mesh, m, color, CENTRES[o], start, (clockwise ? -180.0f : 180.0f) * amount);
            return;
        }
        case EFillMethod::Radial360: {
            static const float STARTS[4] = {-90, 0, 90, 180};
            const int o = std::clamp(origin, 0, 3);
            RadialFill(mesh, m, color, Vector2(0.5f, 0.5f), STARTS[o], (clockwise ? -360.0f : 360.0f) * amount);
            return;
        }
    }
}

// Nine slices; corners keep their size, edges and centre stretch. Borders larger than the
// rectangle shrink in proportion.
void Sliced(UIMesh& mesh, const Rect& r, const Vector4& borderPixels, float ppu, const Vector2& uvMin,
            const Vector2& uvMax, const Vector2& spritePixels, bool fillCenter, const Color& color) {
    // The border vector holds left, bottom, right and top in x, y, z and w. Dividing by ppu turns
    // sprite pixels into the rectangle's units.
    float left = borderPixels.x / ppu, bottom = borderPixels.y / ppu;
    float right = borderPixels.z / ppu, top = borderPixels.w / ppu;
    // Borders of 20 and 20 in a width of 30 are both scaled by 0.75 to 15, leaving no middle. Each
    // axis shrinks on its own.
    if (left + right > r.width && left + right > 0) {
        const float k = r.width / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > r.height && bottom + top > 0) {
        const float k = r.height / (bottom + top);
        bottom *= k;
        top *= k;
    }
    const float xs[4] = {r.xMin(), r.xMin() + left, r.xMax() - right, r.xMax()};
    const float ys[4] = {r.yMin(), r.yMin() + bottom, r.yMax() - top, r.yMax()};
    const Vector2 uvSize = uvMax - uvMin;
    // Texture cuts use the full pixel borders even when the drawn ones were shrunk, so the whole
    // border picture is squeezed into the smaller space. A 16 pixel border on a 64 pixel sprite
    // takes a quarter of the range.
    const float us[4] = {uvMin.x, uvMin.x + uvSize.x * borderPixels.x / spritePixels.x,
                         uvMax.x - uvSize.x * borderPixels.z / spritePixels.x, uvMax.x};
    const float vs[4] = {uvMin.y, uvMin.y + uvSize.y * borderPixels.y / spritePixels.y,
                         uvMax.y - uvSize.y * borderPixels.w / spritePixels.y, uvMax.y};
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            if (x == 1 && y == 1 && !fillCenter) continue;
            // Slices without area are skipped, as with a missing border or a middle used up by
            // shrinking.
            if (xs[x + 1] <= xs[x] || ys[y + 1] <= ys[y]) continue;
            mesh.AddQuad(Vector2(xs[x], ys[y]), Vector2(xs[x + 1], ys[y + 1]), Vector2(us[x], vs[y]),
                         Vector2(us[x + 1], vs[y + 1]), color);
        }
    }
}

}  // namespace

void Image::SetFillAmount(float value) { _fillAmount = Mathf::Clamp01(value); }

float Image::pixelsPerUnit() const {
    // Gives sprite pixels per canvas unit: 200 against a reference of 100 is 2, so a sprite 100
    // pixels wide is 50 units. Either side falls back to 100 when its source is absent, and a
    // reference of zero or less does too, so it can be divided by.
    const float spritePpu = sprite ? sprite->pixelsPerUnit() : 100.0f;
    const Canvas* c = canvas();
    const float reference = c ? c->referencePixelsPerUnit : 100.0f;
    return spritePpu / (reference > 0 ? reference : 100.0f);
}

bool Image::LayoutInputsChanged() {
    LayoutInputs now;
    now.active = isActiveAndEnabled();
    // While the image is inactive the sprite fields keep their defaults, so swapping its sprite
    // then does not count as a change.
    if (now.active && sprite) {
        now.sprite = sprite.get();
        now.spriteRect = sprite->rect();
        now.spritePixelsPerUnit = sprite->pixelsPerUnit();
    }
    return Remember(_laidOutFrom, now);
}

Vector2 Image::nativeSize() const {
    if (!sprite) return Vector2(0, 0);
    const float ppu = pixelsPerUnit();
    return Vector2(sprite->rect().width / ppu, sprite->rect().height / ppu);
}

void Image::SetNativeSize() {
    if (!sprite) return;
    RectTransform* rt = rectTransform();
    // The anchors are brought together first, so that no stretch between them adds to the native
    // size.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(nativeSize());
}

void Image::PopulateMesh(UIMesh& mesh, const UIMeshContext&) const {
    Rect r = rectTransform()->rect();
    if (!sprite) {
        mesh.BeginPart(nullptr, nullptr);
        if (type == EImageType::Filled) {
            Filled(mesh, Mapping{r, Vector2(0, 0), Vector2(1, 1)}, color, fillMethod, fillOrigin, fillClockwise,
                   _fillAmount);
        } else {
            mesh.AddQuad(r.min(), r.max(), Vector2(0, 0), Vector2(1, 1), color);
        }
        return;
    }
    mesh.BeginPart(sprite->texture().get(), sprite->placeholder());
    const Vector2 uvMin = sprite->uvMin(), uvMax = sprite->uvMax();
    const Rect spriteRect = sprite->rect();
    const bool hasBorder = sprite->border().sqrMagnitude() > 0;
    const Vector2 pivot = rectTransform()->pivot();
    // Sliced and Tiled images keep the whole rectangle, even when they have no border and end up
    // as a plain quad.
    if ((type == EImageType::Simple || type == EImageType::Filled) && preserveAspect && spriteRect.height > 0)
        r = FitAspect(r, spriteRect.width / spriteRect.height, pivot);
    switch (type) {
        case EImageType::Sliced:
        case EImageType::Tiled:
            if (hasBorder) {
                // A larger multiplier makes thinner borders: 20 pixels at a ratio of 1 and a
                // multiplier of 2 are drawn 10 units wide.
                Sliced(mesh, r, sprite->border(), pixelsPerUnit() * pixelsPerUnitMultiplier, uvMin, uvMax,
                       spriteRect.size(), fillCenter, color);
                return;
            }
            [[fallthrough]];
        case EImageType::Simple:
            mesh.AddQuad(r.min(), r.max(), uvMin, uvMax, color);
            return;
        case EImageType::Filled:
            Filled(mesh, Mapping{r, uvMin, uvMax}, color, fillMethod, fillOrigin, fillClockwise, _fillAmount);
            return;
    }
}

// The fill amount is registered without the member's underscore, so the string must stay as it is
// if the member is renamed.
void Image::RegisterType(TypeRegistry& registry) {
    registry.Register<Image>("Image")
        .Base<Graphic>()
        .Field("sprite", &Image::sprite)
        .Field("type", &Image::type)
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("fillCenter", &Image::fillCenter)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillAmount", &Image::_fillAmount)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier);
}

}  // namespace Engine
