/*
 * Registers the waits a play script can use and the function that picks where it presses. Event
 * waits search the list of road events from a cursor they all share and move it past the event
 * they match; screen waits keep no state and look at the scene afresh at each check. Names become
 * objects through Find, and Shown adds the tests for being visible and on screen. AimAt and both
 * screen waits go through Shown, so waiting and aiming agree on the object and its point.
 * InstallScriptWaits has to run before a script uses these.
 */
#include "app/ScriptWaits.h"

#include <charconv>
#include <vector>

#include "app/RoadEvents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/platform/headless/InputScript.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Selectable.h"
#include "modules/input/InputManager.h"
#include "modules/input/UserInput.h"

namespace App {

namespace {

using Engine::GameObject;
using Engine::Vector2;
using Engine::Vector3;
using Engine::Headless::InputScript;
using Kind = RoadEvent::EKind;

// Splits at each slash: "Stage01/Plaster/Tool" gives three parts, "Tool" gives one. The push after
// the loop runs even for an empty name, so the result has at least one part and FindActive can
// call path.back() unchecked.
std::vector<std::string> PathOf(const std::string& name) {
    std::vector<std::string> parts;
    size_t from = 0;
    for (size_t slash; (slash = name.find('/', from)) != std::string::npos; from = slash + 1)
        parts.push_back(name.substr(from, slash - from));
    parts.push_back(name.substr(from));
    return parts;
}

// Whether the names of `go` and its parents end with `path`.
bool EndsWith(const GameObject* go, const std::vector<std::string>& path) {
    const Engine::Transform* t = go->transform();
    // Compares from the last part upwards, one parent per part, so the parts must be direct
    // parents with no level left out. Parents above the first part are not looked at. Running out
    // of parents before parts is a mismatch.
    for (size_t i = path.size(); i-- > 0; t = t->parent()) {
        if (!t || t->gameObject()->name() != path[i]) return false;
    }
    return true;
}

// Depth first, with a parent before its children and siblings in order, so the first match is
// stable for a given hierarchy. An inactive object ends its whole branch, as nothing below it can
// be active in the hierarchy.
GameObject* FindActive(GameObject* go, const std::vector<std::string>& path) {
    if (!go->activeInHierarchy()) return nullptr;
    if (go->name() == path.back() && EndsWith(go, path)) return go;
    const Engine::Transform* t = go->transform();
    for (int i = 0; i < t->childCount(); ++i)
        if (GameObject* found = FindActive(t->GetChild(i)->gameObject(), path)) return found;
    return nullptr;
}

GameObject* Find(const std::string& name) {
    const std::vector<std::string> path = PathOf(name);
    for (const Engine::Scene* scene :
         {Engine::SceneManager::GetActiveScene(), Engine::SceneManager::GetPersistentScene()}) {
        // Either scene may be absent; the search then goes on with the other.
        if (!scene) continue;
        for (GameObject* root : scene->GetRootGameObjects())
            if (GameObject* found = FindActive(root, path)) return found;
    }
    return nullptr;
}

// Bounds flat in one direction still count, so a thin line is drawn; only zero width together with
// zero height is refused. Depth is ignored.
bool Draws(const Engine::Bounds& b) { return b.extents.x > 0 || b.extents.y > 0; }

// The point of a world object a child would touch.
Vector3 WorldAimPoint(const GameObject& go) {
    // Only colliders on the object itself count, while the renderers below may belong to its
    // children. In both loops the first usable one decides; the centres of several are not
    // averaged.
    for (const Engine::Collider2D* collider : go.GetComponents<Engine::Collider2D>())
        if (collider->isActiveAndEnabled()) return collider->bounds().center;
    for (const Engine::Renderer* renderer : go.GetComponentsInChildren<Engine::Renderer>()) {
        const Engine::Bounds b = renderer->bounds();
        if (Draws(b)) return b.center;
    }
    return go.transform()->position();
}

// Through the topmost camera that draws the object's layer on the screen where the point falls,
// else the main camera.
std::optional<Vector2> WorldToScreen(const GameObject& go, const Vector3& world) {
    const Engine::Camera* best = nullptr;
    Vector2 screen;
    for (const Engine::Camera* camera : Engine::Camera::allCameras()) {
        // Skips cameras that render into a texture, whose pixels are not screen pixels, and those
        // whose mask lacks the object's layer. Layer 5, for example, tests bit 32.
        if (camera->targetTexture || !(camera->cullingMask & (1 << go.layer))) continue;
        const Vector3 p = camera->WorldToScreenPoint(world);
        // Only a strictly lower depth loses, so among equal depths the later camera wins: with
        // depths 0, 1 and 1, all containing the point, the third is kept.
        if (!camera->pixelRect().Contains({p.x, p.y}) || (best && camera->depth < best->depth)) continue;
        best = camera;
        screen = {p.x, p.y};
    }
    if (best) return screen;
    // This point may lie outside the main camera's view; Shown still puts it through OnScreen.
    // None is returned only when there is no main camera either.
    if (const Engine::Camera* main = Engine::Camera::main()) {
        const Vector3 p = main->WorldToScreenPoint(world);
        return Vector2{p.x, p.y};
    }
    return std::nullopt;
}

// Tells UI objects from world objects for the rest of the file. A rectangle with no canvas found
// through its parents gives null and is treated as a world object.
const Engine::RectTransform* UIRect(const GameObject& go) {
    const auto* rect = dynamic_cast<const Engine::RectTransform*>(go.transform());
    return rect && go.GetComponentInParent<Engine::Canvas>() ? rect : nullptr;
}

std::optional<Vector2> ScreenPoint(const GameObject& go) {
    if (const Engine::RectTransform* rect = UIRect(go)) {
        const auto corners = rect->GetWorldCorners();
        // Corners 0 and 2 are opposite, so their average is the centre wherever the pivot sits:
        // (100, 50) and (300, 150) give (200, 100).
        const Vector3 middle = (corners[0] + corners[2]) * 0.5f;
        // The canvas needs no null check, because UIRect returns a rectangle only when this same
        // lookup finds one.
        const Engine::Canvas* canvas = go.GetComponentInParent<Engine::Canvas>()->rootCanvas();
        return Engine::RectTransformUtility::WorldToScreenPoint(canvas->eventCamera(), middle);
    }
    return WorldToScreen(go, WorldAimPoint(go));
}

// The edges are included on all four sides, so x equal to the screen width still counts.
bool OnScreen(const Vector2& p) {
    return p.x >= 0 && p.y >= 0 && p.x <= static_cast<float>(Engine::Screen::width()) &&
           p.y <= static_cast<float>(Engine::Screen::height());
}

// Something of it is drawn, or it draws nothing of its own (a touch area); faded-out UI is not seen.
bool Visible(const GameObject& go) {
    if (UIRect(go)) {
        // The alpha of the canvas groups is tested before the graphics, so a faded group hides the
        // object even if its own colours are opaque.
        if (Engine::CanvasGroupsAt(&go).alpha <= 0) return false;
        const auto graphics = go.GetComponentsInChildren<Engine::Graphic>();
        if (graphics.empty()) return true;
        for (const Engine::Graphic* g : graphics)
            if (g->color.a > 0) return true;
        return false;
    }
    bool any = false;
    for (const Engine::Renderer* renderer : go.GetComponentsInChildren<Engine::Renderer>()) {
        // A canvas can turn up among the renderers but is not a picture. Skipping it before `any`
        // is set lets an object with no other renderer pass as a touch area.
        if (dynamic_cast<const Engine::Canvas*>(renderer)) continue;
        any = true;
        if (renderer->enabled()) return true;
    }
    return !any;
}

struct Seen {
    GameObject* object = nullptr;
    Vector2 screen;
};

// Only the first active match is considered: if it is hidden or off screen the result is none, and
// a later object of the same name is not tried.
std::optional<Seen> Shown(const std::string& name) {
    GameObject* go = Find(name);
    if (!go || !Visible(*go)) return std::nullopt;
    const std::optional<Vector2> p = ScreenPoint(*go);
    if (!p || !OnScreen(*p)) return std::nullopt;
    return Seen{go, *p};
}

// An object counts as within itself, and a null `inner` is within nothing.
bool IsWithin(const GameObject* inner, const GameObject* outer) {
    for (const Engine::Transform* t = inner ? inner->transform() : nullptr; t; t = t->parent())
        if (t->gameObject() == outer) return true;
    return false;
}

// A press there now: the UI takes it first; a world press goes to the topmost touch target under it.
bool Touchable(const std::string& name) {
    const std::optional<Seen> seen = Shown(name);
    if (!seen) return false;
    std::vector<Engine::RaycastResult> hits;
    // Without an event system the hits stay empty: a UI object then fails the IsWithin test below,
    // while a world object goes on to the collider tests.
    if (const Engine::EventSystem* events = Engine::EventSystem::current()) events->RaycastAll(seen->screen, hits);
    const GameObject* top = hits.empty() ? nullptr : hits.front().gameObject.Get();
    if (UIRect(*seen->object)) {
        // The hit may be a child, such as the label on a button, and still counts as the named
        // object.
        if (!IsWithin(top, seen->object)) return false;
        const auto* control = seen->object->GetComponent<Engine::Selectable>();
        return !control || control->IsInteractable();
    }
    // Any UI hit at this point takes the press before the world does.
    if (top) return false;
    namespace Input = Tovix::Module::Input;
    auto* target = seen->object->GetComponent<Input::UserInput>();
    if (!target) {
        // A place a tool is brought to: its collider must be there to be hit.
        const auto* collider = seen->object->GetComponent<Engine::Collider2D>();
        return collider && collider->isActiveAndEnabled();
    }
    if (!Input::InputManager::Exist() || Input::InputManager::Instance()->Pause) return false;
    const Engine::Camera* camera = Input::InputManager::Instance()->MainCamera();
    if (!camera) return false;
    const Vector3 world = camera->ScreenToWorldPoint({seen->screen.x, seen->screen.y, 0});
    // The first target whose collider holds the point settles the answer, so the order of
    // targets() matters. Those that take neither click nor drag, or are disabled or not
    // interactable, are passed over and do not cover what lies beneath.
    for (Input::UserInput* t : Input::InputManager::Instance()->targets()) {
        if ((!t->useClick && !t->useDrag) || !t->Interactable() || !t->isActiveAndEnabled()) continue;
        const Engine::Collider2D* collider = t->TouchCollider();
        if (collider && collider->OverlapPoint({world.x, world.y})) return t == target;
    }
    return false;
}

// The road's events that waits have not yet used up.
size_t& Unused() {
    // Index of the first event still open to waits. One value serves all event waits, so meeting
    // one wait also uses up the earlier events it skipped.
    static size_t unused = 0;
    return unused;
}

using Match = std::function<bool(const RoadEvent&)>;

// With events scene, toast, popup and the cursor at 0, a met popup wait moves it to 3, and a
// following toast wait needs a new toast. An unmet check leaves the cursor alone, so the next
// check searches the same events again plus newer ones.
InputScript::WaitCheck AwaitEvent(Match match) {
    return [match = std::move(match)] {
        const auto& events = RoadEvents();
        for (size_t i = Unused(); i < events.size(); ++i) {
            if (!match(events[i])) continue;
            Unused() = i + 1;
            return true;
        }
        return false;
    };
}

// The whole word must be a number: "3" passes, "3a" stops early, "-1" is negative and too large a
// number sets an error. `out` may be written even on refusal, so callers must go by the result.
bool ParseIndex(const std::string& word, int32_t& out) {
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc() && end == word.data() + word.size() && out >= 0;
}

// The outer function runs on the wait's words and either sets `error` or builds the check. `what`
// is kept as a bare pointer, so it has to outlive the registration, as string literals do.
void AddNamedEvent(const char* kind, Kind event, const char* what) {
    InputScript::AddWaitKind(
        kind,
        [event, what](const std::vector<std::string>& words,
                      std::string& error) -> std::optional<InputScript::WaitCheck> {
            if (words.size() != 1) {
                error = std::string("needs ") + what;
                return std::nullopt;
            }
            const std::string name = words[0];
            return AwaitEvent([event, name](const RoadEvent& e) { return e.kind == event && e.name == name; });
        });
}

// By number or by the object's name.
void AddNumberedEvent(const char* kind, Kind event) {
    InputScript::AddWaitKind(kind,
                             [kind, event](const std::vector<std::string>& words,
                                           std::string& error) -> std::optional<InputScript::WaitCheck> {
                                 if (words.size() != 1) {
                                     error = std::string("needs the ") + kind + "'s number or its object's name";
                                     return std::nullopt;
                                 }
                                 const std::string word = words[0];
                                 int32_t index = -1;
                                 // A word that parses is compared with the index only, so an
                                 // object named "3" cannot be waited for by name.
                                 const bool numbered = ParseIndex(word, index);
                                 return AwaitEvent([event, word, index, numbered](const RoadEvent& e) {
                                     return e.kind == event && (numbered ? e.index == index : e.name == word);
                                 });
                             });
}

// `test` is a plain function pointer, so a lambda passed here must capture nothing.
void AddScreenWait(const char* kind, bool (*test)(const std::string&)) {
    InputScript::AddWaitKind(
        kind,
        [test](const std::vector<std::string>& words, std::string& error) -> std::optional<InputScript::WaitCheck> {
            if (words.size() != 1) {
                error = "needs an object's name";
                return std::nullopt;
            }
            const std::string name = words[0];
            return [test, name] { return test(name); };
        });
}

}  // namespace

std::optional<Vector2> AimAt(const std::string& name) {
    const std::optional<Seen> seen = Shown(name);
    if (!seen) return std::nullopt;
    return seen->screen;
}

void InstallScriptWaits() {
    InstallRoadEvents();
    // Back to the start of the list, so a second install does not keep the position reached after
    // the first.
    Unused() = 0;
    AddNamedEvent("scene", Kind::SceneLoaded, "a scene's name");
    AddNamedEvent("move", Kind::SceneMove, "a scene's name");
    AddNumberedEvent("stage", Kind::StageEntered);
    AddNumberedEvent("step", Kind::StepBegun);
    AddNamedEvent("popup", Kind::PopupShown, "a popup's name");
    AddNamedEvent("sound", Kind::SoundBegun, "a sound's key");
    InputScript::AddWaitKind(
        "toast",
        [](const std::vector<std::string>& words, std::string& error) -> std::optional<InputScript::WaitCheck> {
            if (!words.empty()) {
                error = "takes nothing more";
                return std::nullopt;
            }
            return AwaitEvent([](const RoadEvent& e) { return e.kind == Kind::ToastShown; });
        });
    AddScreenWait("shown", [](const std::string& name) { return Shown(name).has_value(); });
    AddScreenWait("touchable", Touchable);
    InputScript::SetAim(AimAt);
}

}  // namespace App
