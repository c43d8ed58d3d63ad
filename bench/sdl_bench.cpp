// Offscreen frames of a busy scene: 1,500 sprites and 40 animated skeletons, drawn with the
// window's drawing code through SDL's opengl renderer (Mesa, no display needed); and the same
// picture drawn by a plain SDL program on the same renderer, frame by frame in turns with ours.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputModule.h"
#include "engine/math/Quaternion.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/platform/sdl/SdlOffscreen.h"
#include "engine/platform/sdl/SdlPainter.h"
#include "engine/platform/sdl/SkeletonLooks.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonSystem.h"
#include "engine/ui/UIModule.h"

namespace {

using namespace Engine;

// Draws a scene offscreen through the engine and, in the second benchmark, redraws it with direct
// SDL calls to put a ratio on the engine's overhead. OpenScene installs the modules, opens the
// offscreen target, builds the scene and steps it, so a picture exists before timing starts.
// PlainSdlTwin then reads the finished scene once, through g_sprites and the skeletons' draw list,
// and replays it with the painter's own textures. Both sides finish their drawing inside their
// timed span, and the twin must release its target before the offscreen closes.
constexpr int SPRITES = 1500;
constexpr int SKELETONS = 40;

// Makes a square of one colour with a white diagonal. A horizontal flip turns that line into the
// opposite diagonal, so a wrong flip shows up when two pictures are compared.
std::shared_ptr<Sprite> Picture(int side, Color32 colour) {
    auto t = Texture2D::Create(side, side, ETextureFormat::RGBA32, false);
    std::vector<Color32> px(static_cast<size_t>(side * side), colour);
    // Pixel (i, i) sits at i * side + i: with side 64, i = 2 gives index 130.
    for (int i = 0; i < side; ++i) px[static_cast<size_t>(i * side + i)] = Color32(255, 255, 255, 255);
    t->SetPixels32(px);
    t->Apply();
    return Sprite::Create(t);
}

// Borrowed pointers in creation order, which the twin relies on for sprites of equal sorting
// order. They are valid only while the current scene lives.
std::vector<SpriteRenderer*> g_sprites;

void BuildScene() {
    // An earlier benchmark in the same process leaves pointers to its own scene here.
    g_sprites.clear();
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = Camera::MAIN_CAMERA_TAG;
    cam->transform()->SetPosition(Vector3(0, 0, -10));
    cam->AddComponent<Camera>()->orthographicSize = 3.6f;
    const std::shared_ptr<Sprite> pictures[4] = {Picture(64, {220, 80, 80, 255}), Picture(48, {80, 200, 90, 255}),
                                                 Picture(32, {90, 110, 230, 200}), Picture(80, {240, 200, 60, 255})};
    for (int i = 0; i < SPRITES; ++i) {
        GameObject* go = GameObject::Create("sprite");
        // Forty sprites to a row: sprite 85 is column 5 of row 2, at x = -6.2 + 1.55 = -4.65 and y
        // = -3.4 + 0.36 = -3.04.
        go->transform()->SetPosition(Vector3(-6.2f + 0.31f * (i % 40), -3.4f + 0.18f * (i / 40), 0));
        go->transform()->SetRotation(Quaternion::Euler(0, 0, static_cast<float>(i * 7 % 360)));
        auto* sr = go->AddComponent<SpriteRenderer>();
        // Runs of one picture, as scenes made of a few sheets have them.
        sr->sprite = pictures[(i / 25) % 4];
        // Gives 500 sprites each on orders 0, 1 and 2, so the skeletons on order 1 have sprites
        // both beneath and above them.
        sr->sortingOrder = i / 500;
        sr->flipX = (i % 3) == 0;
        g_sprites.push_back(sr);
    }
    for (int i = 0; i < SKELETONS; ++i) {
        GameObject* go = GameObject::Create("doctor");
        go->transform()->SetPosition(Vector3(-6 + 1.5f * (i % 8), -3 + 1.4f * (i / 8), 0));
        go->transform()->SetLocalScale(Vector3(0.6f, 0.6f, 1));
        auto* sk = go->AddComponent<SkeletonAnimation>();
        sk->SetSkeletonDataAsset(std::string(SKELETON_TESTDATA) + "/doctor.json");
        sk->sortingOrder = 1;
        sk->SetAnimation(0, "idle", true);
    }
}

// The engine on the headless clock drawing the scene offscreen in every frame's render phase.
bool OpenScene(benchmark::State& state, SdlOffscreen& offscreen) {
    Headless::HeadlessPlatform::Install(1280, 720);
    InstallInput();
    InstallRender();
    InstallUI();
    InstallSkeletons();
    std::string error;
    // On failure the benchmark is marked as skipped and the caller must return at once, since no
    // scene has been built.
    if (!offscreen.Open(1280, 720, &error)) {
        state.SkipWithError(error.c_str());
        return false;
    }
    BuildScene();
    offscreen.PaintEachFrame(true);
    Headless::HeadlessPlatform::Step(3);
    return true;
}

void BM_OffscreenFrame(benchmark::State& state) {
    SdlOffscreen offscreen;
    if (!OpenScene(state, offscreen)) return;
    double seconds = 0;
    int frames = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        Headless::HeadlessPlatform::Step(1);
        // The time counts the drawing itself, not just its queueing.
        offscreen.Finish();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++frames;
    }
    state.counters["ms_per_frame"] = frames ? seconds * 1000.0 / frames : 0.0;
    // Read while the offscreen is still open, because the painter is reached through it.
    state.counters["draw_calls"] = offscreen.painter()->geometryCalls();
    offscreen.Close();
    ResetEngine();
}
// Real time is used because drawing work done outside the main thread would not show in that
// thread's CPU time.
BENCHMARK(BM_OffscreenFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The scene as a plain SDL program draws it: each sprite one SDL_RenderCopyEx of its picture,
// each skeleton part one SDL_RenderGeometry quad, in the scene's drawing order, onto a target of
// the screen's size. Positions are worked out once (the sprites stand still; the skeletons' parts
// are taken as posed in the first frame), so per frame it only draws.
class PlainSdlTwin {
public:
    // Needs a scene that has been stepped, as it copies current transforms and skeleton poses.
    // Textures come from the painter's cache and are only borrowed; the target is the one texture
    // made here.
    void Build(SdlOffscreen& offscreen) {
        _renderer = offscreen.renderer();
        _target = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, offscreen.width(),
                                    offscreen.height());
        SdlTextures& textures = offscreen.painter()->textures();
        // Camera at the origin with half-height 3.6 on 720 rows: 100 pixels a unit.
        const float scale = offscreen.height() / (2 * 3.6f);
        const float cx = offscreen.width() * 0.5f, cy = offscreen.height() * 0.5f;
        // Inside this class Sprite means the nested struct below, not the engine's Sprite.
        std::vector<Sprite> later;
        for (SpriteRenderer* sr : g_sprites) {
            const Vector3 p = sr->transform()->position();
            const Vector2 size = sr->sprite->size() * scale;
            Sprite one;
            one.texture = textures.Picture(*sr->sprite->texture());
            // World y grows upwards and screen y downwards, so y is subtracted. On 1280 by 720 the
            // sprite at (-6.2, -3.4) has its centre at (20, 700); half the size is taken off
            // because SDL wants the top left corner.
            one.dst = SDL_FRect{cx + p.x * scale - size.x / 2, cy - p.y * scale - size.y / 2, size.x, size.y};
            // SDL turns clockwise for positive angles, while the scene's angles turn
            // anticlockwise, hence the sign.
            one.angle = -sr->transform()->eulerAngles().z;
            one.flip = sr->flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
            // The scene draws by sorting order; skeletons are on order 1, after its sprites.
            (sr->sortingOrder <= 1 ? _sprites : later).push_back(one);
            // Ends as the number of sprites on orders 0 and 1, here 1,000, which is also the index
            // of the first order 2 sprite once those are appended.
            if (sr->sortingOrder <= 1) _firstOrderTwo = _sprites.size();
        }
        _sprites.insert(_sprites.end(), later.begin(), later.end());
        // Must outlive the loop below, which reads the list by reference; the parts keep their own
        // copies of vertices and indices.
        SkeletonLooks looks;
        const DrawList& parts = looks.Build();
        for (const DrawItem& item : parts.items) {
            Part part;
            // A placeholder wins over a texture. With neither, the null texture makes SDL fill the
            // part with its vertex colours.
            part.texture = item.placeholder ? textures.PlaceholderLook(*item.placeholder)
                                            : (item.texture ? textures.Picture(*item.texture) : nullptr);
            for (const DrawVertex& v : parts.VerticesOf(item)) {
                SDL_Vertex out;
                out.position = SDL_FPoint{cx + v.position.x * scale, cy - v.position.y * scale};
                out.color = SDL_Color{v.color.r, v.color.g, v.color.b, v.color.a};
                // SDL counts texture rows from the top, so v is turned over: 0.25 becomes 0.75.
                out.tex_coord = SDL_FPoint{v.uv.x, 1.0f - v.uv.y};
                part.vertices.push_back(out);
            }
            // The indices are passed along with this item's vertices alone, so they have to count
            // from the item's first vertex.
            for (std::uint32_t i : parts.IndicesOf(item)) part.indices.push_back(static_cast<int>(i));
            _parts.push_back(std::move(part));
        }
    }

    void Draw() {
        // Set on each call because the engine's frames use the same renderer in between and may
        // leave another target bound.
        SDL_SetRenderTarget(_renderer, _target);
        SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
        SDL_RenderClear(_renderer);
        for (size_t i = 0; i < _firstOrderTwo; ++i) Copy(_sprites[i]);
        for (const Part& part : _parts)
            SDL_RenderGeometry(_renderer, part.texture, part.vertices.data(), static_cast<int>(part.vertices.size()),
                               part.indices.data(), static_cast<int>(part.indices.size()));
        for (size_t i = _firstOrderTwo; i < _sprites.size(); ++i) Copy(_sprites[i]);
    }

    SdlImage Read(int width, int height) {
        // SDL reads pixels from the current target, so the twin's own must be bound first.
        SDL_SetRenderTarget(_renderer, _target);
        return SdlImage::Read(_renderer, width, height);
    }

    // Reading back a single pixel makes SDL flush its queue and wait for the drawing. It reads
    // from whatever target is bound, so call it straight after Draw.
    void Finish() {
        std::uint32_t pixel = 0;
        const SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(_renderer, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
    }

    // Before the renderer goes.
    void Release() {
        if (_target) SDL_DestroyTexture(_target);
        // Makes a second call harmless.
        _target = nullptr;
    }

private:
    struct Sprite {
        SDL_Texture* texture = nullptr;
        SDL_FRect dst{};
        double angle = 0;
        SDL_RendererFlip flip = SDL_FLIP_NONE;
    };
    struct Part {
        SDL_Texture* texture = nullptr;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
    };
    void Copy(const Sprite& s) {
        // The blend mode is stored on the texture, which the painter shares, so it is set before
        // each copy instead of being assumed.
        SDL_SetTextureBlendMode(s.texture, SDL_BLENDMODE_BLEND);
        SDL_RenderCopyExF(_renderer, s.texture, nullptr, &s.dst, s.angle, nullptr, s.flip);
    }

    SDL_Renderer* _renderer = nullptr;
    SDL_Texture* _target = nullptr;
    std::vector<Sprite> _sprites;
    size_t _firstOrderTwo = 0;
    std::vector<Part> _parts;
};

void BM_OffscreenFrameAgainstPlainSdl(benchmark::State& state) {
    SdlOffscreen offscreen;
    if (!OpenScene(state, offscreen)) return;
    offscreen.Finish();
    PlainSdlTwin twin;
    twin.Build(offscreen);
    // The pictures are compared before the timed loop, while the skeletons still hold the pose
    // that Build copied; later frames move them on and the twin stays put.
    twin.Draw();
    // The two must draw the same picture for the comparison to mean anything.
    const SdlImage mine = offscreen.Read(), theirs = twin.Read(offscreen.width(), offscreen.height());
    size_t differing = 0;
    for (size_t i = 0; i < mine.pixels.size() && i < theirs.pixels.size(); ++i) {
        const Color32 a = mine.pixels[i], b = theirs.pixels[i];
        // Adds up the differences in red, green and blue and leaves alpha out. Differences of 10,
        // 10 and 4 make 24 and pass; 10, 10 and 5 make 25 and count, which tolerates small
        // rounding differences.
        if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 24) ++differing;
    }
    if (getenv("SDL_BENCH_SAVE")) {
        mine.SavePng("/tmp/sdl_bench_ours.png");
        theirs.SavePng("/tmp/sdl_bench_plain.png");
    }
    double ours = 0, plain = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        Headless::HeadlessPlatform::Step(1);
        offscreen.Finish();
        auto end = std::chrono::steady_clock::now();
        ours += std::chrono::duration<double>(end - start).count();
        start = std::chrono::steady_clock::now();
        twin.Draw();
        twin.Finish();
        end = std::chrono::steady_clock::now();
        plain += std::chrono::duration<double>(end - start).count();
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = ours * 1000.0 / frames;
    state.counters["plain_ms"] = plain * 1000.0 / frames;
    // Above 1 the engine is slower: 3 ms against 2 ms gives 1.5.
    state.counters["ours_over_plain"] = plain > 0 ? ours / plain : 0.0;
    state.counters["pixels_differing_pct"] =
        100.0 * static_cast<double>(differing) / static_cast<double>(mine.pixels.size());
    state.counters["draw_calls"] = offscreen.painter()->geometryCalls();
    // The target belongs to the offscreen's renderer, so it has to go before Close.
    twin.Release();
    offscreen.Close();
    ResetEngine();
}
BENCHMARK(BM_OffscreenFrameAgainstPlainSdl)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
