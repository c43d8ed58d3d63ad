#pragma once

#include <cstdint>

#include "engine/render/DrawList.h"
#include "engine/render/DrawMath.h"

namespace Engine {

// What a renderer's Emit writes through. Each BeginItem starts a run of triangles with one
// texture and look; the vertices and triangles added after it belong to that run. The writer
// fills in the renderer's sorting data and masks itself.
class DrawListWriter {
public:
    explicit DrawListWriter(DrawList& list) : _list(list) {}

    void BeginItem(EDrawItemKind kind, const Texture* texture, const Material* material,
                   const SpritePlaceholder* placeholder = nullptr);
    // The index of the new vertex within the current item.
    std::uint32_t AddVertex(const Vector3& position, const Vector2& uv, const Color32& color) {
        const auto index = static_cast<std::uint32_t>(_list.vertices.size()) - _firstVertex;
        _list.vertices.push_back({position, uv, color});
        return index;
    }
    std::uint32_t AddVertex(const Vector3& position, const Vector2& uv, const Color& color) {
        return AddVertex(position, uv, ToBytes(color));
    }
    // Room for `count` vertices written in place (a big run at once); `first` gets the index of
    // the first of them within the current item.
    DrawVertex* AppendVertices(std::uint32_t count, std::uint32_t& first) {
        const size_t at = _list.vertices.size();
        first = static_cast<std::uint32_t>(at) - _firstVertex;
        _list.vertices.resize(at + count);
        return _list.vertices.data() + at;
    }
    std::uint32_t* AppendIndices(std::uint32_t count) {
        const size_t at = _list.indices.size();
        _list.indices.resize(at + count);
        return _list.indices.data() + at;
    }
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        _list.indices.push_back(a);
        _list.indices.push_back(b);
        _list.indices.push_back(c);
    }
    // Four corners counter-clockwise from the bottom left, with their texture coordinates.
    void AddQuad(const Vector3& bottomLeft, const Vector3& bottomRight, const Vector3& topRight, const Vector3& topLeft,
                 const Vector2& uvMin, const Vector2& uvMax, const Color& color);
    // Room for this many more, so a big emitter grows the storage once.
    void Reserve(std::uint32_t vertices, std::uint32_t indices);

    // A mask's shape (masks only).
    void BeginMask(const SpriteMask* mask, const Texture* texture, const SpritePlaceholder* placeholder,
                   float alphaCutoff);

    // Engine side.
    void BeginRenderer(const Renderer* renderer, int sortingOrder, float depth, int layer,
                       EMaskInteraction maskInteraction, std::uint32_t firstMask, std::uint32_t maskCount);
    // Drops the renderer's items that got no triangle.
    void EndRenderer();

private:
    void CloseCurrent();

    DrawList& _list;
    const Renderer* _renderer = nullptr;
    int _sortingOrder = 0;
    float _depth = 0;
    int _layer = 0;
    EMaskInteraction _maskInteraction = EMaskInteraction::None;
    std::uint32_t _firstMask = 0, _maskCount = 0;
    std::uint32_t _rendererFirstItem = 0;
    std::uint32_t _firstVertex = 0;  // of the current item or mask
    bool _inMask = false;
    bool _open = false;
};

}  // namespace Engine
