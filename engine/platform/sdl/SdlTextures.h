#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace Engine {

class RenderTexture;
class Texture;
struct DrawMask;
struct SpritePlaceholder;

// The GPU side of every picture the painter draws, for one SDL renderer: uploaded pictures,
// camera targets, placeholder looks, mask shapes and scratch layers. SDL textures are stored top
// row first, so a texture coordinate v of the engine samples at 1 - v.
class SdlTextures {
public:
    explicit SdlTextures(SDL_Renderer* renderer);
    ~SdlTextures();
    SdlTextures(const SdlTextures&) = delete;
    SdlTextures& operator=(const SdlTextures&) = delete;

    // A picture or a camera target; uploads again when the picture's version moved. Null when the
    // texture has no pixels.
    SDL_Texture* Picture(const Texture& texture);
    // Where a camera with this target draws.
    SDL_Texture* Target(const RenderTexture& texture);
    // The shape, colour and label of a picture we have no art for, drawn once and kept.
    SDL_Texture* PlaceholderLook(const SpritePlaceholder& look);
    // White where the mask's picture is above its alpha cut-off, clear elsewhere.
    SDL_Texture* MaskShape(const DrawMask& mask);
    // A soft white disc, for spotlight holes without a picture of their own.
    SDL_Texture* Disc();
    // A render target of at least this size for temporary layers; `slot` tells apart layers in
    // use at the same time. Cleared by the caller.
    SDL_Texture* Scratch(int slot, int width, int height);

    // Forgets pictures that were not drawn for a while (their engine textures may be gone).
    void EndFrame();
    int pictureCount() const { return static_cast<int>(_pictures.size()); }

private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        std::uint32_t version = 0;
        int width = 0, height = 0;
        std::int64_t lastUsed = 0;
    };
    SDL_Texture* Upload(Entry& entry, const Texture& texture);
    // The entry of the look named by `_key`, made when new.
    Entry& LookEntry();
    void Evict(std::unordered_map<int, Entry>& map);
    void Evict(std::unordered_map<std::string, Entry>& map);

    SDL_Renderer* _renderer;
    std::int64_t _frame = 0;
    std::unordered_map<int, Entry> _pictures;  // by instance number, never reused
    std::string _key;                          // the look being looked up
    std::unordered_map<int, Entry> _targets;
    std::unordered_map<std::string, Entry> _looks;  // placeholder looks and mask shapes, by content
    std::vector<Entry> _scratch;
    Entry _disc;
    std::vector<std::uint32_t> _pixels;
};

}  // namespace Engine
