/*
 * Turns each frame's mouse or finger state into handler calls on UI objects. Process picks touch
 * or mouse, hit-tests the position, and passes the object found through hover, press, drag and
 * release steps that share one record per pointer. Handlers are found by walking up the parents,
 * and they may destroy objects or disable this system while they run. References are therefore
 * read again after calls, and a shutdown requested during processing waits until Process has
 * finished.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/HandlerCall.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/UICast.h"

namespace Engine {

namespace {

// Presses of the same object closer than this count as one multi-click.
constexpr float MULTI_CLICK_SECONDS = 0.3f;

// Holds the enabled systems in the order they were enabled. The function-local static is built on
// first use, so it doesn't depend on the initialisation order of other files.
std::vector<EventSystem*>& Systems() {
    static std::vector<EventSystem*> systems;
    return systems;
}

// A component that is not a behaviour is accepted without an enabled check; a behaviour must be
// active and enabled.
bool Receives(Component* c) { return !c->IsBehaviour() || static_cast<Behaviour*>(c)->isActiveAndEnabled(); }

// Applies the same filter as Execute, so a disabled handler doesn't stop the search in HandlerUp
// and the event can rise to a parent.
template <class H>
bool HasHandler(const GameObject* go) {
    if (!go || !go->activeInHierarchy()) return false;
    for (int i = 0; i < go->componentCount(); ++i) {
        Component* c = go->GetComponentAt(i);
        if (UICast<H>(c) && Receives(c)) return true;
    }
    return false;
}

// Calls every handler of that kind on the object. Handlers may add, remove or destroy anything;
// the list is taken first and a handler destroyed meanwhile is skipped.
template <class H, class E, class Call>
bool Execute(GameObject* go, E& data, Call call) {
    if (!go || go->IsDestroyed() || !go->activeInHierarchy()) return false;
    std::vector<Ref<Component>> handlers;
    for (int i = 0; i < go->componentCount(); ++i) {
        Component* c = go->GetComponentAt(i);
        if (UICast<H>(c) && Receives(c)) handlers.emplace_back(c);
    }
    for (const Ref<Component>& ref : handlers) {
        Component* c = ref.Get();
        // Checked again because an earlier handler in this loop may have disabled this one.
        if (!c || !Receives(c)) continue;
        // CallHandler gets the component and the event name so that an exception can be logged
        // against them; the remaining handlers still run.
        CallHandler(c, call.name, [&] { call.run(*UICast<H>(c), data); });
    }
    // True when at least one handler qualified at the start, even if it was skipped later.
    return !handlers.empty();
}

// The first object from `go` up that handles that kind.
template <class H>
GameObject* HandlerUp(GameObject* go) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        if (HasHandler<H>(t->gameObject())) return t->gameObject();
    return nullptr;
}

// Gives the event to one object only, the nearest that handles it, and returns that object so that
// Press can remember who took the down.
template <class H, class E, class Call>
GameObject* ExecuteUp(GameObject* go, E& data, Call call) {
    GameObject* target = HandlerUp<H>(go);
    if (target) Execute<H>(target, data, call);
    return target;
}

// One kind of handler: its name for the log and how to call it.
template <class H, class E>
struct UIHandler {
    const char* name;
    // A plain function pointer. The lambdas below capture nothing and so convert to it, which lets
    // these entries be constexpr.
    void (*run)(H&, E&);
};

constexpr UIHandler<IPointerEnterHandler, PointerEventData> ENTER{
    "OnPointerEnter", [](IPointerEnterHandler& h, PointerEventData& d) { h.OnPointerEnter(d); }};
constexpr UIHandler<IPointerExitHandler, PointerEventData> EXIT{
    "OnPointerExit", [](IPointerExitHandler& h, PointerEventData& d) { h.OnPointerExit(d); }};
constexpr UIHandler<IPointerDownHandler, PointerEventData> DOWN{
    "OnPointerDown", [](IPointerDownHandler& h, PointerEventData& d) { h.OnPointerDown(d); }};
constexpr UIHandler<IPointerUpHandler, PointerEventData> UP{
    "OnPointerUp", [](IPointerUpHandler& h, PointerEventData& d) { h.OnPointerUp(d); }};
constexpr UIHandler<IPointerClickHandler, PointerEventData> CLICK{
    "OnPointerClick", [](IPointerClickHandler& h, PointerEventData& d) { h.OnPointerClick(d); }};
constexpr UIHandler<IInitializePotentialDragHandler, PointerEventData> INIT_DRAG{
    "OnInitializePotentialDrag",
    [](IInitializePotentialDragHandler& h, PointerEventData& d) { h.OnInitializePotentialDrag(d); }};
constexpr UIHandler<IBeginDragHandler, PointerEventData> BEGIN_DRAG{
    "OnBeginDrag", [](IBeginDragHandler& h, PointerEventData& d) { h.OnBeginDrag(d); }};
constexpr UIHandler<IDragHandler, PointerEventData> DRAG{"OnDrag",
                                                         [](IDragHandler& h, PointerEventData& d) { h.OnDrag(d); }};
constexpr UIHandler<IEndDragHandler, PointerEventData> END_DRAG{
    "OnEndDrag", [](IEndDragHandler& h, PointerEventData& d) { h.OnEndDrag(d); }};
constexpr UIHandler<IDropHandler, PointerEventData> DROP{"OnDrop",
                                                         [](IDropHandler& h, PointerEventData& d) { h.OnDrop(d); }};
constexpr UIHandler<IScrollHandler, PointerEventData> SCROLL{
    "OnScroll", [](IScrollHandler& h, PointerEventData& d) { h.OnScroll(d); }};
constexpr UIHandler<ISelectHandler, BaseEventData> SELECT{"OnSelect",
                                                          [](ISelectHandler& h, BaseEventData& d) { h.OnSelect(d); }};
constexpr UIHandler<IDeselectHandler, BaseEventData> DESELECT{
    "OnDeselect", [](IDeselectHandler& h, BaseEventData& d) { h.OnDeselect(d); }};

bool IsAncestorOrSelf(const GameObject* ancestor, const GameObject* go) {
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        if (t->gameObject() == ancestor) return true;
    return false;
}

// Finds the nearest object that contains both. For an icon inside a row and a backdrop beside that
// row, both under one panel, it is the panel. Null when either is null or they share no ancestor.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
    for (Transform* t = a ? a->transform() : nullptr; t; t = t->parent())
        if (IsAncestorOrSelf(t->gameObject(), b)) return t->gameObject();
    return nullptr;
}

}  // namespace

// Uses the canvas hit at the press, which can differ from the one now under the pointer. Null once
// that canvas is gone.
Camera* PointerEventData::pressEventCamera() const {
    const Canvas* c = pointerPressRaycast.canvas.Get();
    return c ? c->eventCamera() : nullptr;
}

Camera* PointerEventData::enterEventCamera() const {
    const Canvas* c = pointerCurrentRaycast.canvas.Get();
    return c ? c->eventCamera() : nullptr;
}

EventSystem* EventSystem::current() {
    for (EventSystem* s : Systems())
        if (s->isActiveAndEnabled()) return s;
    return nullptr;
}

// Appended at the end, so an earlier enabled system stays the current one.
void EventSystem::OnEnable() { Systems().push_back(this); }

void EventSystem::OnDisable() {
    // Removed from the list at once, even when the release is delayed, so current() no longer
    // returns this system.
    std::erase(Systems(), this);
    // The pointer records may be in use right now (a click handler closing the UI).
    if (_processing) {
        _releaseWhenDone = true;
    } else {
        ReleaseEverything();
    }
}

// Empties the list without sending any event or touching the pointer records.
void EventSystem::ResetAll() { Systems().clear(); }

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    Vector2 position;
    if (pointerId == PointerEventData::MOUSE_ID) {
        position = Vector2(Input::mousePosition());
    } else {
        bool found = false;
        for (int i = 0; i < Input::touchCount(); ++i) {
            const Touch t = Input::GetTouch(i);
            if (t.fingerId == pointerId) {
                position = t.position;
                found = true;
                break;
            }
        }
        // An id that matches no present finger counts as not over the UI.
        if (!found) return false;
    }
    return GraphicRaycaster::RaycastTopmost(position).isValid();
}

bool EventSystem::IsPointerOverUI(int pointerId) {
    const EventSystem* s = current();
    return s && s->IsPointerOverGameObject(pointerId);
}

void EventSystem::RaycastAll(const Vector2& screenPosition, std::vector<RaycastResult>& out) const {
    GraphicRaycaster::RaycastAll(screenPosition, out);
}

void EventSystem::SetSelectedGameObject(GameObject* selected) {
    // A select handler that selects something else must not loop.
    if (_selecting || _selected.Get() == selected) return;
    _selecting = true;
    BaseEventData data;
    GameObject* previous = _selected.Get();
    // Stored before the handlers run, so a deselect handler already sees the new selection.
    _selected = selected;
    if (previous) Execute<IDeselectHandler>(previous, data, DESELECT);
    // Nested selections are ignored here, so a mismatch means the deselect handler destroyed the
    // new object, and it must not be told it was selected.
    if (selected && _selected.Get() == selected) Execute<ISelectHandler>(selected, data, SELECT);
    _selecting = false;
}

// Creates the record on first use and keeps it between frames, since deltas, presses and hover
// need the previous state. The map holds pointers, so a returned reference stays valid while other
// records are added, until its own is erased.
PointerEventData& EventSystem::Pointer(int id) {
    auto& slot = _pointers[id];
    if (!slot) slot = std::make_unique<PointerEventData>();
    slot->pointerId = id;
    return *slot;
}

void EventSystem::Process() {
    _processing = true;
    // Fingers take priority: while any touch exists the mouse is not processed.
    if (Input::touchCount() > 0) {
        ProcessTouches();
    } else if (Input::mousePresent()) {
        ProcessMouse();
    }
    _processing = false;
    // Done only now because ReleaseEverything clears the records that the steps above hold by
    // reference.
    if (_releaseWhenDone) {
        _releaseWhenDone = false;
        ReleaseEverything();
    }
}

// Moves the hover from the old object to the target. Exits run from the old object upwards, then
// enters from the target upwards, and both stop below the common ancestor, which stays hovered. If
// the old object was destroyed its parents can't be walked, so the hovered list supplies the
// survivors that still need an exit.
void EventSystem::HandleEnterExit(PointerEventData& data, GameObject* target) {
    GameObject* old = data.pointerEnter.Get();
    if (!target || !old) {
        // Leaving everything (or coming from nowhere): everything hovered so far gets an exit.
        std::vector<Ref<GameObject>> hovered = data.hovered;
        // Cleared before the calls, which go through the copy, so a handler that changes the list
        // can't disturb the loop.
        data.hovered.clear();
        for (const Ref<GameObject>& h : hovered)
            if (GameObject* go = h.Get()) Execute<IPointerExitHandler>(go, data, EXIT);
        if (!target) {
            data.pointerEnter = nullptr;
            return;
        }
    }
    // Same object as last time: its chain is already hovered, so nothing is sent.
    if (data.pointerEnter.Get() == target && old) return;
    GameObject* common = CommonRoot(data.pointerEnter.Get(), target);
    for (Transform* t = old ? old->transform() : nullptr; t && t->gameObject() != common; t = t->parent()) {
        GameObject* go = t->gameObject();
        // Taken off the list before its exit is sent, so it can't get a second one later. Dead
        // references are dropped in the same pass.
        std::erase_if(data.hovered, [go](const Ref<GameObject>& h) { return h.Get() == go || !h; });
        Execute<IPointerExitHandler>(go, data, EXIT);
    }
    data.pointerEnter = target;
    for (Transform* t = target->transform(); t && t->gameObject() != common; t = t->parent()) {
        GameObject* go = t->gameObject();
        data.hovered.emplace_back(go);
        Execute<IPointerEnterHandler>(go, data, ENTER);
        // An enter handler may destroy the target, and then the rest of the chain is not entered.
        if (target->IsDestroyed()) break;
    }
}

// Starts a press: resets the drag state, clears an outdated selection, sends the down, then
// records who was pressed and who would take a drag. Release and Drag work from these records, not
// from a new search.
void EventSystem::Press(PointerEventData& data, GameObject* over) {
    data.eligibleForClick = true;
    data.delta = Vector2::zero;
    data.dragging = false;
    data.useDragThreshold = true;
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    data.Reset();

    // Pressing anything but the selected control deselects it (an input field ends its edit).
    GameObject* selectable = HandlerUp<ISelectHandler>(over);
    // Runs before the down event, so a down handler that selects its own object isn't undone.
    // Press itself only clears the selection and never sets a new one.
    if (selectable != _selected.Get()) SetSelectedGameObject(nullptr);

    GameObject* pressed = ExecuteUp<IPointerDownHandler>(over, data, DOWN);
    // An object that handles clicks but not downs must still count as pressed, or Release would
    // never click it.
    if (!pressed) pressed = HandlerUp<IPointerClickHandler>(over);
    const float now = Time::unscaledTime();
    // The gap is measured from the previous press, not the first of the series. Presses on one
    // object at 1.00, 1.20 and 1.45 seconds count 1, 2, 3; another at 1.80 is 0.35 later and
    // starts again at 1.
    if (pressed && pressed == data.lastPress.Get() && now - data.clickTime < MULTI_CLICK_SECONDS) {
        ++data.clickCount;
    } else {
        data.clickCount = 1;
    }
    data.clickTime = now;
    data.pointerPress = pressed;
    data.rawPointerPress = over;
    // Searched separately, so the drag may belong to a higher object than the press, such as a
    // list around a button.
    data.pointerDrag = HandlerUp<IDragHandler>(over);
    if (GameObject* drag = data.pointerDrag.Get()) Execute<IInitializePotentialDragHandler>(drag, data, INIT_DRAG);
}

void EventSystem::Drag(PointerEventData& data) {
    GameObject* drag = data.pointerDrag.Get();
    // Without a drag handler above the pressed point, movement never cancels the click.
    if (!drag) return;
    if (!data.dragging) {
        const float threshold = static_cast<float>(pixelDragThreshold);
        // Compares squares to avoid a root. With the default of 10, a move of (6, 8) gives 100 and
        // starts the drag, while (6, 7) gives 85 and does not.
        const bool far =
            !data.useDragThreshold || (data.position - data.pressPosition).sqrMagnitude() >= threshold * threshold;
        if (!far || !data.IsPointerMoving()) return;
        Execute<IBeginDragHandler>(drag, data, BEGIN_DRAG);
        data.dragging = true;
        // A press that became a drag (of the list around a button, or of a banner that passes
        // its drag on) was not a click.
        data.eligibleForClick = false;
    }
    if (data.dragging && data.IsPointerMoving()) {
        // Read again because the begin handler may have destroyed the object. The frame that
        // begins a drag also sends its first drag event.
        if (GameObject* target = data.pointerDrag.Get()) Execute<IDragHandler>(target, data, DRAG);
    }
}

// Ends the press in a fixed order: up, then either click or drop, then end of drag. The record is
// cleared last because the handlers receive it and may read it.
void EventSystem::Release(PointerEventData& data, GameObject* over) {
    if (GameObject* pressed = data.pointerPress.Get()) Execute<IPointerUpHandler>(pressed, data, UP);
    GameObject* clickHandler = HandlerUp<IPointerClickHandler>(over);
    // Read again, since the up handler may have destroyed the pressed object.
    GameObject* pressed = data.pointerPress.Get();
    // A click needs the object under the release to lead to the same handler as the press.
    // Released over empty space, clickHandler is null and no click follows.
    if (pressed && pressed == clickHandler && data.eligibleForClick) {
        Execute<IPointerClickHandler>(pressed, data, CLICK);
    } else if (data.pointerDrag && data.dragging) {
        ExecuteUp<IDropHandler>(over, data, DROP);
    }
    if (GameObject* drag = data.pointerDrag.Get(); drag && data.dragging)
        Execute<IEndDragHandler>(drag, data, END_DRAG);
    // Must be saved before pointerPress is cleared; the next Press compares against it to count
    // multi-clicks.
    data.lastPress = data.pointerPress;
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    data.pointerDrag = nullptr;
    data.dragging = false;
}

void EventSystem::ProcessMouse() {
    PointerEventData& data = Pointer(PointerEventData::MOUSE_ID);
    const Vector2 position(Input::mousePosition());
    // Must be worked out before position is overwritten, since the record still holds last frame's
    // point.
    data.delta = position - data.position;
    data.position = position;
    data.button = EPointerButton::Left;
    data.scrollDelta = Input::mouseScrollDelta();
    data.pointerCurrentRaycast = GraphicRaycaster::RaycastTopmost(position);
    GameObject* over = data.pointerCurrentRaycast.gameObject.Get();

    // Hover comes first, so an object gets its enter before its down when the pointer arrives and
    // presses in one frame.
    HandleEnterExit(data, over);
    if (Input::GetMouseButtonDown(0)) Press(data, over);
    // The release frame is included, so movement in that last frame still reaches the drag handler
    // before Release ends the drag.
    if (Input::GetMouseButton(0) || Input::GetMouseButtonUp(0)) Drag(data);
    if (Input::GetMouseButtonUp(0)) Release(data, over);
    if (data.scrollDelta.sqrMagnitude() > 0.0f) ExecuteUp<IScrollHandler>(over, data, SCROLL);
}

void EventSystem::ProcessTouches() {
    // A mouse pointer that was over something leaves it while fingers are in charge.
    if (auto it = _pointers.find(PointerEventData::MOUSE_ID); it != _pointers.end() && it->second->pointerEnter)
        HandleEnterExit(*it->second, nullptr);
    for (int i = 0; i < Input::touchCount(); ++i) {
        const Touch touch = Input::GetTouch(i);
        PointerEventData& data = Pointer(touch.fingerId);
        const bool began = touch.phase == ETouchPhase::Began;
        const bool ended = touch.phase == ETouchPhase::Ended || touch.phase == ETouchPhase::Canceled;
        // A new finger has no earlier position, so its first delta is zero rather than a jump from
        // the record's initial point.
        data.delta = began ? Vector2::zero : touch.position - data.position;
        data.position = touch.position;
        data.button = EPointerButton::Left;
        data.scrollDelta = Vector2::zero;
        data.pointerCurrentRaycast = GraphicRaycaster::RaycastTopmost(touch.position);
        GameObject* over = data.pointerCurrentRaycast.gameObject.Get();
        if (began) {
            HandleEnterExit(data, over);
            Press(data, over);
        } else if (!ended) {
            HandleEnterExit(data, over);
        }
        Drag(data);
        if (ended) {
            Release(data, over);
            // A lifted finger hovers over nothing, so the exits follow the up and click at once.
            HandleEnterExit(data, nullptr);
            // With a release pending the record stays, and ReleaseEverything clears it with the
            // others.
            if (!_releaseWhenDone) _pointers.erase(touch.fingerId);
        }
    }
}

// Sends up, end of drag and exits, but no click or drop, as the press was cut short and not
// completed.
void EventSystem::ReleaseEverything() {
    // Going away mid-press: what was pressed and hovered is let go, so no control stays stuck.
    for (auto& [id, data] : _pointers) {
        if (GameObject* pressed = data->pointerPress.Get()) Execute<IPointerUpHandler>(pressed, *data, UP);
        if (GameObject* drag = data->pointerDrag.Get(); drag && data->dragging)
            Execute<IEndDragHandler>(drag, *data, END_DRAG);
        data->pointerPress = nullptr;
        data->pointerDrag = nullptr;
        data->dragging = false;
        HandleEnterExit(*data, nullptr);
    }
    _pointers.clear();
}

void EventSystem::RegisterType(TypeRegistry& registry) {
    registry.Register<EventSystem>("EventSystem")
        .Base<Behaviour>()
        .Field("pixelDragThreshold", &EventSystem::pixelDragThreshold);
}

}  // namespace Engine
