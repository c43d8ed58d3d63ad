#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace Engine {
class SpriteRenderer;
class TypeRegistry;
}  // namespace Engine

// A sparkle on a sprite that drifts off in a random direction, curling, shrinking and fading,
// and removes itself once it is gone. Its speeds are per frame, as the designers tuned them.
class StartEffect : public Engine::Behaviour {
public:
    float moveSpeed = 0.1f;
    float sizeSpeed = 10;
    float colorSpeed = 2;
    std::vector<Engine::Color> colors;
    float minSize = 0.3f;
    float maxSize = 0.8f;

    void Start() override;
    void Update() override;

    Engine::Vector2 direction() const { return _direction; }

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    Engine::Vector2 _direction;
    Engine::Ref<Engine::SpriteRenderer> _spriteRenderer;
};
