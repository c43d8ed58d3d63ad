/*
 * Builds a row of toggles from a template and lights one at a time. Init makes the copies, On
 * moves the light and Clear destroys the copies, all through one shared list. Init appends to that
 * list, so rebuilding the row needs Clear first.
 */
#include "shell/more_app/DotNavigation.h"

#include "engine/assets/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Toggle.h"
#include "shell/more_app/UIParts.h"

namespace MoreApp {

void DotNavigation::Init(int count) {
    Engine::Toggle* prefab = dotPrefab.Get();
    if (!prefab) return;
    // The template must not show up as an extra dot; only its copies are switched on.
    prefab->gameObject()->SetActive(false);
    for (int i = 0; i < count; ++i) {
        Engine::GameObject* copy = Engine::Instantiate(prefab->gameObject(), prefab->transform()->parent());
        copy->SetActive(true);
        _toggleList.emplace_back(copy->GetComponent<Engine::Toggle>());
    }
    On(0);
}

void DotNavigation::On(int idx) {
    // Sets every dot, so an index outside the row turns all of them off.
    for (size_t i = 0; i < _toggleList.size(); ++i)
        if (Engine::Toggle* dot = _toggleList[i].Get()) dot->SetIsOn(static_cast<int>(i) == idx);
}

void DotNavigation::Clear() {
    // The template isn't in the list, so it survives for the next Init.
    for (const auto& dot : _toggleList)
        if (Engine::Toggle* toggle = dot.Get()) Engine::Destroy(toggle->gameObject());
    _toggleList.clear();
}

void DotNavigation::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<DotNavigation>("DotNavigation")
        .Base<Engine::Behaviour>()
        .Field("dotPrefab", &DotNavigation::dotPrefab)
        .Method("Init", &DotNavigation::Init)
        .Method("On", &DotNavigation::On)
        .Method("Clear", &DotNavigation::Clear);
}

}  // namespace MoreApp
