/*
 * Turns the scene's and overlay's draw lists into SDL geometry calls, camera by camera.
 * PaintCamera sets the surface, clip and transform, gathers the items into _sequence, merges in
 * the skeletons and hands the lot to DrawRun. Plain items are batched by Queue and sent by Flush;
 * masked items and those with a special look are first drawn on a transparent layer, which is
 * shaped and then composited onto what lies below. Queued vertices belong to the target bound when
 * they were queued, so Flush has to come before a change of target. _current holds the target
 * being drawn on, and _nextSlot the first free layer slot.
 */
#include "engine/platform/sdl/SdlPainter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/HierarchyOrder.h"
#include "engine/render/Material.h"
#include "engine/render/RenderModel.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/ui/OverlayDrawList.h"

namespace Engine {

namespace {

// Layers hold premultiplied colour (drawing with plain alpha blending onto clear black gives
// that), so they go onto what is below them with "one, one minus source alpha".
SDL_BlendMode Premultiplied() {
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                      SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}
// What is drawn takes away what is below it, in proportion to its alpha.
SDL_BlendMode Erase() {
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                      SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                      SDL_BLENDOPERATION_ADD);
}
// What is below stays only where what is drawn covers it.
SDL_BlendMode KeepCovered() {
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                      SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}
// Plain addition of colour and alpha, used by Blur to average its weighted copies.
SDL_BlendMode Sum() {
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD,
                                      SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD);
}

// True for items that need a layer of their own; no material counts as a plain sprite.
bool HasLook(const Material* m) { return m && m->look() != EMaterialLook::Sprite; }

// The camera's pixel rectangle on its surface, origin bottom left, as SDL's top-left one.
SDL_Rect CameraArea(const Rect& r, int width, int height) {
    // The edges are rounded, not the size, so two viewports that meet at a fraction of a pixel
    // leave no gap. On a 1280 x 720 surface the rectangle (0, 0, 640, 360) becomes x 0, y 360, 640
    // x 360. Clamping can leave a width or height of 0, which PaintCamera checks for.
    const int x0 = std::clamp(static_cast<int>(std::lround(r.x)), 0, width);
    const int x1 = std::clamp(static_cast<int>(std::lround(r.x + r.width)), 0, width);
    const int y0 = std::clamp(static_cast<int>(std::lround(height - (r.y + r.height))), 0, height);
    const int y1 = std::clamp(static_cast<int>(std::lround(height - r.y)), 0, height);
    return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

// A camera that draws on the screen and clears all of it with an opaque colour.
bool CoversScreen(const CameraDraw& camera, int width, int height) {
    // A background that is partly transparent does not count, as the window must end up opaque.
    if (camera.target || !camera.clear || camera.backgroundColor.a < 1.0f) return false;
    const SDL_Rect a = CameraArea(camera.pixelRect, width, height);
    return a.x == 0 && a.y == 0 && a.w == width && a.h == height;
}

// Compares mask ranges by index, which has meaning only within one draw list; DrawRun checks that
// the lists match first.
bool SameMasking(const DrawItem& a, const DrawItem& b) {
    return a.maskInteraction == b.maskInteraction && a.firstMask == b.firstMask && a.maskCount == b.maskCount;
}

// Multiplies a colour byte by a tint and holds it to 0 to 255: 200 at 0.5 gives 100, and 200 at 2
// gives 255 instead of wrapping round.
std::uint8_t Scale(std::uint8_t byte, float k) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(byte * k), 0l, 255l));
}

constexpr int LAYER_SLOTS = 16;  // layers in use at once (a blurred item inside a mask: two and its halvings)
constexpr int MAX_BLUR_LEVELS = 5;
constexpr float ARC_STEP_DEGREES = 5.0f;
// Strongest blur allowed: ceil(10 / 2) = 5 halvings, which matches MAX_BLUR_LEVELS.
constexpr float MAX_BLUR = 10.0f;

}  // namespace

SdlPainter::SdlPainter(SDL_Renderer* renderer) : _renderer(renderer), _textures(renderer), _current(nullptr) {}

SdlPainter::~SdlPainter() = default;

// Uses the overlay list already built for this frame, or builds one if the current list is from
// another frame.
void SdlPainter::PaintFrame(SDL_Texture* screen, int width, int height) {
    const DrawList& scene = RenderModel::FrameList();
    const DrawList& overlay =
        OverlayDrawList::Current().frame == Time::frameCount() ? OverlayDrawList::Current() : OverlayDrawList::Build();
    Paint(scene, &overlay, screen, width, height);
}

void SdlPainter::Paint(const DrawList& scene, const DrawList* overlay, SDL_Texture* screen, int width, int height) {
    _geometryCalls = 0;
    // No layer is in use between frames, so slots are counted from 0 again.
    _nextSlot = 0;
    _screen = {screen, width, height};
    SDL_SetRenderTarget(_renderer, screen);
    SDL_RenderSetClipRect(_renderer, nullptr);
    // Outside every camera's viewport the window is black (the bars of odd aspects). A first
    // camera that clears all of it clears it itself.
    if (!(!scene.cameras.empty() && CoversScreen(scene.cameras.front(), width, height))) {
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
        SDL_RenderClear(_renderer);
    }

    // Built once, before the cameras, because each scene camera merges from the same list. The
    // overlay is painted without skeletons.
    _skeletons.Build();
    for (const CameraDraw& camera : scene.cameras) PaintCamera(scene, camera, true);
    if (overlay)
        for (const CameraDraw& camera : overlay->cameras) PaintCamera(*overlay, camera, false);

    SDL_SetRenderTarget(_renderer, screen);
    SDL_RenderSetClipRect(_renderer, nullptr);
    _textures.EndFrame();
}

// Paints one camera on the screen or on its own render texture. A camera whose texture cannot be
// had, or whose area is empty after clamping, draws nothing.
void SdlPainter::PaintCamera(const DrawList& list, const CameraDraw& camera, bool withSkeletons) {
    Surface s = _screen;
    if (camera.target) {
        s.texture = _textures.Target(*camera.target);
        if (!s.texture) return;
        s.width = std::max(1, camera.target->width());
        s.height = std::max(1, camera.target->height());
    }
    // _bound gives the surface size that ScreenPoint and the layers use, so it must be set before
    // items are queued.
    _bound = s;
    _current = s.texture;
    Bind(_current);

    const SDL_Rect area = CameraArea(camera.pixelRect, s.width, s.height);
    if (area.w <= 0 || area.h <= 0) return;
    _clipX = area.x;
    _clipY = area.y;
    _clipW = area.w;
    _clipH = area.h;
    ApplyClip();
    if (camera.clear) {
        const Color32 bg(camera.backgroundColor);
        // Without blending, the background's alpha is written as it is, which keeps a transparent
        // background transparent in a render texture.
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(_renderer, bg.r, bg.g, bg.b, bg.a);
        // SDL_RenderClear ignores the clip rectangle, so it may be used only when the camera's
        // area is the whole surface. A smaller area is filled, or its neighbours would be wiped.
        if (_clipX == 0 && _clipY == 0 && _clipW == s.width && _clipH == s.height) {
            // The whole surface: a clear, which costs far less than filling it.
            SDL_RenderClear(_renderer);
        } else {
            const SDL_Rect area{_clipX, _clipY, _clipW, _clipH};
            SDL_RenderFillRect(_renderer, &area);
        }
    }
    _worldToScreen = camera.worldToScreen;

    _sequence.clear();
    for (std::uint32_t i : list.ItemsOf(camera)) _sequence.push_back({&list, i});
    if (withSkeletons) MergeSkeletons(camera);
    DrawRun(0, _sequence.size());
    Flush();
}

// Inserts each skeleton's parts into _sequence, which already holds the camera's items in drawing
// order. Consecutive parts with the same owner form one block, placed by the first part's layer,
// sorting order and depth.
void SdlPainter::MergeSkeletons(const CameraDraw& camera) {
    const DrawList& sk = _skeletons.list();
    const auto n = static_cast<std::uint32_t>(sk.items.size());
    // Without a camera object the mask has every bit set, so no layer in range is culled.
    const std::uint32_t cull = camera.camera ? static_cast<std::uint32_t>(camera.camera->cullingMask) : ~0u;
    std::uint32_t i = 0;
    while (i < n) {
        const Transform* owner = _skeletons.OwnerOf(i);
        std::uint32_t j = i + 1;
        while (j < n && _skeletons.OwnerOf(j) == owner) ++j;
        const DrawItem& s = sk.items[i];
        // The range check comes before the shift, since shifting a 32-bit value by 32 or more is
        // undefined.
        if (s.layer < 0 || s.layer >= 32 || !(cull & (1u << s.layer))) {
            i = j;
            continue;
        }
        // The renderers' own order: sorting order, then far before near, then the hierarchy.
        auto before = [&](const DrawRef& ref) {
            const DrawItem& item = ref.list->items[ref.item];
            if (item.sortingOrder != s.sortingOrder) return item.sortingOrder < s.sortingOrder;
            if (item.depth != s.depth) return item.depth > s.depth;
            const Transform* t =
                ref.list == &sk ? _skeletons.OwnerOf(ref.item) : (item.renderer ? item.renderer->transform() : nullptr);
            // Items with no transform to compare go before the skeleton, and so do those that tie
            // with it. Skeletons merged earlier therefore stay ahead of later ones on a full tie.
            return !t || HierarchyOrder::Compare(t, owner) <= 0;
        };
        // The binary search relies on _sequence being sorted in this same order; each insertion
        // keeps it so for the next skeleton.
        auto at = std::partition_point(_sequence.begin(), _sequence.end(), before);
        // The skeleton's parts go in as one block: one move of what follows, not one per part.
        const auto offset = at - _sequence.begin();
        // Opens the gap with placeholder entries, filled on the next line. For parts 3 to 5 going
        // in at offset 2, places 2 to 4 are opened and then point to parts 3, 4 and 5.
        _sequence.insert(_sequence.begin() + offset, j - i, DrawRef{&sk, 0});
        for (std::uint32_t k = i; k < j; ++k) _sequence[static_cast<size_t>(offset) + (k - i)] = DrawRef{&sk, k};
        i = j;
    }
}

// Draws entries from `from` up to but not including `to`, in order. With a plain item A, then B
// and C under the same masks, then a plain D, A is flushed, B and C share one layer, and D starts
// a new batch on the original target.
void SdlPainter::DrawRun(std::size_t from, std::size_t to) {
    std::size_t i = from;
    while (i < to) {
        const DrawRef ref = _sequence[i];
        const DrawItem& item = ref.list->items[ref.item];
        if (item.maskInteraction != EMaskInteraction::None && item.maskCount > 0) {
            // Neighbours shaped by the same masks share one layer.
            std::size_t j = i + 1;
            while (j < to && _sequence[j].list == ref.list &&
                   SameMasking(_sequence[j].list->items[_sequence[j].item], item))
                ++j;
            Flush();
            DrawMaskedRun(i, j);
            i = j;
            continue;
        }
        if (HasLook(item.material)) {
            // What is queued lies below this item and belongs on the present target, so it goes
            // out before a layer is bound.
            Flush();
            DrawWithLook(ref);
        } else {
            Queue(ref);
        }
        ++i;
    }
    Flush();
}

// Draws a run of items that share their masks on one layer, shapes that layer by the masks and
// puts it on the target that was current before. Without a free layer the run is not drawn.
void SdlPainter::DrawMaskedRun(std::size_t from, std::size_t to) {
    SDL_Texture* below = _current;
    SDL_Texture* layer = BeginLayer(_nextSlot);
    if (!layer) return;
    // Claims the slot before the items are drawn, since one with a look opens a layer of its own
    // and would otherwise clear this one.
    ++_nextSlot;
    for (std::size_t k = from; k < to; ++k) {
        const DrawRef ref = _sequence[k];
        if (HasLook(ref.list->items[ref.item].material)) {
            Flush();
            DrawWithLook(ref);
        } else {
            Queue(ref);
        }
    }
    Flush();
    const DrawRef first = _sequence[from];
    const DrawItem& item = first.list->items[first.item];
    if (item.maskInteraction == EMaskInteraction::VisibleOutsideMask) {
        // The layer is still bound here, so the masks erase straight from it.
        DrawMasks(*first.list, item, 0);
    } else if (SDL_Texture* cover = BeginLayer(_nextSlot)) {
        // Inside: the union of the masks, then the layer kept only where it covers.
        DrawMasks(*first.list, item, 1);
        // BeginLayer left the cover bound. The layer must be the target again before the cover is
        // copied over it, where each pixel is multiplied by the cover's alpha.
        _current = layer;
        Bind(layer);
        ApplyClip();
        SDL_SetTextureBlendMode(cover, KeepCovered());
        const SDL_Rect all{0, 0, _bound.width, _bound.height};
        SDL_RenderCopy(_renderer, cover, &all, &all);
    }
    --_nextSlot;
    _current = below;
    Bind(below);
    // SDL's clip rectangle does not carry over from one target to another, so it is set again
    // after each return to a target.
    ApplyClip();
    CompositeLayer(layer);
}

// Draws one item on its own layer, applies its material's look there and composites the result.
// Callers flush first and make sure there is a material. Where the look would change nothing, or
// no layer is free, the item is drawn directly as a plain sprite.
void SdlPainter::DrawWithLook(const DrawRef& ref) {
    const DrawItem& item = ref.list->items[ref.item];
    const Material& m = *item.material;
    float arc = 360;
    // So weak a blur would hardly show, so the cost of a layer and its halvings is spared.
    if (m.look() == EMaterialLook::Blur && m.GetFloat("_Blur") < 0.05f) {
        Queue(ref);
        Flush();
        return;
    }
    if (m.look() == EMaterialLook::RadialArc) {
        arc = m.GetFloat("_Arc2");
        // An arc of 0 or less shows nothing, and 360 or more is the full item; CutArc is thus
        // called with a value strictly between them.
        if (arc <= 0) return;
        if (arc >= 360) {
            Queue(ref);
            Flush();
            return;
        }
    }
    SDL_Texture* below = _current;
    SDL_Texture* layer = BeginLayer(_nextSlot);
    if (!layer) {
        Queue(ref);
        Flush();
        return;
    }
    ++_nextSlot;
    Queue(ref);
    Flush();
    switch (m.look()) {
        case EMaterialLook::Spotlight:
            Spotlight(m);
            break;
        case EMaterialLook::Blur:
            // Blur takes its slots from _nextSlot on, which already lies past this item's own
            // layer.
            Blur(layer, _nextSlot, std::min(MAX_BLUR, m.GetFloat("_Blur")));
            break;
        case EMaterialLook::RadialArc:
            CutArc(*ref.list, item, arc);
            break;
        case EMaterialLook::Sprite:
            break;
    }
    --_nextSlot;
    _current = below;
    Bind(below);
    ApplyClip();
    CompositeLayer(layer);
}

// A placeholder wins over a texture. Null is a valid answer: the item is then drawn in its vertex
// colours alone.
SDL_Texture* SdlPainter::TextureOf(const DrawItem& item) {
    if (item.placeholder) return _textures.PlaceholderLook(*item.placeholder);
    if (item.texture) return _textures.Picture(*item.texture);
    return nullptr;
}

void SdlPainter::ScreenPoint(const Vector3& p, float& x, float& y) const {
    const float* m = _worldToScreen.m;
    // The matrix is stored column by column, with the translation in 12 to 14. There is no
    // division by w, so worldToScreen has to give pixels directly; the next line turns y to count
    // from the top.
    x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
    y = static_cast<float>(_bound.height) - (m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13]);
}

// Adds an item's triangles to the current batch, sending the batch first if the texture or blend
// state differs. The target, _bound and _worldToScreen must already be those the item is meant
// for, as positions are worked out here and not in Flush.
void SdlPainter::Queue(const DrawRef& ref) {
    const DrawItem& item = ref.list->items[ref.item];
    SDL_Texture* texture = TextureOf(item);
    // Neighbours that share a texture and a blend state go out as one call.
    if (texture != _batchTexture || _batchBlend != SDL_BLENDMODE_BLEND) {
        Flush();
        _batchTexture = texture;
        _batchBlend = SDL_BLENDMODE_BLEND;
    }
    const Color tint = item.material ? item.material->color() : Color::white;
    const bool tinted = tint.r != 1 || tint.g != 1 || tint.b != 1 || tint.a != 1;
    // An item's indices count from its own first vertex. With 4 vertices already in the batch, its
    // 0, 1, 2 become 4, 5, 6. The base is taken after a possible Flush, which empties the
    // vertices.
    const auto base = static_cast<int>(_vertices.size());
    for (const DrawVertex& v : ref.list->VerticesOf(item)) {
        SDL_Vertex& out = _vertices.emplace_back();
        ScreenPoint(v.position, out.position.x, out.position.y);
        out.color = tinted ? SDL_Color{Scale(v.color.r, tint.r), Scale(v.color.g, tint.g), Scale(v.color.b, tint.b),
                                       Scale(v.color.a, tint.a)}
                           : SDL_Color{v.color.r, v.color.g, v.color.b, v.color.a};
        out.tex_coord.x = v.uv.x;
        // The engine's v runs from the bottom of the picture and SDL's from the top.
        out.tex_coord.y = 1.0f - v.uv.y;
    }
    for (std::uint32_t i : ref.list->IndicesOf(item)) _indices.push_back(base + static_cast<int>(i));
}

// Sends the batch as one call and resets it to empty, untextured and alpha blended. With nothing
// queued it draws nothing, so extra calls do no harm.
void SdlPainter::Flush() {
    if (!_indices.empty()) {
        // SDL takes the blend mode from the texture when there is one and from the renderer when
        // there is none.
        if (_batchTexture) {
            SDL_SetTextureBlendMode(_batchTexture, static_cast<SDL_BlendMode>(_batchBlend));
        } else {
            SDL_SetRenderDrawBlendMode(_renderer, static_cast<SDL_BlendMode>(_batchBlend));
        }
        SDL_RenderGeometry(_renderer, _batchTexture, _vertices.data(), static_cast<int>(_vertices.size()),
                           _indices.data(), static_cast<int>(_indices.size()));
        ++_geometryCalls;
    }
    _vertices.clear();
    _indices.clear();
    _batchTexture = nullptr;
    _batchBlend = SDL_BLENDMODE_BLEND;
}

// Changes SDL's target but not _current; Blur uses this to visit its smaller textures while the
// layer stays current.
void SdlPainter::Bind(SDL_Texture* texture) { SDL_SetRenderTarget(_renderer, texture); }

void SdlPainter::ApplyClip() {
    const SDL_Rect clip{_clipX, _clipY, _clipW, _clipH};
    SDL_RenderSetClipRect(_renderer, &clip);
}

// Binds and clears a layer as large as the current surface and makes it current. It gives null
// when the slots or the texture run out, leaving _current and the target as they were. The slot is
// not claimed: callers raise _nextSlot themselves if they will nest further layers.
SDL_Texture* SdlPainter::BeginLayer(int slot) {
    if (slot >= LAYER_SLOTS) return nullptr;
    SDL_Texture* layer = _textures.Scratch(slot, _bound.width, _bound.height);
    if (!layer) return nullptr;
    _current = layer;
    Bind(layer);
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    // Transparent black is needed for the premultiplied result; anything left in the layer would
    // be composited along with the item.
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 0);
    SDL_RenderClear(_renderer);
    ApplyClip();
    return layer;
}

// Copies the layer one to one onto the bound target, so the caller binds the target and sets the
// clip first.
void SdlPainter::CompositeLayer(SDL_Texture* layer) {
    SDL_SetTextureBlendMode(layer, Premultiplied());
    const SDL_Rect all{0, 0, _bound.width, _bound.height};
    SDL_RenderCopy(_renderer, layer, &all, &all);
}

// kind 0: take the masks' shapes out of what is drawn; 1: add them up (onto a clear layer).
void SdlPainter::DrawMasks(const DrawList& list, const DrawItem& item, int kind) {
    // Adding with the premultiplied mode makes overlapping masks a union: two of alpha 0.5 give
    // 0.5 + 0.5 * 0.5 = 0.75, not 1.
    const SDL_BlendMode mode = kind == 0 ? Erase() : Premultiplied();
    for (std::uint32_t index : list.MasksOf(item)) {
        const DrawMask& mask = list.masks[index];
        SDL_Texture* shape = _textures.MaskShape(mask);
        if (!shape) continue;
        const auto verts = std::span<const DrawVertex>(list.vertices).subspan(mask.firstVertex, mask.vertexCount);
        const auto idx = std::span<const std::uint32_t>(list.indices).subspan(mask.firstIndex, mask.indexCount);
        for (const DrawVertex& v : verts) {
            SDL_Vertex& out = _vertices.emplace_back();
            ScreenPoint(v.position, out.position.x, out.position.y);
            out.color = SDL_Color{255, 255, 255, 255};
            out.tex_coord.x = v.uv.x;
            out.tex_coord.y = 1.0f - v.uv.y;
        }
        // Mask indices count from the mask's first vertex and are used without a base, so the
        // batch must be empty here. DrawMaskedRun flushes before calling, and the Flush below
        // keeps it so for the next mask.
        for (std::uint32_t i : idx) _indices.push_back(static_cast<int>(i));
        _batchTexture = shape;
        _batchBlend = mode;
        Flush();
    }
}

// Erases a hole from the layer, with the material's mask texture as its shape or a disc when there
// is none. The centre is given as fractions of the surface from the bottom left. At scale 0 or
// less there is no hole and the layer stays whole.
void SdlPainter::Spotlight(const Material& material) {
    const float scale = material.GetFloat("_Scale");
    if (scale <= 0) return;
    const Vector4 centre = material.GetVector("_MaskPosition");
    const float w = static_cast<float>(_bound.width), h = static_cast<float>(_bound.height);
    const float cx = centre.x * w, cy = h - centre.y * h;
    // At 2.5 (open) the hole reaches past every corner wherever its centre is.
    const float radius = scale * 0.5f * std::hypot(w, h);
    SDL_Texture* hole = nullptr;
    std::shared_ptr<Texture> shape = material.GetTexture("_MaskTex");
    if (shape) hole = _textures.Picture(*shape);
    if (!hole) hole = _textures.Disc();
    SDL_SetTextureBlendMode(hole, Erase());
    const SDL_FRect area{cx - radius, cy - radius, radius * 2, radius * 2};
    SDL_RenderCopyF(_renderer, hole, nullptr, &area);
    SDL_SetTextureBlendMode(hole, SDL_BLENDMODE_BLEND);
}

void SdlPainter::Blur(SDL_Texture* layer, int slot, float amount) {
    // Halved again and again with smooth scaling (each halving averages 2 x 2 pixels), then
    // stretched back as four offset copies averaged: a cheap blur that widens with every halving.
    const int levels = std::clamp(static_cast<int>(std::ceil(amount / 2.0f)), 1, MAX_BLUR_LEVELS);
    SDL_Texture* source = layer;
    int sw = _bound.width, sh = _bound.height;
    for (int level = 0; level < levels && slot + level < LAYER_SLOTS; ++level) {
        const int w = std::max(1, sw / 2), h = std::max(1, sh / 2);
        SDL_Texture* half = _textures.Scratch(slot + level, w, h);
        // Running out of textures ends the halving early; the smallest copy made so far is still
        // used.
        if (!half) break;
        Bind(half);
        SDL_RenderSetClipRect(_renderer, nullptr);
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 0);
        SDL_RenderClear(_renderer);
        // Replaces instead of blending, so that premultiplied colours are not multiplied by their
        // alpha again.
        SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
        const SDL_Rect from{0, 0, sw, sh}, to{0, 0, w, h};
        SDL_RenderCopy(_renderer, source, &from, &to);
        source = half;
        sw = w;
        sh = h;
    }
    // No halving was possible, so the layer is left as it was, sharp.
    if (source == layer) return;

    Bind(layer);
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 0);
    SDL_RenderClear(_renderer);
    ApplyClip();
    SDL_SetTextureBlendMode(source, Sum());
    // Each of the four copies counts for 64 / 255, about a quarter, so their sum is about full
    // strength. Alpha is scaled like the colour to keep the result premultiplied.
    SDL_SetTextureColorMod(source, 64, 64, 64);
    SDL_SetTextureAlphaMod(source, 64);
    // The size of one reduced pixel on the full surface. After two halvings of 1280 x 720 the copy
    // is 320 x 180 and both factors are 4, so the offsets below shift the copies by 2 pixels each
    // way.
    const float kx = static_cast<float>(_bound.width) / sw, ky = static_cast<float>(_bound.height) / sh;
    const float offsets[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}};
    const SDL_Rect reduced{0, 0, sw, sh};
    for (const auto& o : offsets) {
        const SDL_FRect to{o[0] * kx, o[1] * ky, static_cast<float>(_bound.width), static_cast<float>(_bound.height)};
        SDL_RenderCopyF(_renderer, source, &reduced, &to);
    }
    // The scratch texture keeps its colour and alpha modulation, so it is put back for whatever
    // uses the slot next.
    SDL_SetTextureColorMod(source, 255, 255, 255);
    SDL_SetTextureAlphaMod(source, 255);
}

void SdlPainter::CutArc(const DrawList& list, const DrawItem& item, float degrees) {
    // The arc runs clockwise from twelve o'clock around the middle of what the item covers; the
    // rest of the circle is taken out.
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (const DrawVertex& v : list.VerticesOf(item)) {
        float x = 0, y = 0;
        ScreenPoint(v.position, x, y);
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    // The bounds are still reversed if the item has no vertices, and then there is nothing to cut.
    if (minX > maxX) return;
    const float cx = (minX + maxX) * 0.5f, cy = (minY + maxY) * 0.5f;
    // Half the diagonal reaches the corners of the item's bounds. The two extra pixels make up for
    // the rim being straight between its points, which at 5 degrees falls short of the circle by
    // about a thousandth of the radius.
    const float radius = std::hypot(maxX - minX, maxY - minY) * 0.5f + 2.0f;
    const float missing = 360.0f - degrees;
    // An arc of 90 degrees leaves 270 to cut, in 54 steps of 5 degrees.
    const int steps = std::max(1, static_cast<int>(std::ceil(missing / ARC_STEP_DEGREES)));
    const SDL_Color white{255, 255, 255, 255};
    // The centre must be vertex 0 of an empty batch, because the indices below are written without
    // a base; DrawWithLook has just flushed.
    _vertices.push_back({{cx, cy}, white, {0, 0}});
    for (int k = 0; k <= steps; ++k) {
        const float a = (degrees + missing * static_cast<float>(k) / static_cast<float>(steps)) * 3.14159265f / 180.0f;
        // Sine for x and minus cosine for y put 0 degrees at the top and turn clockwise: 90
        // degrees lies straight to the right of the centre.
        _vertices.push_back({{cx + radius * std::sin(a), cy - radius * std::cos(a)}, white, {0, 0}});
        if (k > 0) {
            _indices.push_back(0);
            // Rim point k is vertex k + 1, so each triangle joins the centre, the previous rim
            // point and this one.
            _indices.push_back(k);
            _indices.push_back(k + 1);
        }
    }
    // This geometry has no texture, so its blend mode is the renderer's. It is drawn directly, not
    // through Flush, and the batch is then emptied by hand for the next item.
    SDL_SetRenderDrawBlendMode(_renderer, Erase());
    SDL_RenderGeometry(_renderer, nullptr, _vertices.data(), static_cast<int>(_vertices.size()), _indices.data(),
                       static_cast<int>(_indices.size()));
    ++_geometryCalls;
    _vertices.clear();
    _indices.clear();
}

}  // namespace Engine
