// One UI layout pass plus one pointer hit test over a canvas of 300 elements: a scrolling list
// of 100 rows, each a button picture with an icon and a Korean label, laid out by a vertical
// layout group and a size fitter (the maker's-apps page at its busiest), in microseconds; and the
// frame's layout when nothing changed and when one label changed, each against a full pass.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/CanvasUpdate.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/OverlayDrawList.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIModule.h"
#include "engine/ui/UIObjects.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace {

using namespace Engine;

constexpr int ROWS = 100;    // three elements each
Text* g_changing = nullptr;  // the label a frame changes

RectTransform* Rect(GameObject* go) { return static_cast<RectTransform*>(go->transform()); }

void BuildScene() {
    static bool built = false;
    if (built) return;
    built = true;
    Headless::HeadlessPlatform::Install();
    ResetEngine();
    InstallRender();
    InstallUI();
    RegisterUITypes(TypeRegistry::Instance());
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();

    GameObject* root = GameObject::Create("Canvas");
    root->AddComponent<Canvas>();
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = EScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = Vector2(1280, 720);
    scaler->matchWidthOrHeight = 1;

    GameObject* view = CreateUIObject("Scroll View", root->transform());
    Rect(view)->ResetToFillParent();
    view->AddComponent<Image>();
    view->AddComponent<RectMask2D>();
    auto* scroll = view->AddComponent<ScrollRect>();
    GameObject* content = CreateUIObject("Content", view->transform());
    RectTransform* crt = Rect(content);
    crt->SetAnchorMin(Vector2(0, 1));
    crt->SetAnchorMax(Vector2(1, 1));
    crt->SetPivot(Vector2(0.5f, 1));
    auto* list = content->AddComponent<VerticalLayoutGroup>();
    list->spacing = 8;
    list->childForceExpandHeight = false;
    content->AddComponent<ContentSizeFitter>()->verticalFit = EFitMode::PreferredSize;
    scroll->content = crt;
    scroll->horizontal = false;

    for (int i = 0; i < ROWS; ++i) {
        GameObject* row = CreateUIObject("Row " + std::to_string(i), content->transform());
        Rect(row)->SetSizeDelta(Vector2(0, 96));
        row->AddComponent<Image>();
        row->AddComponent<Button>();
        auto* fitter = row->AddComponent<VerticalLayoutGroup>();
        fitter->padding = RectOffset{110, 10, 30, 30};
        GameObject* icon = CreateUIObject("Icon", row->transform());
        Rect(icon)->SetSizeDelta(Vector2(80, 80));
        icon->AddComponent<Image>()->raycastTarget = false;
        GameObject* label = CreateUIObject("Label", row->transform());
        auto* text = label->AddComponent<Text>();
        text->text = "병원 놀이 " + std::to_string(i) + "\n<size=18>새로운 친구</size>";
        text->fontSize = 24;
        text->raycastTarget = false;
        if (i == ROWS / 2) g_changing = text;
    }
    Headless::HeadlessPlatform::Step(2);
}

void BM_LayoutPassAndRaycast(benchmark::State& state) {
    BuildScene();
    for (auto _ : state) {
        CanvasUpdate::RunFullLayout();
        benchmark::DoNotOptimize(GraphicRaycaster::RaycastTopmost(Vector2(640, 360)));
    }
    state.counters["elements"] = ROWS * 3;
}
BENCHMARK(BM_LayoutPassAndRaycast)->Unit(benchmark::kMicrosecond);

// The same plus turning the overlay canvas into its draw list, as every frame does.
void BM_LayoutPassRaycastAndDrawList(benchmark::State& state) {
    BuildScene();
    for (auto _ : state) {
        CanvasUpdate::RunFullLayout();
        benchmark::DoNotOptimize(GraphicRaycaster::RaycastTopmost(Vector2(640, 360)));
        benchmark::DoNotOptimize(OverlayDrawList::Build().items.size());
    }
    state.counters["elements"] = ROWS * 3;
}
BENCHMARK(BM_LayoutPassRaycastAndDrawList)->Unit(benchmark::kMicrosecond);

double Time(void (*layOut)()) {
    const auto begin = std::chrono::steady_clock::now();
    layOut();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

// The frame's layout step as it runs: with nothing changed since the last frame, and after one
// label's text changed (its row grows or shrinks a line, so every row below it moves), each in
// turn with a full pass over the same canvas.
void BM_ChangedOnlyAgainstFullPass(benchmark::State& state) {
    BuildScene();
    const std::string texts[2] = {g_changing->text, g_changing->text + "\n<size=18>한 줄 더</size>"};
    double full = 0, steady = 0, leaf = 0;
    int flip = 0;
    for (auto _ : state) {
        full += Time(&CanvasUpdate::RunFullLayout);
        steady += Time(&CanvasUpdate::RunLayout);
        g_changing->text = texts[++flip % 2];
        leaf += Time(&CanvasUpdate::RunLayout);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["full_us"] = full * 1e6 / n;
    state.counters["steady_us"] = steady * 1e6 / n;
    state.counters["one_leaf_us"] = leaf * 1e6 / n;
    state.counters["steady_over_full"] = steady / full;
    state.counters["one_leaf_over_full"] = leaf / full;
}
BENCHMARK(BM_ChangedOnlyAgainstFullPass)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
