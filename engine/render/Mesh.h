#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Engine {

// Triangles built at run time: vertices in the owner's local space, texture coordinates and
// colours per vertex, three indices per triangle. Rewriting the vertices of the same count
// reuses the storage, so a mesh can be reshaped every drag sample without allocating.
class Mesh final : public Object {
public:
    static std::shared_ptr<Mesh> Create() { return std::make_shared<Mesh>(); }

    std::string name;

    const std::vector<Vector3>& vertices() const { return _vertices; }
    int vertexCount() const { return static_cast<int>(_vertices.size()); }
    // Also recomputes the bounds. Fewer vertices than the triangles use logs an error and leaves
    // the vertices as they were (clear the mesh or set the triangles first).
    void SetVertices(const std::vector<Vector3>& vertices);
    const std::vector<int>& triangles() const { return _triangles; }
    // Three indices per triangle, each below the vertex count; anything else logs an error and
    // leaves the triangles as they were.
    void SetTriangles(const std::vector<int>& triangles);
    // Per vertex; a list of another length than the vertices is ignored when drawing.
    const std::vector<Vector2>& uv() const { return _uv; }
    void SetUVs(const std::vector<Vector2>& uv);
    const std::vector<Color>& colors() const { return _colors; }
    void SetColors(const std::vector<Color>& colors);
    const std::vector<Vector3>& normals() const { return _normals; }

    const Bounds& bounds() const { return _bounds; }
    void RecalculateBounds();
    // Area-weighted vertex normals from the triangles (a flat mesh facing the camera gets
    // (0, 0, -1) everywhere).
    void RecalculateNormals();
    void Clear();

    // Bumped by every change.
    uint32_t version() const { return _version; }

private:
    std::vector<Vector3> _vertices;
    std::vector<int> _triangles;
    std::vector<Vector2> _uv;
    std::vector<Color> _colors;
    std::vector<Vector3> _normals;
    Bounds _bounds;
    uint32_t _version = 1;
};

}  // namespace Engine
