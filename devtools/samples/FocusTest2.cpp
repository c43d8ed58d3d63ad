/*
 * Sets up the shared spotlight once in Start, then passes it the wheel's running total as size and
 * the pointer as position in each Update. Both methods fetch the spotlight anew and leave early
 * when there is none.
 */
#include "devtools/samples/FocusTest2.h"

#include <algorithm>

#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/render/Texture2D.h"
#include "modules/screen_effect/Focus.h"
#include "modules/screen_effect/ScreenEffectManager.h"

namespace Tovix::Module::ScreenEffect {

void FocusTest2::Start() {
    ScreenEffect::Focus* focus = ScreenEffectManager::Instance()->Focus();
    if (!focus) return;
    focus->Change(0.3f, 0);
    focus->SetAlpah(1);
    focus->SetTexture2D(texture2D);
}

void FocusTest2::Update() {
    // With the default speed of 10, an axis value of 0.1 adds 1, so 2.5 would become 3.5 and is
    // held at 3. The total also moves while no spotlight exists.
    _scroll = std::clamp(_scroll + Engine::Input::GetAxis("Mouse ScrollWheel") * wheelSpeed, 0.0f, 3.0f);
    ScreenEffect::Focus* focus = ScreenEffectManager::Instance()->Focus();
    if (!focus) return;
    focus->SetSize(_scroll);
    const Engine::Vector3 pointer = Engine::Input::mousePosition();
    focus->SetPosition(pointer.x, pointer.y);
}

void FocusTest2::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<FocusTest2>("FocusTest2")
        .Base<Engine::Behaviour>()
        .Field("wheelSpeed", &FocusTest2::wheelSpeed)
        .Field("texture2D", &FocusTest2::texture2D);
}

}  // namespace Tovix::Module::ScreenEffect
