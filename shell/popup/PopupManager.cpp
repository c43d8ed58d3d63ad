/*
 * Opens, stacks and closes popups on a single canvas, and creates toasts on the same canvas. Awake
 * loads the templates, the first popup or toast builds the canvas, and Update gives the canvas a
 * camera whenever it has none. CreatePopup pushes onto the stack that DestroyPopup later unwinds,
 * and both keep the dim in step with it. Popups sharing a track hide one another, so closing one
 * also decides which popup below it reappears.
 */
#include "shell/popup/PopupManager.h"

#include <string>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "shell/popup/Define.h"
#include "shell/popup/PopupExtension.h"
#include "shell/popup/Toast.h"

namespace Tovix::Module::Popup {

namespace {
// A missing template is logged here and stored as null; the create methods then return null for
// it.
std::shared_ptr<Engine::Prefab> LoadTemplate(const char* path) {
    std::shared_ptr<Engine::Prefab> prefab = Engine::Resources::Load<Engine::Prefab>(path);
    if (!prefab) Engine::Debug::LogError(std::string("Popup template not found: ") + path);
    return prefab;
}
}  // namespace

// Constructor and destructor are defined here because the unique_ptr member needs the complete
// PopupExtension, which the header only declares.
PopupManager::PopupManager() = default;
PopupManager::~PopupManager() = default;

void PopupManager::Awake() {
    PersistentSingleton::Awake();
    // The base Awake can leave this instance destroyed, in which case it must not go on to load
    // templates.
    if (IsDestroyed()) return;
    _popupCanvasPrefab = LoadTemplate(POPUP_CANVAS_PREFAB_PATH);
    // The order must match the values of EType, since the loop below uses the enum value as index.
    // A new type needs its path at the same position.
    const char* paths[] = {SIMPLE_ONE_BUTTON_PREFAB_PATH, EXCEPTION_PREFAB_PATH,   ADVERTISEMENT_PREFAB_PATH,
                           AFFILIATE_PREFAB_PATH,         REVIEW_STAR_PREFAB_PATH, REVIEW_INPUT_PREFAB_PATH,
                           KIDS_LOCK_PREFAB_PATH,         SETTING_PREFAB_PATH,     HOME_PREFAB_PATH,
                           IMAGE4BUTTON_PREFAB_PATH};
    for (int i = 0; i < static_cast<int>(EType::Length); ++i) _popupPrefabs[i] = LoadTemplate(paths[i]);
    _toastPrefab = LoadTemplate(TOAST_PREFAB_PATH);
}

void PopupManager::Update() { SetCanvasCamera(); }

// Safe to repeat: once the canvas exists, only the camera is looked after. The canvas is a child
// of the manager and so lives as long as it does.
void PopupManager::CreatePanel() {
    if (!_popupCanvas && _popupCanvasPrefab) {
        Engine::GameObject* canvas = Engine::Instantiate(_popupCanvasPrefab, transform(), false);
        _popupCanvas = canvas->GetComponent<Engine::Canvas>();
        Engine::Transform* root = canvas->transform();
        // The roots are found by position, not by name. With fewer than three children they stay
        // empty, and popups and toasts are not created.
        if (root->childCount() >= 3) {
            _darkBg = root->GetChild(0)->gameObject();
            _popupRoot = root->GetChild(1);
            _toastRoot = root->GetChild(2);
        } else {
            Engine::Debug::LogError("The popup canvas needs a dim, a popup root and a toast root");
        }
    }
    SetCanvasCamera();
}

// A scene change takes its camera along; the canvas follows the next one.
void PopupManager::SetCanvasCamera() {
    Engine::Canvas* canvas = _popupCanvas.Get();
    if (!canvas || canvas->worldCamera) return;
    canvas->renderMode = Engine::ERenderMode::ScreenSpaceCamera;
    // If there is no main camera yet this stays null, and the next Update tries again.
    canvas->worldCamera = Engine::Camera::main();
    canvas->UpdateRootRect();
}

PopupBase* PopupManager::CreatePopup(EType type, PopupAction endCallback, int track, bool canRewind) {
    CreatePanel();
    const int index = static_cast<int>(type);
    if (index < 0 || index >= static_cast<int>(EType::Length)) {
        Engine::Debug::LogWarning("유효하지 않는 팝업 타입입니다. 팝업이 생성되지 않습니다.");
        return nullptr;
    }
    if (!_popupPrefabs[index] || !_popupRoot) return nullptr;
    Engine::GameObject* go = Engine::Instantiate(_popupPrefabs[index], _popupRoot.Get(), false);
    PopupBase* popup = go->GetComponent<PopupBase>();
    if (!popup) {
        Engine::Debug::LogError("Popup template without a popup: " + go->name());
        // The instance is already in the scene, so it has to be removed before giving up.
        Engine::Destroy(go);
        return nullptr;
    }
    if (Engine::GameObject* dim = _darkBg.Get(); dim && !dim->activeSelf()) dim->SetActive(true);
    popup->trackNumber = track;
    popup->canRewind = canRewind;
    // Runs before the push, while Top() is still the previous popup; otherwise the new popup would
    // hide itself. Track -1 hides nothing.
    if (track != -1 && !_popupStack.empty()) {
        PopupBase* top = Top();
        if (top && top->trackNumber == track) top->gameObject()->SetActive(false);
    }
    _popupStack.emplace_back(popup);
    popup->transform()->SetAsLastSibling();
    popup->transform()->SetLocalScale(Engine::Vector3(1, 1, 1));
    // The callback sees the popup at full scale and already on the stack. Only afterwards is the
    // scale dropped to zero, as the start of the opening tween.
    if (endCallback) endCallback(popup);
    popup->transform()->SetLocalScale(Engine::Vector3(0, 0, 1));
    Engine::Tweens::Scale(popup->transform(), Engine::Vector3(1, 1, 1), 0.25).SetEase(Engine::EEase::OutBack);
    return popup;
}

// Suppose A, B and C are on track 0 and only A is rewindable. Closing C destroys B, shows A again
// and leaves A alone on the stack.
void PopupManager::DestroyPopup() {
    if (_popupStack.empty()) {
        Engine::Debug::LogWarning("삭제할 팝업이 없습니다.");
        return;
    }
    Engine::Ref<PopupBase> closing = _popupStack.back();
    // Popped first, so that Top() in the loop means the popup below the closing one.
    _popupStack.pop_back();
    PopupBase* popup = closing.Get();
    if (popup && popup->trackNumber != -1) {
        while (!_popupStack.empty()) {
            PopupBase* below = Top();
            // The object was destroyed elsewhere; its empty entry is dropped and the search goes
            // on.
            if (!below) {
                _popupStack.pop_back();
                continue;
            }
            // A popup of another track ends the unwinding and stays as it is.
            if (below->trackNumber != popup->trackNumber) break;
            if (below->canRewind) {
                below->gameObject()->SetActive(true);
                break;
            }
            _popupStack.pop_back();
            Engine::Destroy(below->gameObject());
        }
    }
    if (popup) {
        // Listeners run while the popup still exists but is off the stack. If one opens a new
        // popup, the stack is no longer empty and the check below leaves the dim on.
        popup->onDestroyed.Invoke();
        Engine::Destroy(popup->gameObject());
    }
    if (_popupStack.empty())
        if (Engine::GameObject* dim = _darkBg.Get()) dim->SetActive(false);
}

// The manager owns the factory; callers only borrow the pointer.
PopupExtension* PopupManager::Extension() {
    if (!_extension) _extension = std::make_unique<PopupExtension>();
    return _extension.get();
}

// Toasts touch neither the stack nor the dim, so they do not count as open popups. The result is
// null when the template or the toast root is missing.
Toast* PopupManager::CreateToast() {
    CreatePanel();
    if (!_toastPrefab || !_toastRoot) return nullptr;
    Engine::GameObject* go = Engine::Instantiate(_toastPrefab, _toastRoot.Get(), false);
    go->transform()->SetAsLastSibling();
    go->transform()->SetLocalScale(Engine::Vector3(1, 1, 1));
    if (auto* rect = dynamic_cast<Engine::RectTransform*>(go->transform()))
        rect->SetAnchoredPosition(Engine::Vector2(0, Define::TOAST_BOTTOM_PADDING));
    return go->GetComponent<Toast>();
}

void PopupManager::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<PopupManager>("PopupManager").Base<Engine::Behaviour>();
}

}  // namespace Tovix::Module::Popup
