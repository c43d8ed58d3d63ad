/*
 * Turns the mesh held by the object's MeshFilter into one draw item with world-space vertices.
 * FindMesh supplies the mesh to both the bounds and the drawing, and both read its arrays afresh
 * on each call, so a reshaped mesh needs no notice to the renderer. An object without a filter,
 * mesh or triangles adds no item.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawListWriter.h"
#include "engine/render/DrawMath.h"

namespace Engine {

const Mesh* MeshRenderer::FindMesh() const {
    // The found filter is remembered; while there is none, each call searches again, so one added
    // later is picked up.
    MeshFilter* filter = _filter.Get();
    if (!filter) {
        filter = GetComponent<MeshFilter>();
        _filter = filter;
    }
    return filter ? filter->mesh.get() : nullptr;
}

Bounds MeshRenderer::bounds() const {
    const Mesh* mesh = FindMesh();
    if (!mesh || mesh->vertexCount() == 0) return Bounds();
    const Matrix4x4& m = transform()->localToWorldMatrix();
    const auto& v = mesh->vertices();
    // The box starts as a point on the first transformed vertex, which keeps the world origin out.
    Bounds b(m.MultiplyPoint3x4(v[0]), Vector3::zero);
    for (const Vector3& p : v) b.Encapsulate(m.MultiplyPoint3x4(p));
    return b;
}

void MeshRenderer::Emit(DrawListWriter& out) const {
    const Mesh* mesh = FindMesh();
    if (!mesh || mesh->triangles().empty()) return;
    const Material* mat = sharedMaterials.empty() ? nullptr : sharedMaterials.front().get();
    const Texture* texture = mat ? mat->mainTexture().get() : nullptr;
    const Color tint = mat ? mat->color() : Color::white;
    const Matrix4x4& m = transform()->localToWorldMatrix();
    const auto& vertices = mesh->vertices();
    const auto& uv = mesh->uv();
    const auto& colors = mesh->colors();
    const bool hasUv = uv.size() == vertices.size();
    const bool hasColors = colors.size() == vertices.size();
    const auto& tris = mesh->triangles();
    out.BeginItem(EDrawItemKind::Mesh, texture, mat, nullptr);
    std::uint32_t first = 0;
    DrawVertex* v = out.AppendVertices(static_cast<std::uint32_t>(vertices.size()), first);
    const Color32 plain = ToBytes(tint);
    for (size_t i = 0; i < vertices.size(); ++i)
        v[i] = {LocalPoint(m, vertices[i]), hasUv ? uv[i] : Vector2::zero,
                hasColors ? ToBytes(colors[i] * tint) : plain};
    std::uint32_t* idx = out.AppendIndices(static_cast<std::uint32_t>(tris.size()));
    // Mesh indices count from 0, so they are shifted to where this item's vertices begin: with
    // first at 8, index 4 becomes 12.
    for (size_t t = 0; t < tris.size(); ++t) idx[t] = first + static_cast<std::uint32_t>(tris[t]);
}

}  // namespace Engine
