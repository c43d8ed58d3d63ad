/*
 * Prepares an effect each time it is enabled: its particle systems take their scale from the whole
 * hierarchy, renderers get the stored sorting order, and a system that does not loop schedules the
 * effect's switch-off. The scaling mode and the explicit setters reach inactive children too,
 * while Init's sorting and switch-off consider active ones only.
 */
#include "devtools/particle_preview/ParticleScaler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "stage/common/Common.h"

namespace {

// Components below `root` on objects switched on all the way up to it. Asked while `root` is
// being switched on, before the engine has reached its children, it already counts them.
template <class T>
std::vector<T*> ActiveBelow(Engine::GameObject* root) {
    // The walk stops at `root`, whose own state is not asked. A switched-on object under a
    // switched-off parent is left out, while a component on `root` itself is kept.
    std::vector<T*> out;
    for (T* c : root->GetComponentsInChildren<T>(true)) {
        bool on = true;
        for (const Engine::Transform* t = c->transform(); on && t && t != root->transform(); t = t->parent())
            on = t->gameObject()->activeSelf();
        if (on) out.push_back(c);
    }
    return out;
}

}  // namespace

void ParticleScaler::OnEnable() { Init(); }

void ParticleScaler::Init() {
    ParticleScalingModeChange();
    const auto systems = ActiveBelow<Engine::ParticleSystem>(gameObject());
    const auto renderers = ActiveBelow<Engine::Renderer>(gameObject());
    Engine::Renderer* first = renderers.empty() ? nullptr : renderers.front();
    // Systems and renderers are matched by position in their lists, not by object. With no active
    // system the loop does not run and no sorting order changes.
    for (size_t i = 0; i < systems.size(); ++i) {
        if (first) first->sortingOrder = _particleSortingOrder;
        if (i < renderers.size()) renderers[i]->sortingOrder = _particleSortingOrder;
        const Engine::ParticleSystem::MainModule& main = systems[i]->main;
        if (!main.loop)
            // Real seconds: a paused game must not keep a finished effect on screen.
            Common::DelayCallback(main.duration + main.startLifetimeMultiplier(),
                                  Engine::Action<>(this, [this] { gameObject()->SetActive(false); }));
    }
}

void ParticleScaler::ParticleScalingModeChange() {
    for (auto* system : gameObject()->GetComponentsInChildren<Engine::ParticleSystem>(true))
        system->main.scalingMode = Engine::EParticleScalingMode::Hierarchy;
}

// The order is stored as well as applied, so the next Init uses it again instead of going back to
// 990.
void ParticleScaler::SetParticleSortingSorder(int32_t order) {
    _particleSortingOrder = order;
    for (auto* renderer : gameObject()->GetComponentsInChildren<Engine::Renderer>(true)) renderer->sortingOrder = order;
}

// Overwrites each system's local scale rather than multiplying it, so repeating the call with the
// same `scaleSize` changes nothing.
void ParticleScaler::ParticleScaleChange() {
    for (auto* system : gameObject()->GetComponentsInChildren<Engine::ParticleSystem>(true))
        system->transform()->SetLocalScale(Engine::Vector3(scaleSize, scaleSize, scaleSize));
}

void ParticleScaler::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<ParticleScaler>("ParticleScaler")
        .Base<Engine::Behaviour>()
        .Field("scaleSize", &ParticleScaler::scaleSize)
        .Field("_particleSortingOrder", &ParticleScaler::_particleSortingOrder)
        .Method("Init", &ParticleScaler::Init)
        .Method("ParticleScaleChange", &ParticleScaler::ParticleScaleChange);
}
