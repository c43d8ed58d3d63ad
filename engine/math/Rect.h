#pragma once

#include <string>

#include "engine/math/Vector2.h"

namespace Engine {

// Axis-aligned rectangle from its bottom-left corner (x, y) and its size.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float width_, float height_) : x(x_), y(y_), width(width_), height(height_) {}
    constexpr Rect(const Vector2& position, const Vector2& size) : Rect(position.x, position.y, size.x, size.y) {}
    static constexpr Rect MinMaxRect(float xMin, float yMin, float xMax, float yMax) {
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }
    static constexpr Rect zero() { return {}; }

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 position() const { return {x, y}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width / 2.0f, y + height / 2.0f}; }
    constexpr Vector2 min() const { return {xMin(), yMin()}; }
    constexpr Vector2 max() const { return {xMax(), yMax()}; }

    // Moves the rectangle, keeping its size.
    constexpr void SetCenter(const Vector2& c) { x = c.x - width / 2.0f, y = c.y - height / 2.0f; }

    // Min edges inside, max edges outside, so rectangles that tile a grid share no point.
    // `allowInverse` also accepts negative width or height.
    bool Contains(const Vector2& point, bool allowInverse = false) const;
    // True when the interiors overlap; touching edges do not count.
    bool Overlaps(const Rect& other, bool allowInverse = false) const;

    std::string ToString() const;  // "(x:1.00, y:2.00, width:3.00, height:4.00)"

    friend constexpr bool operator==(const Rect&, const Rect&) = default;  // exact
};

}  // namespace Engine
