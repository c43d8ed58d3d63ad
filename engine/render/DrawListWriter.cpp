/*
 * Appends renderers' geometry to one DrawList, where items and masks are ranges over shared vertex
 * and index arrays. BeginRenderer stores the sorting and mask values, BeginItem or BeginMask opens
 * a run, and the Add and Append calls grow the arrays. A run's counts are filled in when the next
 * run opens or EndRenderer is called. EndRenderer has to come before the next BeginRenderer, which
 * clears the open flag without filling in counts.
 */
#include "engine/render/DrawListWriter.h"

namespace Engine {

void DrawListWriter::BeginRenderer(const Renderer* renderer, int sortingOrder, float depth, int layer,
                                   EMaskInteraction maskInteraction, std::uint32_t firstMask, std::uint32_t maskCount) {
    _renderer = renderer;
    // With no mask to stay out of, "outside masks" is plain drawing.
    _maskInteraction = maskCount == 0 && maskInteraction == EMaskInteraction::VisibleOutsideMask
                           ? EMaskInteraction::None
                           : maskInteraction;
    _sortingOrder = sortingOrder;
    _depth = depth;
    _layer = layer;
    _firstMask = firstMask;
    _maskCount = maskCount;
    // Marks where this renderer's items start, so that EndRenderer leaves the items of earlier
    // renderers alone.
    _rendererFirstItem = static_cast<std::uint32_t>(_list.items.size());
    _open = false;
    _inMask = false;
}

// Counts come from how far the arrays grew since the run began: one opened at vertex 8 and closed
// at 12 gets a vertexCount of 4. This relies on the open run being the last item or mask, so a new
// entry may be added only after this call.
void DrawListWriter::CloseCurrent() {
    if (!_open) return;
    const auto vertexEnd = static_cast<std::uint32_t>(_list.vertices.size());
    const auto indexEnd = static_cast<std::uint32_t>(_list.indices.size());
    if (_inMask) {
        DrawMask& m = _list.masks.back();
        m.vertexCount = vertexEnd - m.firstVertex;
        m.indexCount = indexEnd - m.firstIndex;
    } else {
        DrawItem& item = _list.items.back();
        item.vertexCount = vertexEnd - item.firstVertex;
        item.indexCount = indexEnd - item.firstIndex;
    }
    _open = false;
}

void DrawListWriter::BeginItem(EDrawItemKind kind, const Texture* texture, const Material* material,
                               const SpritePlaceholder* placeholder) {
    CloseCurrent();
    DrawItem& item = _list.items.emplace_back();
    item.kind = kind;
    item.maskInteraction = _maskInteraction;
    item.renderer = _renderer;
    item.texture = texture;
    item.material = material;
    item.placeholder = placeholder;
    // Vertex indices are counted from here, so they restart at 0 for each item: with 8 vertices
    // already in the list, the next one is index 0 of this item.
    item.firstVertex = _firstVertex = static_cast<std::uint32_t>(_list.vertices.size());
    item.firstIndex = static_cast<std::uint32_t>(_list.indices.size());
    item.firstMask = _firstMask;
    item.maskCount = _maskCount;
    item.sortingOrder = _sortingOrder;
    item.depth = _depth;
    item.layer = _layer;
    _inMask = false;
    _open = true;
}

void DrawListWriter::BeginMask(const SpriteMask* mask, const Texture* texture, const SpritePlaceholder* placeholder,
                               float alphaCutoff) {
    CloseCurrent();
    DrawMask& m = _list.masks.emplace_back();
    m.mask = mask;
    m.texture = texture;
    m.placeholder = placeholder;
    m.alphaCutoff = alphaCutoff;
    m.firstVertex = _firstVertex = static_cast<std::uint32_t>(_list.vertices.size());
    m.firstIndex = static_cast<std::uint32_t>(_list.indices.size());
    _inMask = true;
    _open = true;
}

void DrawListWriter::AddQuad(const Vector3& bottomLeft, const Vector3& bottomRight, const Vector3& topRight,
                             const Vector3& topLeft, const Vector2& uvMin, const Vector2& uvMax, const Color& color) {
    const Color32 c = ToBytes(color);
    std::uint32_t a = 0;
    DrawVertex* v = AppendVertices(4, a);
    v[0] = {bottomLeft, uvMin, c};
    v[1] = {bottomRight, Vector2(uvMax.x, uvMin.y), c};
    v[2] = {topRight, uvMax, c};
    v[3] = {topLeft, Vector2(uvMin.x, uvMax.y), c};
    std::uint32_t* i = AppendIndices(6);
    // Two triangles share the diagonal from bottom left to top right, both counter-clockwise. For
    // a second quad in the same item a is 4, which gives 4, 5, 6 and 4, 6, 7.
    i[0] = a;
    i[1] = a + 1;
    i[2] = a + 2;
    i[3] = a;
    i[4] = a + 2;
    i[5] = a + 3;
}

void DrawListWriter::Reserve(std::uint32_t vertices, std::uint32_t indices) {
    // Half as much again is reserved, so a row of small requests does not reallocate each time:
    // 100 vertices held and 20 asked for reserve 180.
    if (_list.vertices.capacity() < _list.vertices.size() + vertices)
        _list.vertices.reserve((_list.vertices.size() + vertices) * 3 / 2);
    if (_list.indices.capacity() < _list.indices.size() + indices)
        _list.indices.reserve((_list.indices.size() + indices) * 3 / 2);
}

void DrawListWriter::EndRenderer() {
    CloseCurrent();
    // Drop empty runs; what they added (nothing) leaves the vertex and index arrays as they are.
    auto& items = _list.items;
    // Compacts in place and keeps the order: with index counts 6, 0, 6 the third item moves into
    // the second slot and the list shrinks by one. Masks are not compacted, so the firstMask of
    // the kept items still points at the right entry.
    size_t kept = _rendererFirstItem;
    for (size_t i = _rendererFirstItem; i < items.size(); ++i) {
        if (items[i].indexCount == 0) continue;
        if (kept != i) items[kept] = items[i];
        ++kept;
    }
    items.resize(kept);
    _renderer = nullptr;
}

}  // namespace Engine
