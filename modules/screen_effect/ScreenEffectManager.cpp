/*
 * Builds and keeps the overlay canvas and hands out the overlays that lie on it. Awake makes the
 * extension and the canvas. Each overlay getter goes through OverlayFrom, which refreshes the
 * camera and returns the copy held in its slot, or has MakeOverlay build one from its template. A
 * template that can't be loaded is logged and comes out as a null overlay, so callers of the
 * getters have to reckon with null. Update checks the canvas against the main camera.
 */
#include "modules/screen_effect/ScreenEffectManager.h"

#include "engine/assets/Instantiate.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "modules/screen_effect/Fade.h"
#include "modules/screen_effect/Focus.h"
#include "modules/screen_effect/LoadingProgress.h"
#include "modules/screen_effect/LoadingSpine.h"
#include "modules/screen_effect/LoadingSprite.h"
#include "modules/screen_effect/LoadingSpriteNoBG.h"

namespace Tovix::Module::ScreenEffect {

namespace {
// The character is made small and grows in with its opening animation.
constexpr float LOADING_SPINE_SCALE = 0.1f;

Engine::GameObject* FromTemplate(const char* path, Engine::Transform* parent, bool keepWorld) {
    std::shared_ptr<Engine::Prefab> prefab = Engine::Resources::Load<Engine::Prefab>(path);
    if (!prefab) {
        Engine::Debug::LogError(std::string("Screen effect template not found: ") + path);
        return nullptr;
    }
    return Engine::Instantiate(prefab, parent, keepWorld);
}
}  // namespace

void ScreenEffectManager::Awake() {
    PersistentSingleton::Awake();
    // The base Awake may have destroyed this instance; going on would build a second extension and
    // canvas.
    if (IsDestroyed()) return;

    // Made ahead of the canvas, so it exists even when the canvas template can't be loaded.
    Engine::GameObject* extension = Engine::GameObject::Create("Extension", transform());
    Extension = extension->AddComponent<ScreenExtension>();

    if (Engine::GameObject* canvas = FromTemplate(CANVAS_PREFAB_PATH, transform(), false)) {
        canvas->SetName("Canvas");
        _canvasInstance = canvas->GetComponent<Engine::Canvas>();
        // The blocker is the template's first child. It has to be picked up here, before overlays
        // exist, because MakeOverlay puts each new one in first place.
        if (canvas->transform()->childCount() > 0)
            _blockImage = canvas->transform()->GetChild(0)->gameObject()->GetComponent<Engine::Image>();
        SetCanvasCamera();
    }
}

// Scenes come with their own cameras; the overlays follow whichever one is on.
void ScreenEffectManager::Update() { SetCanvasCamera(); }

void ScreenEffectManager::SetCanvasCamera() {
    Engine::Canvas* canvas = _canvasInstance.Get();
    if (!canvas) return;
    Engine::Camera* main = Engine::Camera::main();
    // This runs from Update and on each overlay read, so the resize is kept for a real change of
    // camera.
    if (canvas->worldCamera.Get() == main) return;
    canvas->worldCamera = main;
    // Sized now, so a blocker raised in this frame already covers the new view.
    canvas->UpdateRootRect();
}

void ScreenEffectManager::SetTouchable(bool enable) {
    if (Engine::Image* block = _blockImage.Get()) block->raycastTarget = enable;
}

Engine::GameObject* ScreenEffectManager::MakeOverlay(const char* path, const char* name) {
    Engine::Canvas* canvas = _canvasInstance.Get();
    if (!canvas) return nullptr;
    Engine::GameObject* go = FromTemplate(path, canvas->transform(), true);
    if (!go) return nullptr;
    // The newest overlay lies lowest, so the stacking follows the order of first use: Fade and
    // then LoadingSprite gives LoadingSprite, Fade, blocker from the bottom up.
    go->transform()->SetAsFirstSibling();
    go->SetName(name);
    // The copy was made with its world placement kept, so its rectangle and scale are set afresh
    // for the canvas. Zero offsets put its corners on its anchors.
    if (auto* rect = dynamic_cast<Engine::RectTransform*>(go->transform())) {
        rect->SetOffsetMin(Engine::Vector2(0, 0));
        rect->SetOffsetMax(Engine::Vector2(0, 0));
        rect->SetSizeDelta(Engine::Vector2(0, 0));
        rect->SetAnchoredPosition3D(Engine::Vector3(0, 0, 0));
    }
    go->transform()->SetLocalScale(Engine::Vector3(1, 1, 1));
    return go;
}

template <class T>
T* ScreenEffectManager::OverlayFrom(Engine::Ref<T>& slot, const char* path, const char* name, bool startHidden) {
    SetCanvasCamera();
    // A slot that stayed empty after a failed load is tried again on the next call.
    if (T* made = slot.Get()) return made;
    Engine::GameObject* go = MakeOverlay(path, name);
    if (!go) return nullptr;
    slot = go->GetComponent<T>();
    if (startHidden) go->SetActive(false);
    return slot.Get();
}

ScreenEffect::Fade* ScreenEffectManager::Fade() { return OverlayFrom(_fadeInstance, FADE_PREFAB_PATH, "Fade", false); }

ScreenEffect::Focus* ScreenEffectManager::Focus() {
    return OverlayFrom(_focusInstance, FOCUS_PREFAB_PATH, "Focus", false);
}

ScreenEffect::LoadingProgress* ScreenEffectManager::LoadingProgress() {
    return OverlayFrom(_loadingProgressInstance, LOADINGPROGRESS_PREFAB_PATH, "LoadingProgress", true);
}

ScreenEffect::LoadingSprite* ScreenEffectManager::LoadingSprite() {
    return OverlayFrom(_loadingSpriteInstance, LOADINGSPRITE_PREFAB_PATH, "LoadingSprite", true);
}

::LoadingSpriteNoBG* ScreenEffectManager::LoadingSpriteNoBG() {
    return OverlayFrom(_loadingSpriteNoBGInstance, LOADINGSPRITE_NO_BG_PREFAB_PATH, "LoadingSpriteNoBG", true);
}

ScreenEffect::LoadingSpine* ScreenEffectManager::LoadingSpine() {
    // Read before OverlayFrom fills the slot. The small scale replaces the 1 from MakeOverlay only
    // when the character is made; later calls leave the scale it has by then.
    const bool made = static_cast<bool>(_loadingSpineInstance);
    ScreenEffect::LoadingSpine* spine =
        OverlayFrom(_loadingSpineInstance, LOADINGSPINE_PREFAB_PATH, "LoadingSpine", true);
    if (spine && !made)
        spine->transform()->SetLocalScale(Engine::Vector3(LOADING_SPINE_SCALE, LOADING_SPINE_SCALE, 1.0f));
    return spine;
}

void ScreenEffectManager::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<ScreenEffectManager>("ScreenEffectManager").Base<Engine::Behaviour>();
}

}  // namespace Tovix::Module::ScreenEffect
