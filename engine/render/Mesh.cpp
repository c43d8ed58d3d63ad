/*
 * Stores run-time triangle geometry and checks it on the way in, so that readers can follow an
 * index without testing it. A list that fails its check is logged and dropped before any field
 * changes. Indices are measured against the vertices already held, so a new mesh needs its
 * vertices before its triangles. Both of those setters refresh the bounds, while normals change
 * only when asked for or cleared.
 */
#include "engine/render/Mesh.h"

#include <string>

#include "engine/core/Debug.h"

namespace Engine {

void Mesh::SetVertices(const std::vector<Vector3>& vertices) {
    // Every triangle index is below the current count; only a shorter list can break that.
    if (vertices.size() < _vertices.size()) {
        // Going from five vertices to three with a triangle {0, 1, 4} stops at index 4, since 4 >=
        // 3.
        for (int i : _triangles) {
            if (static_cast<size_t>(i) >= vertices.size()) {
                Debug::LogError("Mesh '" + name + "': " + std::to_string(vertices.size()) +
                                " vertices are fewer than the triangles use (index " + std::to_string(i) + ").");
                return;
            }
        }
    }
    _vertices = vertices;
    RecalculateBounds();
    ++_version;
}

void Mesh::SetTriangles(const std::vector<int>& triangles) {
    if (triangles.size() % 3 != 0) {
        Debug::LogError("Mesh '" + name + "': " + std::to_string(triangles.size()) +
                        " triangle indices is not a multiple of 3.");
        return;
    }
    for (int i : triangles) {
        if (i < 0 || i >= vertexCount()) {
            Debug::LogError("Mesh '" + name + "': triangle index " + std::to_string(i) + " is outside the " +
                            std::to_string(vertexCount()) + " vertices.");
            return;
        }
    }
    _triangles = triangles;
    RecalculateBounds();
    ++_version;
}

void Mesh::SetUVs(const std::vector<Vector2>& uv) {
    _uv = uv;
    ++_version;
}

void Mesh::SetColors(const std::vector<Color>& colors) {
    _colors = colors;
    ++_version;
}

void Mesh::RecalculateBounds() {
    if (_vertices.empty()) {
        _bounds = Bounds();
        return;
    }
    // Starting from a real vertex keeps the origin out of the box when the mesh lies away from it.
    Vector3 lo = _vertices[0], hi = _vertices[0];
    for (const Vector3& v : _vertices) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    _bounds.SetMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
    // Resetting to zero first keeps a second call from adding to the old sums.
    _normals.assign(_vertices.size(), Vector3::zero);
    for (size_t t = 0; t + 2 < _triangles.size(); t += 3) {
        const auto a = static_cast<size_t>(_triangles[t]);
        const auto b = static_cast<size_t>(_triangles[t + 1]);
        const auto c = static_cast<size_t>(_triangles[t + 2]);
        // Left-handed: clockwise triangles seen from the camera face it (-z).
        const Vector3 n = Vector3::Cross(_vertices[b] - _vertices[a], _vertices[c] - _vertices[a]);
        // The cross product is left at full length, twice the triangle's area, so larger triangles
        // pull a shared vertex's normal harder.
        _normals[a] += n;
        _normals[b] += n;
        _normals[c] += n;
    }
    for (Vector3& n : _normals) n = n.normalized();
    ++_version;
}

void Mesh::Clear() {
    _vertices.clear();
    _triangles.clear();
    _uv.clear();
    _colors.clear();
    _normals.clear();
    _bounds = Bounds();
    ++_version;
}

}  // namespace Engine
