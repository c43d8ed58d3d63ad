#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace Engine {

class Texture;
struct SpritePlaceholder;

struct UIVertex {
    Vector2 position;  // in the graphic's local space
    Vector2 uv;
    Color color;
};

// A run of triangles with one texture (or placeholder look).
struct UIMeshPart {
    const Texture* texture = nullptr;
    const SpritePlaceholder* placeholder = nullptr;
    uint32_t firstVertex = 0, vertexCount = 0;
    uint32_t firstIndex = 0, indexCount = 0;
};

// What a graphic draws, in its own rectangle's space. Indices count from the part's first vertex.
class UIMesh {
public:
    void Clear();
    void BeginPart(const Texture* texture, const SpritePlaceholder* placeholder);
    uint32_t AddVertex(const Vector2& position, const Vector2& uv, const Color& color);
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
    // Corners from the bottom left, counter-clockwise.
    void AddQuad(const Vector2& min, const Vector2& max, const Vector2& uvMin, const Vector2& uvMax,
                 const Color& color);

    const std::vector<UIVertex>& vertices() const { return _vertices; }
    const std::vector<uint32_t>& indices() const { return _indices; }
    const std::vector<UIMeshPart>& parts() const { return _parts; }
    // Total covered area (triangles counted once each), for tests and checks.
    float Area() const;

private:
    void Close();
    std::vector<UIVertex> _vertices;
    std::vector<uint32_t> _indices;
    std::vector<UIMeshPart> _parts;
};

}  // namespace Engine
