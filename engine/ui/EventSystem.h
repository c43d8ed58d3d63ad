#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/PointerEventData.h"

namespace Engine {

class GameObject;
class TypeRegistry;

// Turns the mouse and the fingers into UI pointer events, once per frame in the input phase,
// right after input is sampled.
//
// Down, click and the drag events go to the topmost raycast-target graphic under the pointer and
// rise through its parents to the first object that handles that kind; enter and exit reach
// every object of the chain. Up goes to the object that took the down, wherever the pointer is.
// A press that turns into a drag (a list dragged from one of its buttons) is no click. With touch, enter comes right
// before down and exit right after up; sliding off and back while pressed gives exit and enter.
class EventSystem final : public Behaviour {
public:
    // The first enabled event system; null when the scene has none.
    static EventSystem* current();

    // How far a pointer moves before a drag begins, in pixels.
    int pixelDragThreshold = 10;

    void OnEnable() override;
    void OnDisable() override;

    // Whether the mouse (id -1, or no argument) or the finger with that id is over a
    // raycast-target graphic, by a fresh hit test now: a blocker raised this frame blocks at once.
    bool IsPointerOverGameObject(int pointerId = PointerEventData::MOUSE_ID) const;
    // The same, false when there is no event system.
    static bool IsPointerOverUI(int pointerId = PointerEventData::MOUSE_ID);
    // Every raycast-target graphic under a screen point, topmost first.
    void RaycastAll(const Vector2& screenPosition, std::vector<RaycastResult>& out) const;

    GameObject* currentSelectedGameObject() const { return _selected.Get(); }
    void SetSelectedGameObject(GameObject* selected);

    // Engine side: the frame's pointer events.
    void Process();
    static void RegisterType(TypeRegistry& registry);
    static void ResetAll();

private:
    PointerEventData& Pointer(int id);
    void ProcessMouse();
    void ProcessTouches();
    void HandleEnterExit(PointerEventData& data, GameObject* target);
    void Press(PointerEventData& data, GameObject* over);
    void Drag(PointerEventData& data);
    void Release(PointerEventData& data, GameObject* over);
    void ReleaseEverything();

    std::map<int, std::unique_ptr<PointerEventData>> _pointers;
    Ref<GameObject> _selected;
    bool _selecting = false;
    bool _processing = false;
    bool _releaseWhenDone = false;  // switched off by a handler while its events were running
};

}  // namespace Engine
