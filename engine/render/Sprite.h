#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"
#include "engine/render/Texture2D.h"

namespace Engine {

enum class EPlaceholderShape { Rect, Ellipse };

// How a picture we have no art for is drawn: the backend fills the sprite's rectangle with this
// shape and colour and writes the label on it, so every scene stays visible and playable.
struct SpritePlaceholder {
    EPlaceholderShape shape = EPlaceholderShape::Rect;
    Color color = Color::white;
    Vector2 size{100.0f, 100.0f};  // pixels
    std::string label;
};

// A region of a texture with a pivot and a scale (pixels per world unit). A sprite without a
// texture is a placeholder look. Sprites are shared assets (std::shared_ptr).
class Sprite final : public Object {
public:
    static constexpr float DEFAULT_PIXELS_PER_UNIT = 100.0f;

    // `rect` in texture pixels from the bottom left; `pivot` normalised (0.5, 0.5 = centre);
    // `border` in pixels: left, bottom, right, top (for sliced drawing). A rectangle outside the
    // texture logs an error and gives null.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, const Rect& rect, const Vector2& pivot,
                                          float pixelsPerUnit = DEFAULT_PIXELS_PER_UNIT,
                                          const Vector4& border = Vector4::zero);
    // The whole texture, pivot at the centre.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture,
                                          float pixelsPerUnit = DEFAULT_PIXELS_PER_UNIT);
    static std::shared_ptr<Sprite> CreatePlaceholder(const SpritePlaceholder& look,
                                                     const Vector2& pivot = Vector2(0.5f, 0.5f),
                                                     float pixelsPerUnit = DEFAULT_PIXELS_PER_UNIT,
                                                     const Vector4& border = Vector4::zero);

    std::string name;

    const std::shared_ptr<Texture2D>& texture() const { return _texture; }
    // Region in texture pixels (for a placeholder: 0, 0 and its size).
    const Rect& rect() const { return _rect; }
    const Rect& textureRect() const { return _rect; }
    // Pivot in pixels from the rectangle's bottom left, and normalised.
    Vector2 pivot() const { return Vector2(_pivot.x * _rect.width, _pivot.y * _rect.height); }
    const Vector2& normalizedPivot() const { return _pivot; }
    float pixelsPerUnit() const { return _pixelsPerUnit; }
    const Vector4& border() const { return _border; }
    // Size in world units at scale 1.
    Vector2 size() const { return Vector2(_rect.width / _pixelsPerUnit, _rect.height / _pixelsPerUnit); }
    // Local box around the pivot, in world units.
    Bounds bounds() const;
    // Texture coordinates of the rectangle's corners (0..1); (0, 0) and (1, 1) for a placeholder.
    const Vector2& uvMin() const { return _uvMin; }
    const Vector2& uvMax() const { return _uvMax; }

    // Null when the sprite has a real picture.
    const SpritePlaceholder* placeholder() const { return _placeholder ? &*_placeholder : nullptr; }

    // Outlines for polygon colliders, in local world units around the pivot; by default one
    // shape, the sprite's rectangle.
    int GetPhysicsShapeCount() const { return static_cast<int>(_physicsShapes.size()); }
    int GetPhysicsShapePointCount(int index) const;
    // Empty for an index out of range.
    const std::vector<Vector2>& GetPhysicsShape(int index) const;
    void OverridePhysicsShapes(std::vector<std::vector<Vector2>> shapes);

private:
    Sprite() = default;
    void Init(const Rect& rect, const Vector2& pivot, float pixelsPerUnit, const Vector4& border);

    std::shared_ptr<Texture2D> _texture;
    Rect _rect;
    Vector2 _pivot{0.5f, 0.5f};
    float _pixelsPerUnit = DEFAULT_PIXELS_PER_UNIT;
    Vector4 _border;
    Vector2 _uvMin{0.0f, 0.0f};
    Vector2 _uvMax{1.0f, 1.0f};
    std::optional<SpritePlaceholder> _placeholder;
    std::vector<std::vector<Vector2>> _physicsShapes;
};

}  // namespace Engine
