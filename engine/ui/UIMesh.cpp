/*
 * Builds the triangles of a graphic in three arrays: vertices, indices and parts. BeginPart opens
 * a part, the Add methods append to the last one, and its counts are kept up to date on the way.
 * Indices are relative to the part's first vertex, so a reader has to add firstVertex back, as
 * Area does.
 */
#include "engine/ui/UIMesh.h"

#include <cmath>

namespace Engine {

void UIMesh::Clear() {
    _vertices.clear();
    _indices.clear();
    _parts.clear();
}

void UIMesh::Close() {
    if (_parts.empty()) return;
    UIMeshPart& p = _parts.back();
    p.vertexCount = static_cast<uint32_t>(_vertices.size()) - p.firstVertex;
    p.indexCount = static_cast<uint32_t>(_indices.size()) - p.firstIndex;
}

void UIMesh::BeginPart(const Texture* texture, const SpritePlaceholder* placeholder) {
    // Must come before the new part is added, since Close works on the last one.
    Close();
    UIMeshPart& p = _parts.emplace_back();
    p.texture = texture;
    p.placeholder = placeholder;
    p.firstVertex = static_cast<uint32_t>(_vertices.size());
    p.firstIndex = static_cast<uint32_t>(_indices.size());
}

uint32_t UIMesh::AddVertex(const Vector2& position, const Vector2& uv, const Color& color) {
    // A vertex without a part opens one with neither texture nor placeholder.
    if (_parts.empty()) BeginPart(nullptr, nullptr);
    // In a part that starts at vertex 4, with 6 vertices stored so far, the new one gets index 2.
    const uint32_t index = static_cast<uint32_t>(_vertices.size()) - _parts.back().firstVertex;
    _vertices.push_back({position, uv, color});
    _parts.back().vertexCount = index + 1;
    return index;
}

// Takes indices that AddVertex returned for the current part. With no part open the triangle is
// dropped.
void UIMesh::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    if (_parts.empty()) return;
    _indices.push_back(a);
    _indices.push_back(b);
    _indices.push_back(c);
    _parts.back().indexCount = static_cast<uint32_t>(_indices.size()) - _parts.back().firstIndex;
}

void UIMesh::AddQuad(const Vector2& min, const Vector2& max, const Vector2& uvMin, const Vector2& uvMax,
                     const Color& color) {
    const uint32_t a = AddVertex(min, uvMin, color);
    const uint32_t b = AddVertex(Vector2(max.x, min.y), Vector2(uvMax.x, uvMin.y), color);
    const uint32_t c = AddVertex(max, uvMax, color);
    const uint32_t d = AddVertex(Vector2(min.x, max.y), Vector2(uvMin.x, uvMax.y), color);
    // Both triangles share the diagonal from a to c, so a quad costs four vertices and six
    // indices.
    AddTriangle(a, b, c);
    AddTriangle(a, c, d);
}

float UIMesh::Area() const {
    float area = 0;
    for (const UIMeshPart& p : _parts) {
        // Adding to i avoids the unsigned wrap that indexCount - 2 would have on an empty part.
        for (uint32_t i = 0; i + 2 < p.indexCount; i += 3) {
            const Vector2 a = _vertices[p.firstVertex + _indices[p.firstIndex + i]].position;
            const Vector2 b = _vertices[p.firstVertex + _indices[p.firstIndex + i + 1]].position;
            const Vector2 c = _vertices[p.firstVertex + _indices[p.firstIndex + i + 2]].position;
            // Half the cross product of two edges; fabs makes the winding irrelevant. A 2 by 3
            // quad gives 3 + 3 = 6.
            area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
        }
    }
    return area;
}

}  // namespace Engine
