/*
 * Makes sprites from part of a texture, or from a placeholder look that needs no texture. Both
 * ways end in Init, which fixes the pixel rectangle, pivot and scale and derives a default box
 * outline from them.
 */
#include "engine/render/Sprite.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/math/Rect.h"

namespace Engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, const Rect& rect, const Vector2& pivot,
                                       float pixelsPerUnit, const Vector4& border) {
    if (!texture) {
        Debug::LogError("Sprite::Create: no texture.");
        return nullptr;
    }
    // Edges may touch the texture's border, but an empty rectangle is refused along with one that
    // reaches outside.
    if (rect.x < 0 || rect.y < 0 || rect.width <= 0 || rect.height <= 0 ||
        rect.xMax() > static_cast<float>(texture->width()) || rect.yMax() > static_cast<float>(texture->height())) {
        Debug::LogError("Sprite::Create: the rectangle " + rect.ToString() + " lies outside texture '" + texture->name +
                        "' of " + std::to_string(texture->width()) + " x " + std::to_string(texture->height()) + ".");
        return nullptr;
    }
    std::shared_ptr<Sprite> sprite(new Sprite());
    // The name is read before the next statement moves the texture away.
    sprite->name = texture->name;
    sprite->_texture = std::move(texture);
    sprite->Init(rect, pivot, pixelsPerUnit, border);
    const float w = static_cast<float>(sprite->_texture->width());
    const float h = static_cast<float>(sprite->_texture->height());
    // Pixels become fractions of the texture: x from 50 to 100 in one 200 wide gives u from 0.25
    // to 0.5.
    sprite->_uvMin = Vector2(rect.x / w, rect.y / h);
    sprite->_uvMax = Vector2(rect.xMax() / w, rect.yMax() / h);
    return sprite;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, float pixelsPerUnit) {
    if (!texture) {
        Debug::LogError("Sprite::Create: no texture.");
        return nullptr;
    }
    const Rect whole(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    return Create(std::move(texture), whole, Vector2(0.5f, 0.5f), pixelsPerUnit);
}

// The look's size serves as the pixel rectangle, and it is not checked as a texture rectangle is.
std::shared_ptr<Sprite> Sprite::CreatePlaceholder(const SpritePlaceholder& look, const Vector2& pivot,
                                                  float pixelsPerUnit, const Vector4& border) {
    std::shared_ptr<Sprite> sprite(new Sprite());
    sprite->name = look.label;
    sprite->_placeholder = look;
    sprite->Init(Rect(0, 0, look.size.x, look.size.y), pivot, pixelsPerUnit, border);
    return sprite;
}

void Sprite::Init(const Rect& rect, const Vector2& pivot, float pixelsPerUnit, const Vector4& border) {
    _rect = rect;
    _pivot = pivot;
    // Zero or a negative scale falls back to the default, since sizes in units come from dividing
    // by it.
    _pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : DEFAULT_PIXELS_PER_UNIT;
    _border = border;
    // bounds() reads the pivot and the size, so the fields above must be set first.
    const Bounds b = bounds();
    const Vector3 lo = b.min();
    const Vector3 hi = b.max();
    // Counter-clockwise from the bottom left, as the outline tools write them.
    _physicsShapes = {{Vector2(lo.x, lo.y), Vector2(hi.x, lo.y), Vector2(hi.x, hi.y), Vector2(lo.x, hi.y)}};
}

// The pivot is the local origin. A 2 x 1 unit sprite with pivot (0, 0) has its centre at (1, 0.5);
// with pivot (0.5, 0.5) it is at (0, 0).
Bounds Sprite::bounds() const {
    const Vector2 s = size();
    const Vector2 lo(-_pivot.x * s.x, -_pivot.y * s.y);
    return Bounds(Vector3(lo.x + s.x * 0.5f, lo.y + s.y * 0.5f, 0.0f), Vector3(s.x, s.y, 0.0f));
}

int Sprite::GetPhysicsShapePointCount(int index) const { return static_cast<int>(GetPhysicsShape(index).size()); }

const std::vector<Vector2>& Sprite::GetPhysicsShape(int index) const {
    // Static, so that a bad index can still return a valid reference; callers see an outline
    // without points.
    static const std::vector<Vector2> none;
    if (index < 0 || index >= GetPhysicsShapeCount()) return none;
    return _physicsShapes[static_cast<size_t>(index)];
}

// Replaces all outlines, including the default box, so references from GetPhysicsShape must not be
// kept across this call.
void Sprite::OverridePhysicsShapes(std::vector<std::vector<Vector2>> shapes) { _physicsShapes = std::move(shapes); }

}  // namespace Engine
