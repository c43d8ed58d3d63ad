#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Ref.h"
#include "modules/core/Singleton.h"
#include "shell/popup/EType.h"
#include "shell/popup/PopupBase.h"

namespace Engine {
class Canvas;
class GameObject;
class Prefab;
class Transform;
class TypeRegistry;
}  // namespace Engine

namespace Tovix::Module::Popup {

class PopupExtension;
class Toast;

// Every message to the player and every question to a parent: one canvas that outlives scenes,
// a dim behind the popups, a stack of open popups (the top one in front) and the toasts above
// them all. Popups on one track replace each other on screen and unwind to the last rewindable
// one; popups on track -1 simply stack.
class PopupManager : public Core::PersistentSingleton<PopupManager> {
public:
    static constexpr const char* POPUP_CANVAS_PREFAB_PATH = "PopupResources/Prefabs/PopupCanvas";
    static constexpr const char* SIMPLE_ONE_BUTTON_PREFAB_PATH = "PopupResources/Prefabs/SimpleOneButton";
    static constexpr const char* EXCEPTION_PREFAB_PATH = "PopupResources/Prefabs/Exception";
    static constexpr const char* ADVERTISEMENT_PREFAB_PATH = "PopupResources/Prefabs/Advertisement";
    static constexpr const char* AFFILIATE_PREFAB_PATH = "PopupResources/Prefabs/Affiliate";
    static constexpr const char* REVIEW_STAR_PREFAB_PATH = "PopupResources/Prefabs/ReviewStar";
    static constexpr const char* REVIEW_INPUT_PREFAB_PATH = "PopupResources/Prefabs/ReviewInput";
    static constexpr const char* KIDS_LOCK_PREFAB_PATH = "PopupResources/Prefabs/Kidslock";
    static constexpr const char* SETTING_PREFAB_PATH = "PopupResources/Prefabs/Setting";
    static constexpr const char* HOME_PREFAB_PATH = "PopupResources/Prefabs/Home";
    static constexpr const char* IMAGE4BUTTON_PREFAB_PATH = "PopupResources/Prefabs/Image4Button";
    static constexpr const char* TOAST_PREFAB_PATH = "PopupResources/Prefabs/Toast";

    PopupManager();
    ~PopupManager() override;

    void Awake() override;
    // Open popups stay visible through a scene change: the canvas takes the new scene's camera.
    void Update() override;

    // `endCallback` runs once, right after the popup is placed and before it scales in.
    PopupBase* CreatePopup(EType type, PopupAction endCallback = {}, int track = -1, bool canRewind = true);
    // Closes the popup in front, whichever popup asked.
    void DestroyPopup();
    // Popups on the stack, hidden ones included.
    int ActiveCount() const { return static_cast<int>(_popupStack.size()); }
    PopupExtension* Extension();
    // A new toast, for the caller to build and show.
    Toast* CreateToast();

    PopupBase* Top() const { return _popupStack.empty() ? nullptr : _popupStack.back().Get(); }
    Engine::Canvas* popupCanvas() const { return _popupCanvas.Get(); }
    Engine::GameObject* darkBg() const { return _darkBg.Get(); }
    Engine::Transform* popupRoot() const { return _popupRoot.Get(); }
    Engine::Transform* toastRoot() const { return _toastRoot.Get(); }

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    void CreatePanel();
    void SetCanvasCamera();

    std::shared_ptr<Engine::Prefab> _popupCanvasPrefab;
    std::array<std::shared_ptr<Engine::Prefab>, static_cast<int>(EType::Length)> _popupPrefabs;
    std::shared_ptr<Engine::Prefab> _toastPrefab;

    Engine::Ref<Engine::Canvas> _popupCanvas;
    Engine::Ref<Engine::GameObject> _darkBg;
    Engine::Ref<Engine::Transform> _popupRoot;
    Engine::Ref<Engine::Transform> _toastRoot;
    std::vector<Engine::Ref<PopupBase>> _popupStack;
    std::unique_ptr<PopupExtension> _extension;
};

}  // namespace Tovix::Module::Popup
