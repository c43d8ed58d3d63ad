/*
 * Keeps a touch target registered with the input manager and works out where a drag may put it.
 * Awake() finds a collider and, for a drag target, turns its shape into four paddings, the world
 * distances from the object's position to the shape's edges. Move() takes a wished position, drops
 * what the locks forbid, then holds the rest inside the manager's boundary or the camera's view,
 * less the paddings. The paddings are cached, so a changed collider or scale counts only after
 * RefreshColliderData(), while Move() renews the screen limits itself when no boundary is set.
 */
#include "modules/input/UserInput.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/PolygonCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "modules/input/InputManager.h"

namespace Tovix::Module::Input {

using Engine::Vector2;
using Engine::Vector3;

namespace {

// Both distances are positive while the position lies between the edges; one turns negative when
// the offset carries the shape wholly to one side.
struct Span {
    float low;   // distance from the object's position to the shape's lower edge
    float high;  // to its upper edge
};

// Distances along one axis from the object's position to the edges of a shape that reaches
// `half` either side of `centre` in the collider's own units, under the world scale `scale`. A
// mirrored object (negative scale) has its shape's sides swapped, not negative distances.
Span AxisSpan(float centre, float half, float scale) {
    // A negative scale makes `a` the upper edge, so min and max sort the two again. Centre 0.5,
    // half 1 and scale -1 give a = 0.5 and b = -1.5, hence low 1.5 and high 0.5.
    const float a = (centre - half) * scale;
    const float b = (centre + half) * scale;
    return {-std::min(a, b), std::max(a, b)};
}

}  // namespace

void UserInput::Awake() {
    // There is no editor to fill these in when the component is first put on an object.
    if (!touchCollider) AttachCollider();
    StartPosition = transform()->position();
    if (useDrag) {
        // The ratio comes first because the horizontal limit is computed from it. A target without
        // useDrag at this point keeps zero paddings until RefreshColliderData() is called.
        UpdateCurrentScreenRatio();
        UpdateCurrentScreenSize();
        RefreshColliderData();
    }
}

// Does not look at `interactable`, so enabling the component registers the target even while that
// flag is off.
void UserInput::OnEnable() { InputManager::Instance()->Add(this); }

void UserInput::OnDisable() {
    // A target can be disabled when there is no manager any more, and then there is nothing to
    // leave.
    if (InputManager::Exist()) InputManager::Instance()->Remove(this);
}

void UserInput::SetInteractable(bool value) {
    if (value) {
        InputManager::Instance()->Add(this);
    } else if (InputManager::Exist()) {
        InputManager::Instance()->Remove(this);
    }
    interactable = value;
}

// Sets the collider and its kind as a pair. RefreshColliderData() and the Modify methods choose by
// colliderType and then cast the collider, so both have to agree.
void UserInput::AttachCollider() {
    Engine::GameObject* go = gameObject();
    if (auto* c = go->GetComponent<Engine::CircleCollider2D>()) {
        touchCollider = c;
        colliderType = EColliderType::Circle;
    } else if (auto* b = go->GetComponent<Engine::BoxCollider2D>()) {
        touchCollider = b;
        colliderType = EColliderType::Box;
    } else if (auto* p = go->GetComponent<Engine::PolygonCollider2D>()) {
        touchCollider = p;
        colliderType = EColliderType::Polygon;
    } else {
        touchCollider = go->AddComponent<Engine::CircleCollider2D>();
        colliderType = EColliderType::Circle;
    }
}

// May return null when the object has no collider, so callers check. colliderType is left as it
// was.
Engine::Collider2D* UserInput::TouchCollider() {
    if (!touchCollider) touchCollider = GetComponent<Engine::Collider2D>();
    return touchCollider.Get();
}

// The locks work on the wished position before any clamp, and z is passed through unchanged. An
// axis that is locked altogether also skips its clamp, so such an object stays put even outside
// the limits.
void UserInput::Move(float x, float y, float z) {
    const Vector3 current = transform()->position();
    // With allowLeft off and the object at x = 2, a wish for 1 becomes 2 again, while a wish for 3
    // goes through.
    if (!allowXAxis || (!allowLeft && x < current.x) || (!allowRight && x > current.x)) x = current.x;
    if (!allowYAxis || (!allowUp && y > current.y) || (!allowDown && y < current.y)) y = current.y;

    InputManager* manager = InputManager::Instance();
    // A boundary replaces the screen limits entirely; the camera is not consulted while one is
    // set.
    if (Engine::BoxCollider2D* boundary = manager->MovableBoundary.Get()) {
        if (boundraryScreen) {
            const Vector3 p = boundary->transform()->position();
            const Vector2 s = boundary->size;
            const Vector2 o = boundary->offset;
            if (allowXAxis) {
                // A boundary at x = 1 with no offset, size 6 and paddings of 0.5 lets x run from
                // -1.5 to 3.5.
                const float left = p.x + o.x - s.x / 2 + _paddingLeft;
                const float right = p.x + o.x + s.x / 2 - _paddingRight;
                if (x < left) {
                    x = left;
                } else if (x > right) {
                    x = right;
                }
            }
            if (allowYAxis) {
                const float top = p.y + o.y + s.y / 2 - _paddingTop;
                const float bottom = p.y + o.y - s.y / 2 + _paddingBottom;
                if (y > top) {
                    y = top;
                } else if (y < bottom) {
                    y = bottom;
                }
            }
        }
    } else {
        // Every step, so a change of screen size applies at once.
        UpdateCurrentScreenRatio();
        UpdateCurrentScreenSize();
        Engine::Camera* camera = manager->MainCamera();
        // Without a main camera no limits apply and only the locks have shaped the position.
        if (boundraryScreen && camera) {
            const Vector3 c = camera->transform()->position();
            if (allowXAxis) {
                // The limits follow the camera. With the camera at x = 0, a half width of 8 and
                // paddings of 0.5, x stays between -7.5 and 7.5.
                const float left = c.x - _limitScreenHorizontal + _paddingLeft;
                const float right = c.x + _limitScreenHorizontal - _paddingRight;
                if (x < left) {
                    x = left;
                } else if (x > right) {
                    x = right;
                }
            }
            if (allowYAxis) {
                const float top = c.y + _limitScreenVertical - _paddingTop;
                const float bottom = c.y - _limitScreenVertical + _paddingBottom;
                if (y > top) {
                    y = top;
                } else if (y < bottom) {
                    y = bottom;
                }
            }
        }
    }
    transform()->SetPosition(Vector3(x, y, z));
}

// The order of the lookups decides: a sprite renderer, even one found in a child, wins over the
// object's own mesh renderer. With no renderer at all the order is 0.
int UserInput::GetZOrder() const {
    Engine::GameObject* go = gameObject();
    if (auto* r = go->GetComponent<Engine::SpriteRenderer>()) return r->sortingOrder;
    if (auto* r = go->GetComponentInChildren<Engine::SpriteRenderer>()) return r->sortingOrder;
    if (auto* r = go->GetComponent<Engine::MeshRenderer>()) return r->sortingOrder;
    if (auto* r = go->GetComponentInChildren<Engine::MeshRenderer>()) return r->sortingOrder;
    return 0;
}

// Starts from zero spans, so a missing collider, or one that does not match colliderType, leaves
// just the custom paddings. The world scale is read here, once per call.
void UserInput::RefreshColliderData() {
    const Vector3 L = transform()->lossyScale();
    Span x{0, 0}, y{0, 0};
    Engine::Collider2D* collider = TouchCollider();
    switch (colliderType) {
        case EColliderType::Circle:
            if (auto* c = dynamic_cast<Engine::CircleCollider2D*>(collider)) {
                // The circle stays round: its radius and offset go by the larger scale.
                const float k = std::max(std::fabs(L.x), std::fabs(L.y));
                // Offset and radius are already scaled by k, so only the sign of the axis is
                // passed on, for mirroring. Scale (2, 3), radius 0.5 and offset x 0.1 give k = 3,
                // centre 0.3 and half 1.5, hence low 1.2 and high 1.8.
                x = AxisSpan(c->offset.x * k, c->radius * k, L.x < 0 ? -1.0f : 1.0f);
                y = AxisSpan(c->offset.y * k, c->radius * k, L.y < 0 ? -1.0f : 1.0f);
            }
            break;
        case EColliderType::Box:
            if (auto* b = dynamic_cast<Engine::BoxCollider2D*>(collider)) {
                x = AxisSpan(b->offset.x, b->size.x / 2, L.x);
                y = AxisSpan(b->offset.y, b->size.y / 2, L.y);
            }
            break;
        case EColliderType::Polygon:
            if (auto* p = dynamic_cast<Engine::PolygonCollider2D*>(collider)) {
                // Starting from the opposite extremes lets the first point set both bounds.
                // lowest() is needed because min() of a float is the smallest positive value,
                // which would hide negative coordinates.
                float minX = std::numeric_limits<float>::max(), maxX = std::numeric_limits<float>::lowest();
                float minY = minX, maxY = maxX;
                bool any = false;
                for (const auto& path : p->paths) {
                    for (const Vector2& q : path) {
                        minX = std::min(minX, q.x);
                        maxX = std::max(maxX, q.x);
                        minY = std::min(minY, q.y);
                        maxY = std::max(maxY, q.y);
                        any = true;
                    }
                }
                // Without points the bounds still hold their starting extremes, whose difference
                // is meaningless, so the spans stay zero. Otherwise just the outline's width and
                // height count: x from -1 to 2 gives 1.5 on either side of the offset.
                if (any) {
                    // Taken as a box of the outline's size centred on the offset.
                    x = AxisSpan(p->offset.x, (maxX - minX) / 2, L.x);
                    y = AxisSpan(p->offset.y, (maxY - minY) / 2, L.y);
                }
            }
            break;
    }
    // Assigned rather than added to the old values, so repeated calls do not pile up the custom
    // paddings.
    _paddingLeft = x.low + customPaddingLeft;
    _paddingRight = x.high + customPaddingRight;
    _paddingBottom = y.low + customPaddingBottom;
    _paddingTop = y.high + customPaddingTop;
}

// Width over height, capped at MaxScreenRatio, so on a wider screen the horizontal limit stops
// growing.
void UserInput::UpdateCurrentScreenRatio() {
    const float aspect = static_cast<float>(Engine::Screen::width()) / static_cast<float>(Engine::Screen::height());
    _ratio = std::min(InputManager::MaxScreenRatio, aspect);
}

// Reads _ratio, so UpdateCurrentScreenRatio() has to run before it. The orthographic size is half
// the view's height: 5 at 16:9 gives limits of 5 and about 8.89. Without a camera the previous
// limits stay.
void UserInput::UpdateCurrentScreenSize() {
    Engine::Camera* camera = InputManager::Instance()->MainCamera();
    if (!camera) return;
    _limitScreenVertical = camera->orthographicSize;
    _limitScreenHorizontal = camera->orthographicSize * _ratio;
}

void UserInput::SaveStartPosition() { StartPosition = transform()->position(); }

void UserInput::SetActive(bool value) { gameObject()->SetActive(value); }

void UserInput::RemoveAllListeners() {
    onPress.RemoveAllListeners();
    onRelease.RemoveAllListeners();
    onDrag.RemoveAllListeners();
}

// No collider at all is passed over silently, while the wrong kind is logged and left unchanged.
// The paddings keep their old values, so a drag target needs RefreshColliderData() afterwards.
void UserInput::ModifyCollsionRadius(float radius) {
    Engine::Collider2D* collider = TouchCollider();
    if (!collider) return;
    auto* circle = dynamic_cast<Engine::CircleCollider2D*>(collider);
    if (colliderType != EColliderType::Circle || !circle) {
        Engine::Debug::LogError(std::string(NO_CIRCLE_ERROR) + gameObject()->name());
        return;
    }
    circle->radius = radius;
}

void UserInput::ModifyCollisionSize(float x, float y) {
    Engine::Collider2D* collider = TouchCollider();
    if (!collider) return;
    auto* box = dynamic_cast<Engine::BoxCollider2D*>(collider);
    // The kind and the cast must both say box, so a stale colliderType is refused as well.
    if (colliderType != EColliderType::Box || !box) {
        Engine::Debug::LogError(std::string(NO_BOX_ERROR) + gameObject()->name());
        return;
    }
    box->size = Vector2(x, y);
}

// The strings are the names scene files use, so a member renamed in code should keep its string
// here. StartPosition and the computed paddings are not listed; Awake() fills them at run time.
void UserInput::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<UserInput>("UserInput")
        .Base<Engine::Behaviour>()
        .Field("onPress", &UserInput::onPress)
        .Field("onRelease", &UserInput::onRelease)
        .Field("onDrag", &UserInput::onDrag)
        .Field("useClick", &UserInput::useClick)
        .Field("useDrag", &UserInput::useDrag)
        .Field("touchCollider", &UserInput::touchCollider)
        .Field("colliderType", &UserInput::colliderType)
        .Field("customPaddingLeft", &UserInput::customPaddingLeft)
        .Field("customPaddingRight", &UserInput::customPaddingRight)
        .Field("customPaddingTop", &UserInput::customPaddingTop)
        .Field("customPaddingBottom", &UserInput::customPaddingBottom)
        .Field("boundraryScreen", &UserInput::boundraryScreen)
        .Field("allowXAxis", &UserInput::allowXAxis)
        .Field("allowLeft", &UserInput::allowLeft)
        .Field("allowRight", &UserInput::allowRight)
        .Field("allowYAxis", &UserInput::allowYAxis)
        .Field("allowUp", &UserInput::allowUp)
        .Field("allowDown", &UserInput::allowDown)
        .Field("interactable", &UserInput::interactable)
        .Method("SaveStartPosition", &UserInput::SaveStartPosition)
        .Method("RefreshColliderData", &UserInput::RefreshColliderData)
        .Method("RemoveAllListeners", &UserInput::RemoveAllListeners)
        .Method("SetActive", &UserInput::SetActive)
        .Method("SetInteractable", &UserInput::SetInteractable)
        .Method("ModifyCollsionRadius", &UserInput::ModifyCollsionRadius);
}

}  // namespace Tovix::Module::Input
