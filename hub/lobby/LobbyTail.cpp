/*
 * Forwards the lobby's sound keys to the sound manager and runs the sparkle effects. Start fires a
 * burst and, when asked, puts the trail effect at the starting point and has the owner run CTrail,
 * which flies it to the goal, lets it fade and hides it. The caller keeps the coroutine handle, so
 * that a new trail can replace one still running.
 */
#include "hub/lobby/LobbyTail.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "modules/sound/Extension.h"
#include "modules/sound/SoundManager.h"
#include "stage/common/Common.h"
#include "stage/tools/EffectManager.h"

namespace LobbyTail {

using Engine::Vector3;
using Tovix::Module::Sound::SoundManager;

namespace {

Engine::Transform* FirstChild(Engine::GameObject* effect) {
    return effect && effect->transform()->childCount() > 0 ? effect->transform()->GetChild(0) : nullptr;
}

Engine::Routine CTrail(Engine::Ref<Engine::GameObject> effect, Vector3 start, Engine::Ref<Engine::Transform> goal) {
    double t = 0;
    while (t < FLIGHT_SECONDS) {
        t += Engine::Time::deltaTime();
        // The effect may be destroyed during a wait, so it is tested again after each one before
        // it is touched.
        if (!effect) co_return;
        // Clamped so that the last step lands on the goal: 0.35 s gives 0.5, and 0.72 s gives 1
        // instead of 1.03.
        const float progress = static_cast<float>(std::min(t / FLIGHT_SECONDS, 1.0));
        // Read afresh each frame because the goal may move; if it is gone, the trail is put back
        // at its start.
        const Vector3 to = goal ? goal->position() : start;
        effect->transform()->SetPosition(Vector3::Lerp(start, to, progress));
        co_await Engine::WaitForNextFrame();
    }
    if (!effect) co_return;
    // Only emission stops here, so that sparkles already in the air can fade before the object is
    // hidden.
    Common::SetParticleEmission(Common::GetEmissionModule(FirstChild(effect.Get())), false);
    co_await Engine::WaitForSeconds(AFTERGLOW_SECONDS);
    if (!effect) co_return;
    effect->SetActive(false);
    Common::SetParticleEmission(Common::GetEmissionModule(FirstChild(effect.Get())), true);
}

}  // namespace

void Play(const std::string& key, Engine::Action<> onEnded) {
    SoundManager::Instance()->Extension()->Play(key, std::move(onEnded));
}

void Stop(const std::string& key) { SoundManager::Instance()->Extension()->Stop(key); }

void Start(Engine::Behaviour* owner, Engine::Coroutine& running, const Vector3& start, Engine::Transform* goal,
           bool withTrail) {
    EffectManager* effects = EffectManager::Instance();
    if (!effects) return;
    if (withTrail) {
        if (Engine::GameObject* trail = effects->FindEffect(TRAIL_EFFECT, 0)) {
            trail->transform()->SetPosition(start);
            trail->SetActive(true);
            // The earlier routine drives the same effect object; left running, it would pull
            // against the new flight and later hide it.
            owner->StopCoroutine(running);
            running = owner->StartCoroutine(
                CTrail(Engine::Ref<Engine::GameObject>(trail), start, Engine::Ref<Engine::Transform>(goal)));
        }
    }
    effects->PlayEffect(BURST_EFFECT, start);
}

}  // namespace LobbyTail
