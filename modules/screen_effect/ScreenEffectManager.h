#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "modules/core/Singleton.h"
#include "modules/screen_effect/ScreenExtension.h"

namespace Engine {
class Canvas;
class GameObject;
class Image;
class TypeRegistry;
}  // namespace Engine

class LoadingSpriteNoBG;

namespace Tovix::Module::ScreenEffect {

class Fade;
class Focus;
class LoadingProgress;
class LoadingSprite;
class LoadingSpine;

// Owner of the overlay canvas that lives for the whole process: the full-screen touch blocker,
// the fade and spotlight overlays and the loading overlays, each made from its template the
// first time it is asked for and kept from then on.
class ScreenEffectManager : public Core::PersistentSingleton<ScreenEffectManager> {
public:
    static constexpr const char* CANVAS_PREFAB_PATH = "Prefabs/canvas";
    static constexpr const char* FADE_PREFAB_PATH = "Prefabs/Fade";
    static constexpr const char* FOCUS_PREFAB_PATH = "Prefabs/Focus";
    static constexpr const char* LOADINGPROGRESS_PREFAB_PATH = "Prefabs/LoadingProgress";
    static constexpr const char* LOADINGSPRITE_PREFAB_PATH = "Prefabs/LoadingSprite";
    static constexpr const char* LOADINGSPINE_PREFAB_PATH = "Prefabs/LoadingSpine";
    static constexpr const char* LOADINGSPRITE_NO_BG_PREFAB_PATH = "Prefabs/LoadingSpriteNoBG";

    Engine::Ref<ScreenExtension> Extension;

    void Awake() override;
    void Update() override;

    // The overlays; each read points the canvas at the current main camera first.
    ScreenEffect::Fade* Fade();
    ScreenEffect::Focus* Focus();
    ScreenEffect::LoadingProgress* LoadingProgress();
    ScreenEffect::LoadingSprite* LoadingSprite();
    ::LoadingSpriteNoBG* LoadingSpriteNoBG();
    ScreenEffect::LoadingSpine* LoadingSpine();

    // True makes the blocker itself the touch target: nothing under it, UI or scene object, can
    // be touched. False lets touches through.
    void SetTouchable(bool enable);
    void SetCanvasCamera();

    Engine::Canvas* canvas() const { return _canvasInstance.Get(); }
    Engine::Image* blockImage() const { return _blockImage.Get(); }

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    // A copy of the template under the canvas, below everything already there, filling the canvas.
    Engine::GameObject* MakeOverlay(const char* path, const char* name);
    template <class T>
    T* OverlayFrom(Engine::Ref<T>& slot, const char* path, const char* name, bool startHidden);

    Engine::Ref<Engine::Canvas> _canvasInstance;
    Engine::Ref<ScreenEffect::Fade> _fadeInstance;
    Engine::Ref<ScreenEffect::Focus> _focusInstance;
    Engine::Ref<ScreenEffect::LoadingProgress> _loadingProgressInstance;
    Engine::Ref<ScreenEffect::LoadingSprite> _loadingSpriteInstance;
    Engine::Ref<::LoadingSpriteNoBG> _loadingSpriteNoBGInstance;
    Engine::Ref<ScreenEffect::LoadingSpine> _loadingSpineInstance;
    Engine::Ref<Engine::Image> _blockImage;
};

}  // namespace Tovix::Module::ScreenEffect
