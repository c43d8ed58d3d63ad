/*
 * Loads scenes in the background behind a bar or a picture, and gathers small helpers for delays,
 * random draws, the connection and screen positions. The public loaders start coroutines on this
 * object, and those wait a frame, start the load and then poll it once a frame. The bar's loader
 * holds the new scene back until the load is ready, while the picture's loader lets it switch by
 * itself. Both draw through the screen effects' extension, and the position helpers share one rule
 * for choosing a canvas's camera.
 */
#include "stage/common/Util.h"

#include <algorithm>
#include <memory>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/platform/device/Device.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Slider.h"
#include "modules/localize/LocalizeResourceManager.h"
#include "modules/screen_effect/ScreenEffectManager.h"
#include "modules/screen_effect/ScreenExtension.h"
#include "shell/popup/PopupBase.h"
#include "shell/popup/PopupExtension.h"
#include "shell/popup/PopupManager.h"

using Engine::Action;
using Engine::AsyncOperation;
using Tovix::Module::ScreenEffect::ScreenEffectManager;
using Tovix::Module::ScreenEffect::ScreenExtension;

namespace {

// The bar creeps to half before the load begins, so even a quick load shows some progress.
constexpr float BAR_SELF_FILL = 0.5f;
constexpr float BAR_STEP = 0.025f;
// The least wait per step: twenty steps to half take at least 0.2 s, and longer when a frame lasts
// more than 0.01 s, since a step can't come sooner than the next frame.
constexpr double BAR_STEP_WAIT = 0.01;
// A held background load stops here until it may switch.
constexpr float LOAD_READY = 0.9f;
constexpr double BAR_HIDE_DELAY = 0.2;
constexpr float PROGRESS_FRAME_RATE = 10;
constexpr float PROGRESS_MOVE_AMOUNT = 0.05f;
constexpr float PICTURE_FRAME_RATE = 5;
constexpr double PICTURE_LOAD_DELAY = 1;
constexpr double READY_CALLBACK_DELAY = 1;

ScreenExtension* Effects() { return ScreenEffectManager::Instance()->Extension.Get(); }

}  // namespace

void Util::LoadSceneAsyncWithProgress(const std::string& scene, Action<> loadComplete) {
    Engine::Debug::Log("LoadSceneAsync : " + scene);
    StartCoroutine(CLoadSceneAsyncWithProgress(scene, std::move(loadComplete)));
}

// The parameters are taken by value because the coroutine outlives the call that started it; a
// reference to the caller's string could dangle after the first wait.
Engine::Routine Util::CLoadSceneAsyncWithProgress(std::string scene, Action<> loadComplete) {
    co_await Engine::WaitForNextFrame();
    // Another transition's bar already up: this one loads without a bar of its own.
    Engine::Ref<Engine::Slider> bar = Effects()->ShowLoadingProgress(false, PROGRESS_FRAME_RATE, PROGRESS_MOVE_AMOUNT);
    // Without a bar this is skipped and the load starts at once. The bar is tested again on each
    // pass, since it is used across waits.
    while (bar && bar->value() < BAR_SELF_FILL) {
        bar->SetValue(bar->value() + BAR_STEP);
        co_await Engine::WaitForSeconds(BAR_STEP_WAIT);
    }

    std::shared_ptr<AsyncOperation> load = Engine::SceneManager::LoadSceneAsync(scene);
    if (!load) {
        // The scene manager has said why; the player is given back the scene still there.
        Effects()->HideLoadingProgress();
        // A failed load ends here without calling loadComplete.
        co_return;
    }
    // Set before the first wait, so the load can't switch scenes until the loop below has seen it
    // ready.
    load->allowSceneActivation = false;
    if (load->isDone() && bar) bar->SetValue(1);
    while (!load->isDone()) {
        // Progress up to half is not shown, or the bar would jump back from the half it has
        // already filled.
        if (bar && load->progress() > BAR_SELF_FILL) bar->SetValue(load->progress());
        if (load->progress() >= LOAD_READY) {
            // Letting the scene in is what allows isDone to become true; without it this loop
            // would not end.
            load->allowSceneActivation = true;
            if (bar) bar->SetValue(1);
        }
        co_await Engine::WaitForNextFrame();
    }
    // Counted from the first pass that finds the load done, so the full bar stays up briefly over
    // the new scene.
    co_await Engine::WaitForSeconds(BAR_HIDE_DELAY);
    Effects()->HideLoadingProgress();
    loadComplete.Invoke();
}

void Util::LoadSceneAsyncWithSprite(const std::string& scene, Action<>) {
    Effects()->ShowLoadingSprite(PICTURE_FRAME_RATE, true);
    // The wait gives the picture a full second on screen before loading starts. The name is copied
    // because the lambda runs after this call has returned.
    DelayCallback(PICTURE_LOAD_DELAY, Action<>(this, [this, scene] { LoadSceneAsync(scene); }));
}

void Util::LoadSceneAsync(const std::string& scene, Action<> loadComplete) {
    StartCoroutine(CLoadSceneAsync(scene, std::move(loadComplete)));
}

// Activation isn't held here, so the new scene may come in as soon as it is read. loadComplete is
// tied to a pass that sees 90 % with the load still unfinished, and follows 1 s later. A null
// load, or one already done when the loop looks, ends without it.
Engine::Routine Util::CLoadSceneAsync(std::string scene, Action<> loadComplete) {
    co_await Engine::WaitForNextFrame();
    std::shared_ptr<AsyncOperation> load = Engine::SceneManager::LoadSceneAsync(scene);
    while (load && !load->isDone()) {
        if (load->progress() >= LOAD_READY) {
            co_await Engine::WaitForSeconds(READY_CALLBACK_DELAY);
            loadComplete.Invoke();
            co_return;
        }
        co_await Engine::WaitForNextFrame();
    }
}

Engine::Coroutine Util::DelayCallback(float delay, Action<> cb) { return StartCoroutine(CDelayCallback(delay, cb)); }

Engine::Routine Util::CDelayCallback(float delay, Action<> cb) {
    co_await Engine::WaitForSeconds(delay);
    cb.Invoke();
}

// Draws distinct values from min up to but not including max, in random order. Asking for 5 from 2
// to 5 gives just 2, 3 and 4; an empty range or a length of 0 or less gives an empty list.
std::vector<int32_t> Util::GetRandomArray(int32_t lenth, int32_t min, int32_t max) {
    std::vector<int32_t> drawn;
    if (max <= min || lenth <= 0) return drawn;
    // Subtracted in 64 bits because max - min can exceed int32_t. The cap also lets the loop below
    // end: it couldn't find more distinct values than the range holds.
    const int64_t count = std::min<int64_t>(static_cast<int64_t>(max) - min, lenth);
    drawn.reserve(static_cast<size_t>(count));
    while (static_cast<int64_t>(drawn.size()) < count) {
        const int32_t value = Engine::Random::Range(min, max);
        // Repeats are thrown away and drawn again, so drawing nearly a whole large range gets
        // slow.
        if (std::find(drawn.begin(), drawn.end(), value) == drawn.end()) drawn.push_back(value);
    }
    return drawn;
}

bool Util::IsInternetConnect() {
    return Engine::Device::internetReachability() != Engine::ENetworkReachability::NotReachable;
}

void Util::InternetErrorPopup() {
    namespace Popup = Tovix::Module::Popup;
    auto* texts = Tovix::Module::Localize::LocalizeResourceManager::Instance();
    // Confirming quits the application. The popup may not be created, hence the null check below.
    Popup::PopupBase* popup = Popup::PopupManager::Instance()->Extension()->CreateInternetExceptionOrNull(
        texts->GetDefaultStringByKey("internet_error"), texts->GetDefaultStringByKey("confirm"),
        Popup::PopupAction::Unowned([](Popup::PopupBase*) { Engine::Application::Quit(); }), -1, false);
    if (popup) popup->SetActiveExitButton(false);
}

bool Util::IsContains(const Engine::BoxCollider2D* coll, const Engine::Vector3& pos) {
    if (!coll) return false;
    const Engine::Bounds bounds = coll->bounds();
    const Engine::Vector3 min = bounds.min();
    const Engine::Vector3 max = bounds.max();
    // The second test ignores z, so a point in front of or behind the collider still counts: for a
    // box from (0, 0, 0) to (2, 2, 0), (1, 1, 5) is inside.
    return bounds.Contains(pos) || (pos.x > min.x && pos.x < max.x && pos.y > min.y && pos.y < max.y);
}

namespace {
// An overlay canvas is drawn without a camera, so it gives null even when one is assigned.
const Engine::Camera* CameraOf(const Engine::Canvas* canvas) {
    if (!canvas || canvas->renderMode == Engine::ERenderMode::ScreenSpaceOverlay) return nullptr;
    return canvas->worldCamera.Get();
}
}  // namespace

// Projects the rectangle's position to the screen and casts it back onto the rectangle's plane. A
// null rectangle or a ray that misses the plane gives zero, which can't be told from a real hit at
// the origin.
Engine::Vector3 Util::ScreenPointToWorldPointInRectangle(const Engine::RectTransform* targetRect,
                                                         const Engine::Canvas* targetCanvas) {
    if (!targetRect) return Engine::Vector3::zero;
    const Engine::Camera* camera = CameraOf(targetCanvas);
    const Engine::Vector2 screen = Engine::RectTransformUtility::WorldToScreenPoint(camera, targetRect->position());
    Engine::Vector3 world;
    if (!Engine::RectTransformUtility::ScreenPointToWorldPointInRectangle(targetRect, screen, camera, world))
        return Engine::Vector3::zero;
    return world;
}

Engine::Vector2 Util::WorldPointToScreenPoint(const Engine::Vector3& targetPosition,
                                              const Engine::Canvas* targetCanvas) {
    const Engine::Camera* camera = CameraOf(targetCanvas);
    // An overlay canvas ends here with zero. Past this line targetCanvas can't be null, since a
    // camera was found through it.
    if (!camera) return Engine::Vector2::zero;
    const Engine::Vector3 viewport = camera->WorldToViewportPoint(targetPosition);
    const Engine::RectTransform* rect = targetCanvas->rectTransform();
    const float w = rect ? rect->width() : 0.0f;
    const float h = rect ? rect->height() : 0.0f;
    // The result is in canvas units, measured from the point at 92 % of the width and height. On a
    // canvas 1000 wide, a viewport x of 0.5 gives 500 - 920 = -420, and 0.92 gives 0.
    return Engine::Vector2(viewport.x * w - w * 0.92f, viewport.y * h - h * 0.92f);
}

void Util::RegisterType(Engine::TypeRegistry& registry) { registry.Register<Util>("Util").Base<Engine::Behaviour>(); }
