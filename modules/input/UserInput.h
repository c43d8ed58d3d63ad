#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "modules/input/UserInputEvent.h"

namespace Engine {
class Collider2D;
class TypeRegistry;
}  // namespace Engine

namespace Tovix::Module::Input {

enum class EColliderType { Circle = 0, Box = 1, Polygon = 2 };

// Makes the object with a 2-D collider touchable: the input manager raises onPress, onDrag and
// onRelease on it and, with useDrag, moves it with the pointer inside the screen or the manager's
// boundary, honouring the axis and direction locks.
class UserInput : public Engine::Behaviour {
public:
    static constexpr const char* NO_CIRCLE_ERROR = "CircleCollider2D를 찾을수 없습니다 ";
    static constexpr const char* NO_BOX_ERROR = "BoxCollider2D 찾을수 없습니다 ";

    UserInputEvent onPress;
    UserInputEvent onRelease;
    UserInputEvent onDrag;

    // A target with neither is never hit; only one with useDrag moves.
    bool useClick = false;
    bool useDrag = false;
    // Whether the pointer is over the collider: set by a mouse press, at the release, and false
    // again after the release handlers ran.
    bool IsEnter = false;

    Engine::Ref<Engine::Collider2D> touchCollider;
    EColliderType colliderType = EColliderType::Circle;

    bool IsClicked = false;
    Engine::Vector3 StartPosition;

    // World units added to the collider's own paddings; negative lets the object pass the edge.
    float customPaddingLeft = 0;
    float customPaddingRight = 0;
    float customPaddingTop = 0;
    float customPaddingBottom = 0;

    // Keep drags inside the screen or the boundary at all.
    bool boundraryScreen = true;
    bool allowXAxis = true;
    bool allowLeft = true;
    bool allowRight = true;
    bool allowYAxis = true;
    bool allowUp = true;
    bool allowDown = true;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    bool Interactable() const { return interactable; }
    // On: registers with the manager; off: unregisters (dropping a grab without a release).
    void SetInteractable(bool value);

    // The stored collider, else the object's first 2-D collider (which is then stored).
    Engine::Collider2D* TouchCollider();
    // Moves to the wished world position under the locks and clamps.
    void Move(float x, float y, float z);
    void Move(const Engine::Vector3& p) { Move(p.x, p.y, p.z); }
    int GetZOrder() const;
    void RefreshColliderData();
    void UpdateCurrentScreenRatio();
    void UpdateCurrentScreenSize();
    void SaveStartPosition();
    void SetActive(bool value);
    void RemoveAllListeners();
    void ModifyCollsionRadius(float radius);
    void ModifyCollisionSize(float x, float y);
    // What an editor does when the component is first put on an object: takes the first circle,
    // else box, else polygon collider, adding a circle when there is none.
    void AttachCollider();

    float paddingLeft() const { return _paddingLeft; }
    float paddingRight() const { return _paddingRight; }
    float paddingTop() const { return _paddingTop; }
    float paddingBottom() const { return _paddingBottom; }
    float limitScreenHorizontal() const { return _limitScreenHorizontal; }
    float limitScreenVertical() const { return _limitScreenVertical; }
    float ratio() const { return _ratio; }

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    friend class InputManager;

    float _limitScreenVertical = 0;
    float _limitScreenHorizontal = 0;
    float _paddingLeft = 0;
    float _paddingRight = 0;
    float _paddingTop = 0;
    float _paddingBottom = 0;
    bool interactable = true;
    float _ratio = 0;
};

}  // namespace Tovix::Module::Input
