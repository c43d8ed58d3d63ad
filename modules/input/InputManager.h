#pragma once

#include <functional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "modules/core/Singleton.h"

namespace Engine {
class BoxCollider2D;
class Camera;
class TypeRegistry;
}  // namespace Engine

namespace Tovix::Module::Input {

class UserInput;

// Follows one pointer at a time over the scene's touch targets: picks the topmost target under a
// new press (unless the press lands on the UI), drags it with the pointer and raises press, drag
// and release on it. Its step runs after every other per-frame step, so what a press handler
// sets is first seen by the others in the next frame.
class InputManager : public Core::PersistentSingleton<InputManager> {
public:
    // Not 13/6: drags may spread a hair less wide than the widest fitted screen.
    static constexpr float MaxScreenRatio = 2.16666f;
    static constexpr int EXECUTION_ORDER = 100;
    static constexpr const char* NO_POINTER_WARNING =
        "Touch Input 상태가 아닌데 터치좌표 호출함수가 실행되었음. return Vector3.zero";

    enum class ETouchType { None = 0, UserInput = 1, UI = 2 };
    enum class State { None = 0, Mouse = 1, Touch = 2 };

    // When set, drags are kept inside this box instead of the screen; a destroyed box counts as unset.
    Engine::Ref<Engine::BoxCollider2D> MovableBoundary;
    // Raised once for each mouse press and each touch that begins while no finger holds a target.
    Engine::Event<ETouchType, Engine::Vector3> OnTouchStartEvent;
    // While true nothing is processed and a held target is released every frame.
    bool Pause = false;

    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    int ExecutionOrder() const override { return EXECUTION_ORDER; }

    // Appends a target not yet listed and re-sorts; a listed one keeps its place.
    void Add(UserInput* target);
    // A held target is forgotten without a release (its IsClicked stays true).
    void Remove(UserInput* target);
    // Highest drawing order first. The list is sorted only here, on Add and by the callers of Sort.
    void SortByZOrder();
    // With a caller's rule: `comparer(a, b)` is true when a comes first.
    void Sort(const std::function<bool(UserInput*, UserInput*)>& comparer);
    // With a three-way rule (negative: a first).
    void SortByComparison(const std::function<int(UserInput*, UserInput*)>& comparison);
    void CleanNullTargets();
    void InputRelease();

    State GetState() const;
    // The pointer in world units (z 0): the mouse, else the finger that holds the target.
    Engine::Vector3 GetInputWorldPosition();
    Engine::Vector2 GetInputWorldPosition2d();
    // The scene's main camera, looked up again once the cached one is gone.
    Engine::Camera* MainCamera();

    // Read-only views for tools and tests.
    std::vector<UserInput*> targets() const;
    UserInput* inputTarget() const { return _inputTarget.Get(); }
    int targetFingerID() const { return _targetFingerID; }

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    void MouseStep();
    void TouchStep();
    // The topmost clickable or draggable target whose collider holds the point, or null.
    UserInput* HitTest(const Engine::Vector3& point);
    void Press(UserInput* target, const Engine::Vector3& point, int fingerId, bool mouse);
    void DragTo(const Engine::Vector3& point);
    // Screen pixels to the world plane through the main camera (z 0); false without a camera.
    bool ScreenToWorld(const Engine::Vector3& screen, Engine::Vector3& world);

    std::vector<Engine::Ref<UserInput>> _inputTargetList;
    Engine::Ref<UserInput> _inputTarget;
    int _targetFingerID = -1;
    Engine::Vector3 _prevInputPosition;
    Engine::Vector3 _targetOffset;
    Engine::Ref<Engine::Camera> _mainCamera;
    bool _releasing = false;
};

}  // namespace Tovix::Module::Input
