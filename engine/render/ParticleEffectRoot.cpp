/*
 * Switches a finished effect's object off by polling the particle systems below it. Roots list
 * themselves on construction and leave on destruction, and CheckAll visits the enabled ones. A
 * root must be seen alive once before it may be switched off.
 */
#include "engine/render/ParticleEffectRoot.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"

namespace Engine {

namespace {

std::vector<ParticleEffectRoot*>& Roots() {
    // Never freed, so a root destroyed during program exit can still remove itself.
    static auto* roots = new std::vector<ParticleEffectRoot*>();
    return *roots;
}

bool AnyAlive(const GameObject* go) {
    // A switched-off branch counts as finished, whatever its systems hold.
    if (!go->activeInHierarchy()) return false;
    for (int i = 0; i < go->componentCount(); ++i)
        if (auto* ps = dynamic_cast<const ParticleSystem*>(go->GetComponentAt(i)))
            if (!ps->IsDestroyed() && ps->IsAlive(false)) return true;
    for (const Transform* child : go->transform()->children())
        if (AnyAlive(child->gameObject())) return true;
    return false;
}

}  // namespace

ParticleEffectRoot::ParticleEffectRoot() { Roots().push_back(this); }

ParticleEffectRoot::~ParticleEffectRoot() { std::erase(Roots(), this); }

void ParticleEffectRoot::CheckAll() {
    auto& roots = Roots();
    // By index: switching a root off runs handlers that may add more.
    for (size_t i = 0; i < roots.size(); ++i) {
        ParticleEffectRoot* r = roots[i];
        if (!r->IsDestroyed() && r->gameObject() && r->isActiveAndEnabled()) r->Check();
    }
}

void ParticleEffectRoot::Check() {
    if (AnyAlive(gameObject())) {
        _sawAlive = true;
        return;
    }
    // Without the flag, a root just switched on would go off again before its first particle.
    if (_sawAlive && deactivateWhenFinished) {
        _sawAlive = false;
        gameObject()->SetActive(false);
    }
}

}  // namespace Engine
