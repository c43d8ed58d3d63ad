// Building the frame's draw list for a scene of 1,500 sprites and 40 skeleton-sized meshes
// (30 slot quads each, rewritten every frame as an animation would), in microseconds per frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderModel.h"
#include "engine/render/RenderModule.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/AllocationCounter.h"

namespace {

using namespace Engine;

// Builds one fixed scene and measures it in two ways: RenderModel::Build alone, and a whole
// headless step. BuildScene installs the engine, fills the scene and hands back the meshes with a
// shared vertex list, which the first benchmark shifts and writes into the meshes before each
// build. That rewriting is kept out of both the benchmark's time and the separate clock behind
// us_per_frame. The second benchmark leaves the meshes as they were built.
constexpr int SPRITES = 1500;
constexpr int SKELETONS = 40;
constexpr int SLOTS = 30;

// Holds what a benchmark needs to move the meshes: handles to them, and one vertex list that
// serves for all of them because they are built with equal vertices.
struct Scene {
    std::vector<std::shared_ptr<Mesh>> meshes;
    std::vector<Vector3> pose;
};

// The platform, the reset and the render module come before the first object, because the reset
// would otherwise hit a scene already under construction.
Scene BuildScene() {
    Headless::HeadlessPlatform::Install();
    ResetEngine();
    InstallRender();
    Scene scene;
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = Camera::MAIN_CAMERA_TAG;
    cam->transform()->SetPosition(Vector3(0, 0, -10));
    cam->AddComponent<Camera>()->orthographicSize = 3.6f;

    auto texture = Texture2D::Create(256, 256);
    auto sprite = Sprite::Create(texture);
    // Groups of 30 under 50 parents, as stage props and their parts are laid out.
    for (int g = 0; g < SPRITES / 30; ++g) {
        GameObject* group = GameObject::Create("group" + std::to_string(g));
        // Ten groups to a row: group 23 lands at x = 3 - 5 = -2 and y = 2 - 2 = 0.
        group->transform()->SetPosition(Vector3(static_cast<float>(g % 10) - 5, static_cast<float>(g / 10) - 2, 0));
        for (int i = 0; i < 30; ++i) {
            GameObject* go = GameObject::Create("sprite", group->transform());
            go->transform()->SetLocalPosition(Vector3(i * 0.05f, 0, static_cast<float>(i % 3) * 0.1f));
            go->transform()->SetLocalEulerAngles(Vector3(0, 0, static_cast<float>(i * 7)));
            auto* sr = go->AddComponent<SpriteRenderer>();
            sr->sprite = sprite;
            // Neighbours in a group get different orders, and each order draws on many groups, so
            // creation order is not drawing order and the build has real sorting to do.
            sr->sortingOrder = (g + i) % 10;
        }
    }
    auto atlas = Material::Create();
    atlas->SetMainTexture(Texture2D::Create(1024, 1024));
    for (int s = 0; s < SKELETONS; ++s) {
        GameObject* go = GameObject::Create("skeleton");
        go->transform()->SetPosition(Vector3(static_cast<float>(s % 8) - 4, static_cast<float>(s / 8) - 2, 0));
        auto mesh = Mesh::Create();
        std::vector<Vector3> v;
        std::vector<Vector2> uv;
        std::vector<int> tris;
        for (int q = 0; q < SLOTS; ++q) {
            // Indices count from the start of the mesh, so each quad is offset by the vertices
            // before it: the third quad has base 8 and triangles 8, 9, 10 and 8, 10, 11.
            const int base = static_cast<int>(v.size());
            const float x = static_cast<float>(q % 6) * 0.2f, y = static_cast<float>(q / 6) * 0.2f;
            v.insert(v.end(), {{x, y, 0}, {x + 0.2f, y, 0}, {x + 0.2f, y + 0.2f, 0}, {x, y + 0.2f, 0}});
            uv.insert(uv.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
            tris.insert(tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
        mesh->SetVertices(v);
        mesh->SetTriangles(tris);
        mesh->SetUVs(uv);
        go->AddComponent<MeshFilter>()->mesh = mesh;
        auto* mr = go->AddComponent<MeshRenderer>();
        mr->SetSharedMaterial(atlas);
        mr->sortingOrder = s % 10;
        scene.meshes.push_back(mesh);
        // Overwritten for each skeleton with the same values, since v depends on the slot number
        // alone; 30 slots give 120 vertices.
        scene.pose = v;
    }
    Headless::HeadlessPlatform::Step(3);
    return scene;
}

void BM_DrawListOf1500SpritesAnd40Skeletons(benchmark::State& state) {
    Scene scene = BuildScene();
    uint64_t allocations = 0;
    double seconds = 0;
    size_t items = 0;
    int frame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The skeleton phase's work: every slot quad moves a little.
        ++frame;
        // Odd frames go up and even frames come back down, so the pose changes every time without
        // drifting away over a long run.
        for (Vector3& p : scene.pose) p.y += (frame % 2 ? 0.001f : -0.001f);
        for (auto& mesh : scene.meshes) mesh->SetVertices(scene.pose);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        Testing::AllocationCounter::Start();
        const DrawList& list = RenderModel::Build();
        allocations += Testing::AllocationCounter::Stop();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The scene keeps its objects throughout, so the last frame's count stands for the run.
        items = list.items.size();
        benchmark::DoNotOptimize(list.vertices.data());
    }
    state.counters["us_per_frame"] = seconds * 1e6 / static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["items"] = static_cast<double>(items);
    ResetEngine();
}
BENCHMARK(BM_DrawListOf1500SpritesAnd40Skeletons)->Unit(benchmark::kMicrosecond);

// The whole headless frame with the render model installed, for comparison.
void BM_HeadlessFrameWithDrawList(benchmark::State& state) {
    Scene scene = BuildScene();
    for (auto _ : state) Headless::HeadlessPlatform::Step(1);
    ResetEngine();
}
BENCHMARK(BM_HeadlessFrameWithDrawList)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
