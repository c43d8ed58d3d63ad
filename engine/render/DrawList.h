#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

namespace Engine {

class Camera;
class Material;
class RenderTexture;
class SpriteMask;
class Texture;
struct SpritePlaceholder;

enum class EDrawItemKind : std::uint8_t {
    Sprite,
    SlicedSprite,
    // Triangles of any source: mesh renderers, and the skeleton's slots.
    Mesh,
    Line,
    Trail,
    Particles,
};

// One corner of a triangle, already in world space, with its tint in bytes (as the backends
// hand colours to the GPU).
struct DrawVertex {
    Vector3 position;
    Vector2 uv;
    Color32 color;
};

// A run of triangles drawn with one texture and one look. Indices count from the item's first
// vertex (as SDL_RenderGeometry takes them).
struct DrawItem {
    EDrawItemKind kind = EDrawItemKind::Sprite;
    EMaskInteraction maskInteraction = EMaskInteraction::None;
    const Renderer* renderer = nullptr;
    const Texture* texture = nullptr;    // null: the vertex colours alone
    const Material* material = nullptr;  // null: the plain sprite look
    // Set when the picture is missing: the backend fills the item's quad with this look.
    const SpritePlaceholder* placeholder = nullptr;
    std::uint32_t firstVertex = 0, vertexCount = 0;
    std::uint32_t firstIndex = 0, indexCount = 0;
    // The masks that shape this item (DrawList::maskRefs): visible inside, it shows only where at
    // least one of them covers; visible outside, only where none does.
    std::uint32_t firstMask = 0, maskCount = 0;
    int sortingOrder = 0;
    float depth = 0;  // world z of the renderer
    int layer = 0;    // the object's layer, matched against a camera's culling mask
};

// A mask's shape: where its sprite's alpha is above the cut-off.
struct DrawMask {
    const SpriteMask* mask = nullptr;
    const Texture* texture = nullptr;
    const SpritePlaceholder* placeholder = nullptr;
    float alphaCutoff = 0.2f;
    std::uint32_t firstVertex = 0, vertexCount = 0;
    std::uint32_t firstIndex = 0, indexCount = 0;
};

// What one camera draws, in the order cameras draw (ascending depth).
struct CameraDraw {
    const Camera* camera = nullptr;
    const RenderTexture* target = nullptr;  // null: the screen
    Rect pixelRect;                         // on the target, origin bottom left
    Color backgroundColor;
    bool clear = true;
    // World to target pixels (origin bottom left); z is the distance in front of the camera.
    Matrix4x4 worldToScreen;
    std::uint32_t firstItem = 0, itemCount = 0;  // into DrawList::cameraItems
};

// Everything visible this frame, sorted as it is drawn. The render phase rebuilds it in place
// every frame (the storage is kept, so a steady scene allocates nothing); the backends read it.
struct DrawList {
    std::vector<DrawVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<DrawItem> items;
    std::vector<DrawMask> masks;
    std::vector<std::uint32_t> maskRefs;  // indices into masks
    std::vector<CameraDraw> cameras;
    std::vector<std::uint32_t> cameraItems;  // indices into items, per camera in drawing order
    int frame = -1;

    std::span<const std::uint32_t> ItemsOf(const CameraDraw& camera) const {
        return std::span<const std::uint32_t>(cameraItems).subspan(camera.firstItem, camera.itemCount);
    }
    std::span<const std::uint32_t> MasksOf(const DrawItem& item) const {
        return std::span<const std::uint32_t>(maskRefs).subspan(item.firstMask, item.maskCount);
    }
    std::span<const DrawVertex> VerticesOf(const DrawItem& item) const {
        return std::span<const DrawVertex>(vertices).subspan(item.firstVertex, item.vertexCount);
    }
    std::span<const std::uint32_t> IndicesOf(const DrawItem& item) const {
        return std::span<const std::uint32_t>(indices).subspan(item.firstIndex, item.indexCount);
    }
    void Clear() {
        vertices.clear();
        indices.clear();
        items.clear();
        masks.clear();
        maskRefs.clear();
        cameras.clear();
        cameraItems.clear();
    }
};

}  // namespace Engine
