/*
 * Holds a physics body at its start point until it is played, and uses the same reset for
 * start-up, replay and landing.
 */
#include "devtools/particle_preview/FollowEffect.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics2d/Rigidbody2D.h"

void FollowEffect::Start() { SetInit(); }

void FollowEffect::SetInit() {
    Engine::GameObject* main = objMain.Get();
    auto* body = main ? main->GetComponent<Engine::Rigidbody2D>() : nullptr;
    if (!body) {
        Engine::Debug::LogError("FollowEffect on " + gameObject()->name() + " has no falling body.");
        return;
    }
    // SetInit runs again on each play and landing, so the flag keeps the listener from being added
    // more than once.
    if (!_listening) {
        // Every landing puts it back, held still.
        body->onCollisionEnter2D.AddListener(
            Engine::Action<const Engine::Collision2D&>(this, [this](const Engine::Collision2D&) { SetInit(); }));
        _listening = true;
    }
    body->SetIsKinematic(true);
    // Without this the next fall could begin with speed left from the last one.
    body->velocity = Engine::Vector2::zero;
    main->transform()->SetPosition(_vectorFirst);
}

void FollowEffect::PlayEffect() {
    // Resetting first makes a play in mid-fall begin again from the start point.
    SetInit();
    if (auto* body = objMain ? objMain->GetComponent<Engine::Rigidbody2D>() : nullptr) body->SetIsKinematic(false);
}

void FollowEffect::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<FollowEffect>("FollowEffect")
        .Base<Engine::Behaviour>()
        .Field("objMain", &FollowEffect::objMain)
        .Field("_vectorFirst", &FollowEffect::_vectorFirst)
        .Method("PlayEffect", &FollowEffect::PlayEffect);
}
