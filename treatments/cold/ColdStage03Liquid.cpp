/*
 * Turns the pointer's movement into TryOpen calls. A press on this object's collider arms isTouch
 * and keeps the starting point; later frames measure against it until a release or a finished
 * swipe disarms it. EndDrag calls TryOpen directly, without these checks.
 */
#include "treatments/cold/ColdStage03Liquid.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/Camera.h"

void ColdStage03Liquid::Start() {
    isTouch = false;
    touchPos = Engine::Vector3::zero;
}

void ColdStage03Liquid::Update() {
    using Engine::Input;
    const Engine::Vector3 pointer = Input::mousePosition();
    // The main camera stands in when none is set; with neither, no press can begin.
    Engine::Camera* view = cam ? cam.Get() : Engine::Camera::main();
    const Engine::Collider2D* hit = nullptr;
    if (view) {
        const Engine::Vector3 world = view->ScreenToWorldPoint(pointer);
        hit = Engine::Physics2D::OverlapPoint(Engine::Vector2(world.x, world.y));
    }
    if (hit && hit->gameObject() == gameObject() && Input::GetMouseButtonDown(0)) {
        isTouch = true;
        touchPos = pointer;
    } else if (Input::GetMouseButtonUp(0)) {
        isTouch = false;
    } else if (isTouch && touchPos.x - pointer.x < -SWIPE) {
        // Disarmed before the call, so holding on adds nothing. A press at x 100 fires at 105 but
        // not at 104, since 100 - 104 = -4 is not below -4.
        isTouch = false;
        TryOpen.Invoke();
    }
}

void ColdStage03Liquid::EndDrag() { TryOpen.Invoke(); }

void ColdStage03Liquid::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<ColdStage03Liquid>("ColdStage03Liquid")
        .Base<Engine::Behaviour>()
        .Field("cam", &ColdStage03Liquid::cam)
        .Method("EndDrag", &ColdStage03Liquid::EndDrag);
}
