#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Engine {

class Camera;
class Canvas;
class Graphic;

// What the event system hands every handler.
class BaseEventData {
public:
    virtual ~BaseEventData() = default;
    bool used() const { return _used; }
    void Use() { _used = true; }
    void Reset() { _used = false; }

private:
    bool _used = false;
};

// The topmost graphic under a pointer.
struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    Ref<Canvas> canvas;
    Vector2 screenPosition;
    Vector3 worldPosition;
    bool isValid() const { return static_cast<bool>(gameObject); }
};

enum class EPointerButton { Left, Right, Middle };

// One pointer (the mouse, id -1, or a finger by its id) as the event system tracks it between
// frames. Positions are screen pixels from the bottom left.
class PointerEventData : public BaseEventData {
public:
    static constexpr int MOUSE_ID = -1;

    int pointerId = MOUSE_ID;
    EPointerButton button = EPointerButton::Left;
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    Vector2 scrollDelta;
    int clickCount = 0;
    float clickTime = 0;
    bool dragging = false;
    bool eligibleForClick = false;
    // Off: a drag starts with the first move (sliders set this when a drag may begin).
    bool useDragThreshold = true;

    // The object the pointer is over, and every object from there up that got an enter.
    Ref<GameObject> pointerEnter;
    std::vector<Ref<GameObject>> hovered;
    // The object that took the press (the first down handler up from what was hit), and the hit.
    Ref<GameObject> pointerPress;
    Ref<GameObject> rawPointerPress;
    Ref<GameObject> lastPress;
    Ref<GameObject> pointerDrag;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;

    bool IsPointerMoving() const { return delta.sqrMagnitude() > 0.0f; }
    // The cameras of the canvases hit at the press and now (none for overlays).
    Camera* pressEventCamera() const;
    Camera* enterEventCamera() const;
};

}  // namespace Engine
