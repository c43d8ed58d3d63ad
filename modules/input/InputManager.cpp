/*
 * Turns each frame's mouse or touch state into press, drag and release on at most one held
 * `UserInput`. `Update` picks the mouse or the touch step. A new press is converted to world
 * space, tested against the UI, then against the sorted target list, and the first hit becomes
 * `_inputTarget`. Later movement reaches it through `DragTo` until `InputRelease` lets go. The
 * steps share the held target, its finger id, the last pointer position and the grab offset, and
 * handlers run in the middle of them, so state is set before each event is raised.
 */
#include "modules/input/InputManager.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Camera.h"
#include "modules/input/UserInput.h"
#include "modules/input/Util.h"

namespace Tovix::Module::Input {

using Engine::Vector2;
using Engine::Vector3;

void InputManager::Awake() {
    PersistentSingleton::Awake();
    // The base call can leave this object destroyed; its state is then not touched.
    if (IsDestroyed()) return;
    _targetFingerID = -1;
}

void InputManager::Update() {
    if (Pause) {
        // With nothing held this only clears fields, so repeating it each frame raises no second
        // `onRelease`.
        InputRelease();
        return;
    }
    // While a mouse is present, touches are not read at all.
    if (Engine::Input::mousePresent()) {
        MouseStep();
    } else {
        TouchStep();
    }
    // The phone's back key ends a grab; whatever it opens must not find a tool stuck to the finger.
    if (Engine::Input::GetKeyDown(Engine::EKeyCode::Escape)) InputRelease();
}

void InputManager::OnApplicationPause(bool paused) {
    if (paused) InputRelease();
}

void InputManager::MouseStep() {
    const Vector3 mouse = Engine::Input::mousePosition();
    Vector3 point;
    // Without a camera `point` keeps its default value. The press is still announced with it, but
    // no target can be hit or dragged.
    const bool onScreen = ScreenToWorld(mouse, point);
    if (Engine::Input::GetMouseButtonDown(0)) {
        ETouchType kind = ETouchType::None;
        if (Util::IsMouseOverUI()) {
            kind = ETouchType::UI;
        } else if (UserInput* hit = onScreen ? HitTest(point) : nullptr) {
            // Runs before `OnTouchStartEvent`, so listeners there find the target already held and
            // its `onPress` handlers done.
            Press(hit, point, -1, true);
            kind = ETouchType::UserInput;
        }
        OnTouchStartEvent.Invoke(kind, point);
    } else if (Engine::Input::GetMouseButton(0)) {
        if (onScreen) DragTo(point);
    } else if (Engine::Input::GetMouseButtonUp(0)) {
        InputRelease();
    }
}

void InputManager::TouchStep() {
    const int count = Engine::Input::touchCount();
    if (count == 0) {
        // A held target stays held until something releases it.
        _targetFingerID = -1;
        return;
    }
    for (int i = 0; i < count; ++i) {
        const Engine::Touch touch = Engine::Input::GetTouch(i);
        Vector3 point;
        const bool onScreen = ScreenToWorld(Vector3(touch.position.x, touch.position.y, 0), point);
        // A finger that hits nothing leaves the id at -1, so another one may still press, even
        // later in this loop. Once a finger holds a target, further touches that begin are neither
        // tested nor announced.
        if (touch.phase == Engine::ETouchPhase::Began && _targetFingerID == -1) {
            ETouchType kind = ETouchType::None;
            // Takes the touch's index in this frame, not its `fingerId`.
            if (Util::IsTouchOverUI(i)) {
                kind = ETouchType::UI;
            } else if (UserInput* hit = onScreen ? HitTest(point) : nullptr) {
                Press(hit, point, touch.fingerId, false);
                kind = ETouchType::UserInput;
            }
            OnTouchStartEvent.Invoke(kind, point);
        } else if (touch.phase == Engine::ETouchPhase::Moved && touch.fingerId == _targetFingerID) {
            if (onScreen) DragTo(point);
        } else if ((touch.phase == Engine::ETouchPhase::Ended || touch.phase == Engine::ETouchPhase::Canceled) &&
                   touch.fingerId == _targetFingerID) {
            InputRelease();
        }
    }
}

// Relies on the list being sorted topmost first: the first target that contains the point wins and
// the rest are not tested. Depth plays no part, since only x and y are compared.
UserInput* InputManager::HitTest(const Vector3& point) {
    CleanNullTargets();
    const Vector2 p(point.x, point.y);
    for (const Engine::Ref<UserInput>& ref : _inputTargetList) {
        UserInput* target = ref.Get();
        // Skipping instead of stopping lets the press fall through to a usable target beneath.
        if (!target || (!target->useClick && !target->useDrag) || !target->Interactable()) continue;
        // A switched-off target takes no touches even when code marked it interactable meanwhile.
        if (!target->isActiveAndEnabled()) continue;
        Engine::Collider2D* collider = target->TouchCollider();
        if (collider && collider->OverlapPoint(p)) return target;
    }
    return nullptr;
}

// The grab is complete before `onPress` is raised, so a handler that calls `InputRelease` finds
// this target held.
void InputManager::Press(UserInput* target, const Vector3& point, int fingerId, bool mouse) {
    _inputTarget = target;
    if (!mouse) _targetFingerID = fingerId;
    target->IsClicked = true;
    if (mouse) target->IsEnter = true;
    _prevInputPosition = Vector3(point.x, point.y, 0);
    // Keeps the grabbed spot under the pointer and carries the target's depth. A target at (2, 1,
    // 0.5) pressed at (2.25, 1) gives (-0.25, 0, 0.5); dragging to (3, 1) then asks for (2.75, 1,
    // 0.5).
    _targetOffset = target->transform()->position() - _prevInputPosition;
    target->onPress.Invoke(target);
}

void InputManager::DragTo(const Vector3& point) {
    UserInput* target = _inputTarget.Get();
    // Checked at every step, so a target that stops being interactable stays held but no longer
    // moves.
    if (!target || !target->Interactable() || !target->useDrag) return;
    if (point != _prevInputPosition) {
        target->Move(point + _targetOffset);
        target->onDrag.Invoke(target);
    }
    _prevInputPosition = point;
}

void InputManager::InputRelease() {
    // A release handler that releases again only ends the grab; it must not hear itself twice.
    if (_releasing) {
        _inputTarget = nullptr;
        _targetFingerID = -1;
        return;
    }
    if (UserInput* target = _inputTarget.Get()) {
        target->IsClicked = false;
        // Must come before the finger id is cleared, because without a mouse the id is what finds
        // the finger. If that finger is gone, the origin is used.
        const Vector3 p = GetInputWorldPosition();
        Engine::Collider2D* collider = target->TouchCollider();
        // Tells `onRelease` handlers whether the pointer let go over the target.
        target->IsEnter = collider && collider->OverlapPoint(Vector2(p.x, p.y));
        // A handler may destroy the target; the `Ref` can be tested afterwards, the raw pointer
        // cannot.
        Engine::Ref<UserInput> held(target);
        _releasing = true;
        target->onRelease.Invoke(target);
        _releasing = false;
        // If the handler already ended the grab, `_inputTarget` is empty and `IsEnter` keeps its
        // value from the release point.
        if (held && _inputTarget == held) held->IsEnter = false;
    }
    _inputTarget = nullptr;
    _targetFingerID = -1;
}

void InputManager::Add(UserInput* target) {
    if (!target) return;
    auto it = std::find(_inputTargetList.begin(), _inputTargetList.end(), target);
    if (it != _inputTargetList.end()) return;
    _inputTargetList.emplace_back(target);
    SortByZOrder();
}

void InputManager::Remove(UserInput* target) {
    std::erase_if(_inputTargetList, [target](const Engine::Ref<UserInput>& r) { return r.Get() == target; });
    // The finger id stays set, so other touches cannot press until that finger lifts or no touch
    // is left.
    if (target && _inputTarget == target) _inputTarget = nullptr;
}

// Targets that have lost their collider are dropped too, and return only through `Add`.
void InputManager::CleanNullTargets() {
    std::erase_if(_inputTargetList, [](const Engine::Ref<UserInput>& r) { return !r || !r->TouchCollider(); });
}

// Each order is read once into a key. The sort is stable, so targets with equal orders keep their
// relative places. Cleaning comes first because every entry is dereferenced.
void InputManager::SortByZOrder() {
    CleanNullTargets();
    struct Keyed {
        int order;
        Engine::Ref<UserInput> target;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(_inputTargetList.size());
    for (auto& r : _inputTargetList) keyed.push_back({r->GetZOrder(), r});
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) { return a.order > b.order; });
    for (size_t i = 0; i < keyed.size(); ++i) _inputTargetList[i] = keyed[i].target;
}

// `comparer` must be a strict ordering, false for equal targets, as `std::stable_sort` requires.
// The next `Add` replaces the result with the drawing order.
void InputManager::Sort(const std::function<bool(UserInput*, UserInput*)>& comparer) {
    CleanNullTargets();
    std::stable_sort(_inputTargetList.begin(), _inputTargetList.end(),
                     [&comparer](const Engine::Ref<UserInput>& a, const Engine::Ref<UserInput>& b) {
                         return comparer(a.Get(), b.Get());
                     });
}

void InputManager::SortByComparison(const std::function<int(UserInput*, UserInput*)>& comparison) {
    Sort([&comparison](UserInput* a, UserInput* b) { return comparison(a, b) < 0; });
}

std::vector<UserInput*> InputManager::targets() const {
    std::vector<UserInput*> out;
    for (auto& r : _inputTargetList)
        if (r) out.push_back(r.Get());
    return out;
}

InputManager::State InputManager::GetState() const {
    if (Engine::Input::mousePresent()) return State::Mouse;
    if (Engine::Input::touchCount() > 0) return State::Touch;
    return State::None;
}

Vector3 InputManager::GetInputWorldPosition() {
    Vector3 world;
    if (Engine::Input::mousePresent()) {
        if (ScreenToWorld(Engine::Input::mousePosition(), world)) return world;
        return Vector3(0, 0, 0);
    }
    for (int i = 0; i < Engine::Input::touchCount(); ++i) {
        const Engine::Touch touch = Engine::Input::GetTouch(i);
        // While no finger holds a target the id is -1, which matches no finger numbered from 0,
        // and the loop ends in the warning.
        if (touch.fingerId != _targetFingerID) continue;
        if (ScreenToWorld(Vector3(touch.position.x, touch.position.y, 0), world)) return world;
        return Vector3(0, 0, 0);
    }
    Engine::Debug::LogWarning(NO_POINTER_WARNING);
    return Vector3(0, 0, 0);
}

Vector2 InputManager::GetInputWorldPosition2d() {
    const Vector3 p = GetInputWorldPosition();
    return Vector2(p.x, p.y);
}

Engine::Camera* InputManager::MainCamera() {
    if (!_mainCamera) _mainCamera = Engine::Camera::main();
    return _mainCamera.Get();
}

// The incoming z is ignored. On failure `world` is left as it was.
bool InputManager::ScreenToWorld(const Vector3& screen, Vector3& world) {
    Engine::Camera* camera = MainCamera();
    if (!camera) return false;
    const Vector3 w = camera->ScreenToWorldPoint(Vector3(screen.x, screen.y, 0));
    world = Vector3(w.x, w.y, 0);
    return true;
}

void InputManager::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<InputManager>("InputManager")
        .Base<Engine::Behaviour>()
        .Field("MovableBoundary", &InputManager::MovableBoundary)
        .Field("Pause", &InputManager::Pause)
        .Method("SortByZOrder", &InputManager::SortByZOrder)
        .Method("CleanNullTargets", &InputManager::CleanNullTargets)
        .Method("InputRelease", &InputManager::InputRelease);
}

}  // namespace Tovix::Module::Input
