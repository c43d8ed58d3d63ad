#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/platform/sdl/SdlTextures.h"
#include "engine/platform/sdl/SkeletonLooks.h"
#include "engine/render/DrawList.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace Engine {

class Material;

// Draws the engine's draw lists with an SDL renderer: every camera in depth order into the screen
// or its target texture, the scene's skeletons in their places among the renderers, then the
// overlay canvases. Triangles go out as SDL_RenderGeometry runs; masks, the spotlight, blur and
// the arc are drawn through temporary layers and blend modes. The same code serves the window
// and offscreen frames.
class SdlPainter {
public:
    explicit SdlPainter(SDL_Renderer* renderer);
    ~SdlPainter();
    SdlPainter(const SdlPainter&) = delete;
    SdlPainter& operator=(const SdlPainter&) = delete;

    // Onto `screen` (null: the window itself), `width` x `height` pixels.
    void Paint(const DrawList& scene, const DrawList* overlay, SDL_Texture* screen, int width, int height);
    // This frame's lists as the render and UI modules built them.
    void PaintFrame(SDL_Texture* screen, int width, int height);

    SdlTextures& textures() { return _textures; }
    // SDL_RenderGeometry calls of the last frame (for the benchmark and tests of batching).
    int geometryCalls() const { return _geometryCalls; }

private:
    struct DrawRef {
        const DrawList* list;
        std::uint32_t item;
    };
    // Where triangles currently land, in pixels with the origin at the top left.
    struct Surface {
        SDL_Texture* texture = nullptr;  // null: the window
        int width = 0, height = 0;
    };

    void PaintCamera(const DrawList& list, const CameraDraw& camera, bool withSkeletons);
    void MergeSkeletons(const CameraDraw& camera);
    void DrawRun(std::size_t from, std::size_t to);
    void DrawMaskedRun(std::size_t from, std::size_t to);
    void DrawWithLook(const DrawRef& ref);

    // Plain drawing, batched while the texture stays the same.
    void Queue(const DrawRef& ref);
    void Flush();
    SDL_Texture* TextureOf(const DrawItem& item);

    void Bind(SDL_Texture* texture);
    void ApplyClip();
    SDL_Texture* BeginLayer(int slot);
    void CompositeLayer(SDL_Texture* layer);
    void DrawMasks(const DrawList& list, const DrawItem& item, int blendKind);
    void Spotlight(const Material& material);
    void Blur(SDL_Texture* layer, int slot, float amount);
    void CutArc(const DrawList& list, const DrawItem& item, float degrees);
    void ScreenPoint(const Vector3& world, float& x, float& y) const;

    SDL_Renderer* _renderer;
    SdlTextures _textures;
    SkeletonLooks _skeletons;

    Surface _screen;
    Surface _bound;         // the camera's surface
    SDL_Texture* _current;  // the texture triangles land on now (a layer or _bound.texture)
    int _clipX = 0, _clipY = 0, _clipW = 0, _clipH = 0;
    Matrix4x4 _worldToScreen;
    int _nextSlot = 0;

    std::vector<DrawRef> _sequence;
    std::vector<SDL_Vertex> _vertices;
    std::vector<int> _indices;
    SDL_Texture* _batchTexture = nullptr;
    int _batchBlend = 1;  // an SDL_BlendMode
    Color _tint = Color::white;
    int _geometryCalls = 0;
};

}  // namespace Engine
