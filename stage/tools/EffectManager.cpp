/*
 * Plays pooled particle effects by number and keeps one holder child per effect, in list order, so
 * that a number finds both the prefab and its pool. Awake builds the holders, and the other calls
 * rely on them. A play looks up the holder, picks or makes a switched-off instance, then places
 * it, switches it on and starts its sound. The active flag is the only record of what is busy, so
 * stopping an instance is the same as handing it back.
 */
#include "stage/tools/EffectManager.h"

#include "engine/assets/Instantiate.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Quaternion.h"
#include "engine/render/ParticleSystem.h"
#include "modules/sound/Extension.h"
#include "modules/sound/SoundManager.h"
#include "stage/common/Common.h"

void EffectManager::Awake() {
    Singleton::Awake();
    // The base Awake can leave this object destroyed, and then no holders may be built.
    if (IsDestroyed()) return;
    for (size_t i = 0; i < effects.size(); ++i) {
        const std::string name = effects[i] ? effects[i]->name() : "effect " + std::to_string(i);
        Engine::GameObject* holder = Engine::GameObject::Create(name, transform());
        AddInstance(static_cast<int>(i), holder->transform());
    }
}

Engine::Transform* EffectManager::Holder(int index) {
    // The child count is checked too, since the list can be longer than the holders that exist,
    // for instance before Awake has run.
    if (index < 0 || index >= static_cast<int>(effects.size()) || index >= transform()->childCount()) {
        Engine::Debug::LogError("EffectManager: no effect " + std::to_string(index) + " in " + gameObject()->name());
        return nullptr;
    }
    return transform()->GetChild(index);
}

Engine::GameObject* EffectManager::AddInstance(int index, Engine::Transform* holder) {
    Engine::GameObject* instance =
        Engine::Instantiate(effects[index], Engine::Vector3::zero, Engine::Quaternion::identity(), holder);
    // A new instance starts switched off, which marks it as free and keeps it from showing before
    // Launch has placed it.
    if (instance) instance->SetActive(false);
    return instance;
}

void EffectManager::Launch(int index, Engine::GameObject* instance, const Engine::Vector3& pos) {
    // The position is set before switching on, so the effect starts at its new place and not where
    // it last played.
    instance->transform()->SetPosition(pos);
    instance->SetActive(true);
    if (index < static_cast<int>(sounds.size()) && !sounds[index].empty())
        Tovix::Module::Sound::SoundManager::Instance()->Extension()->Play(sounds[index]);
}

Engine::GameObject* EffectManager::FindEffect(int index, int max) {
    Engine::Transform* holder = Holder(index);
    if (!holder) return nullptr;
    const int count = holder->childCount();
    // A limit above the pool's size is cut to what exists: with max 3 and one instance, only that
    // one is looked at.
    const int looked = max <= 0 ? count : std::min(max, count);
    for (int i = 0; i < looked; ++i) {
        Engine::GameObject* instance = holder->GetChild(i)->gameObject();
        if (!instance->activeSelf()) return instance;
    }
    // Only an unlimited search adds to the pool.
    return max <= 0 ? AddInstance(index, holder) : nullptr;
}

Engine::GameObject* EffectManager::PlayEffect(int index, const Engine::Vector3& pos, int max) {
    Engine::GameObject* instance = FindEffect(index, max);
    if (instance) Launch(index, instance, pos);
    return instance;
}

void EffectManager::PlayEffectTimer(int index, const Engine::Vector3& pos, float timer) {
    Engine::GameObject* instance = PlayEffect(index, pos, -1);
    if (!instance) return;
    Common::DelayCallback(timer, Engine::Action<>(instance, [instance] { instance->SetActive(false); }));
}

void EffectManager::PlayEffectId(int index, const Engine::Vector3& pos, int id) {
    Engine::Transform* holder = Holder(index);
    if (!holder) return;
    if (id < 0) {
        Engine::Debug::LogError("EffectManager: no instance " + std::to_string(id) + " of effect " +
                                std::to_string(index));
        return;
    }
    // For id 4 and a pool of one, four instances are added. The loop gives up when one can't be
    // made, as the child count would then stop rising and the loop would not end.
    while (holder->childCount() < id + 1)
        if (!AddInstance(index, holder)) return;
    Engine::GameObject* instance = holder->GetChild(id)->gameObject();
    if (!instance->activeSelf()) Launch(index, instance, pos);
}

void EffectManager::StopEffect(int index) {
    if (Engine::Transform* holder = Holder(index))
        for (Engine::Transform* instance : holder->children()) instance->gameObject()->SetActive(false);
}

void EffectManager::StopEffectId(int index, int id) {
    Engine::Transform* holder = Holder(index);
    // An id outside the pool is passed over silently, while a wrong effect number is still logged
    // by Holder.
    if (holder && id >= 0 && id < holder->childCount()) holder->GetChild(id)->gameObject()->SetActive(false);
}

void EffectManager::StopLoopEffect(int index) {
    Engine::Transform* holder = Holder(index);
    if (!holder) return;
    // Idle instances are skipped and the search ends at the first running one, so later running
    // instances keep looping. The particles are looked for on the instance's first child.
    for (Engine::Transform* instance : holder->children()) {
        if (!instance->gameObject()->activeSelf()) continue;
        if (instance->childCount() > 0)
            if (auto* particles = instance->GetChild(0)->gameObject()->GetComponent<Engine::ParticleSystem>())
                particles->main.loop = false;
        return;
    }
}

void EffectManager::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<EffectManager>("EffectManager")
        .Base<Engine::Behaviour>()
        .Field("effects", &EffectManager::effects)
        .Field("sounds", &EffectManager::sounds);
}
