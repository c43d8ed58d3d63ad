/*
 * Moves a collider's object to one of nine positions in the usable area. A change event from
 * ResolutionManager, or Update when updateAnchor is set, starts a routine that waits for the end
 * of the frame and then calls Place. The position is computed afresh from the area, the box size
 * and the offset, so placing twice gives the same result.
 */
#include "modules/resolution/SpriteAdjustment.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "modules/resolution/ResolutionManager.h"

namespace Tovix::Module::Resolution {

using Engine::Vector2;
using Engine::Vector3;

void SpriteAdjustment::Awake() {
    ResolutionManager::Instance()->OnChangedResolution.AddListener(
        Engine::Action<>(this, &SpriteAdjustment::UpdateAnchor));
}

void SpriteAdjustment::OnDestroy() {
    // Checked first so that teardown does not ask for a manager that is already gone.
    if (ResolutionManager::Exist())
        ResolutionManager::Instance()->OnChangedResolution.RemoveListener(
            Engine::Action<>(this, &SpriteAdjustment::UpdateAnchor));
}

void SpriteAdjustment::Update() {
    if (updateAnchor) UpdateAnchor();
}

void SpriteAdjustment::UpdateAnchor() {
    // A hidden object cannot run the routine; it is pinned again when shown with updateAnchor or
    // at the next change of the area.
    if (!gameObject()->activeInHierarchy()) return;
    StartCoroutine(CUpdateAnchor());
}

Engine::Routine SpriteAdjustment::CUpdateAnchor() {
    // The event is raised before the manager stores the new value, so placing at once would use
    // the old area.
    co_await Engine::WaitForEndOfFrame();
    Place();
}

void SpriteAdjustment::Place() {
    Engine::BoxCollider2D* box = collider.Get();
    if (!box) return;
    // This is still (0, 0) until a camera has been fitted.
    const Vector2 area = ResolutionManager::Instance()->GameRealSize();
    const float W = area.x, H = area.y;
    const float hw = box->size.x / 2, hh = box->size.y / 2;
    const float ox = offset.x, oy = offset.y;
    Vector3 p(0, 0, 0);
    switch (_ePreset) {
        case EPreset::TopLeft:
            // With an area of 7.8 x 3.6, a box of 1.6 x 0.8 and no offset, this gives (0.8 - 7.8,
            // 3.6 - 0.4) = (-7.0, 3.2).
            p = Vector3(hw - W + ox, H - hh + oy, 0);
            break;
        case EPreset::TopCenter:
            p = Vector3(ox, H - hh + oy, 0);
            break;
        case EPreset::TopRight:
            p = Vector3(W - hw + ox, H - hh + oy, 0);
            break;
        case EPreset::MiddleLeft:
            p = Vector3(hw - W + ox, oy, 0);
            break;
        case EPreset::MiddleCenter:
            p = Vector3(ox, oy, 0);
            break;
        case EPreset::MiddleRight:
            p = Vector3(W - hw + ox, oy, 0);
            break;
        case EPreset::BottomLeft:
            p = Vector3(hw - W + ox, hh - H + oy, 0);
            break;
        case EPreset::BottomCenter:
            p = Vector3(ox, hh - H + oy, 0);
            break;
        case EPreset::BottomRight:
            p = Vector3(W - hw + ox, hh - H + oy, 0);
            break;
    }
    // The positions are measured from the origin, so they match the screen's edges only while the
    // camera is centred there. The z is set to 0 whatever it was before.
    box->transform()->SetPosition(p);
}

void SpriteAdjustment::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<SpriteAdjustment>("SpriteAdjustment")
        .Base<Engine::Behaviour>()
        .Field("collider", &SpriteAdjustment::collider)
        .Field("_ePreset", &SpriteAdjustment::_ePreset)
        .Field("offset", &SpriteAdjustment::offset)
        .Field("updateAnchor", &SpriteAdjustment::updateAnchor)
        .Method("UpdateAnchor", &SpriteAdjustment::UpdateAnchor);
}

}  // namespace Tovix::Module::Resolution
