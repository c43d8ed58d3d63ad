// Offscreen frames of a busy scene: 1,500 sprites and 40 animated skeletons, drawn with the
// window's drawing code through SDL's opengl renderer (Mesa, no display needed).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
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

constexpr int SPRITES = 1500;
constexpr int SKELETONS = 40;

std::shared_ptr<Sprite> Picture(int side, Color32 colour) {
    auto t = Texture2D::Create(side, side, ETextureFormat::RGBA32, false);
    std::vector<Color32> px(static_cast<size_t>(side * side), colour);
    for (int i = 0; i < side; ++i) px[static_cast<size_t>(i * side + i)] = Color32(255, 255, 255, 255);
    t->SetPixels32(px);
    t->Apply();
    return Sprite::Create(t);
}

void BuildScene() {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = Camera::MAIN_CAMERA_TAG;
    cam->transform()->SetPosition(Vector3(0, 0, -10));
    cam->AddComponent<Camera>()->orthographicSize = 3.6f;
    const std::shared_ptr<Sprite> pictures[4] = {Picture(64, {220, 80, 80, 255}), Picture(48, {80, 200, 90, 255}),
                                                 Picture(32, {90, 110, 230, 200}), Picture(80, {240, 200, 60, 255})};
    for (int i = 0; i < SPRITES; ++i) {
        GameObject* go = GameObject::Create("sprite");
        go->transform()->SetPosition(Vector3(-6.2f + 0.31f * (i % 40), -3.4f + 0.18f * (i / 40), 0));
        go->transform()->SetRotation(Quaternion::Euler(0, 0, static_cast<float>(i * 7 % 360)));
        auto* sr = go->AddComponent<SpriteRenderer>();
        // Runs of one picture, as scenes made of a few sheets have them.
        sr->sprite = pictures[(i / 25) % 4];
        sr->sortingOrder = i / 500;
        sr->flipX = (i % 3) == 0;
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

void BM_OffscreenFrame(benchmark::State& state) {
    Headless::HeadlessPlatform::Install(1280, 720);
    InstallInput();
    InstallRender();
    InstallUI();
    InstallSkeletons();
    SdlOffscreen offscreen;
    std::string error;
    if (!offscreen.Open(1280, 720, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    BuildScene();
    offscreen.PaintEachFrame(true);
    Headless::HeadlessPlatform::Step(3);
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
    state.counters["draw_calls"] = offscreen.painter()->geometryCalls();
    offscreen.Close();
    ResetEngine();
}
BENCHMARK(BM_OffscreenFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
