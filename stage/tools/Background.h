#pragma once

#include "engine/core/Action.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "stage/framework/ObjectCommonFunc.h"

namespace Engine {
class SpriteRenderer;
class TypeRegistry;
}  // namespace Engine

// A full-screen tint that darkens or colours the scene behind a close-up; transparent when it first
// runs and after every stage entry.
class Background : public ObjectCommonFunc {
public:
    static constexpr float FADE = 0.8f;

    Engine::Ref<Engine::SpriteRenderer> background;
    Engine::Color color = Engine::Color(0, 0, 0, 1);

    void Start() override;
    // Fully transparent in `color`'s hue.
    void Init() override;
    // `color` stays as it is.
    void SetAlpha(float alpha, Engine::Action<> callback = {});
    // Keeps (r, g, b, a) as `color` and tweens the tint to it.
    void SetColor(float r, float g, float b, float a, Engine::Action<> callback = {});

    static void RegisterType(Engine::TypeRegistry& registry);
};
