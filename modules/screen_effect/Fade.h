#pragma once

#include "engine/core/Action.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace Engine {
class Image;
class TypeRegistry;
}  // namespace Engine

namespace Tovix::Module::ScreenEffect {

// The full-screen colour overlay: its image's colour and alpha are the fade.
class Fade : public Engine::Behaviour {
public:
    // Every fade tween carries this id, so a scene change that kills all other tweens never
    // stops a fade half way.
    static constexpr const char* FADE_ANIM_ID = "FadeAnim";

    void Awake() override;

    // Red, green and blue at once; the overlay keeps its own alpha.
    void SetColor(const Engine::Color& color);
    void SetAlpha(float alpha);
    // Tweens the alpha from where it is now to `value`, then calls `endCallback`.
    Engine::Tween Change(float value, float duration, Engine::EEase ease, Engine::Action<> endCallback = {});

    Engine::Image* image() const { return _image.Get(); }

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    Engine::Ref<Engine::Image> _image;
};

}  // namespace Tovix::Module::ScreenEffect
