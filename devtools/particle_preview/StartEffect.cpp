/*
 * Start draws a random direction, size and colour once, and Update then moves, turns, shrinks and
 * fades the sprite until it is nearly invisible and the object is destroyed. Drift and turning are
 * fixed steps per frame, while shrinking and fading scale with the frame time.
 */
#include "devtools/particle_preview/StartEffect.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/render/SpriteRenderer.h"

void StartEffect::Start() {
    _direction = Engine::Vector2(Engine::Random::Range(-1.0f, 1.0f), Engine::Random::Range(-1.0f, 1.0f));
    const float size = Engine::Random::Range(minSize, maxSize);
    transform()->SetLocalScale(Engine::Vector3(size, size, 0));
    _spriteRenderer = GetComponent<Engine::SpriteRenderer>();
    if (colors.empty()) {
        Engine::Debug::LogError("StartEffect on " + gameObject()->name() + " has no colours to pick from.");
        return;
    }
    // The index relies on the integer Range leaving out its upper end: two colours must give 0 or
    // 1.
    if (auto* sprite = _spriteRenderer.Get())
        sprite->color = colors[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(colors.size())))];
}

void StartEffect::Update() {
    Engine::Transform* t = transform();
    // Along its own axes, so the drift curls as it turns.
    t->SetLocalPosition(t->localPosition() +
                        t->localRotation() * Engine::Vector3(_direction.x * moveSpeed, _direction.y * moveSpeed, 0));
    // Turning after the move means the first step follows `_direction` unturned.
    t->Rotate(Engine::Vector3(0, 0, 1));
    const float dt = Engine::Time::deltaTime();
    const Engine::Vector3 scale = t->localScale();
    t->SetLocalScale(Engine::Vector3(Engine::Mathf::Lerp(scale.x, 0, sizeSpeed * dt),
                                     Engine::Mathf::Lerp(scale.y, 0, sizeSpeed * dt), scale.z));
    Engine::SpriteRenderer* sprite = _spriteRenderer.Get();
    // Without a sprite there is no alpha to fade or to measure, so the removal below is not
    // reached either.
    if (!sprite) return;
    Engine::Color c = sprite->color;
    c.a = Engine::Mathf::Lerp(c.a, 0, colorSpeed * dt);
    sprite->color = c;
    // Each frame takes a share of the alpha that is left, so it nears 0 without landing on it;
    // hence a threshold.
    if (c.a <= 0.01f) Engine::Destroy(gameObject());
}

void StartEffect::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<StartEffect>("StartEffect")
        .Base<Engine::Behaviour>()
        .Field("moveSpeed", &StartEffect::moveSpeed)
        .Field("sizeSpeed", &StartEffect::sizeSpeed)
        .Field("colorSpeed", &StartEffect::colorSpeed)
        .Field("colors", &StartEffect::colors)
        .Field("minSize", &StartEffect::minSize)
        .Field("maxSize", &StartEffect::maxSize);
}
