#pragma once

#include <memory>
#include <optional>

#include "engine/core/Action.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace Engine {
class Image;
class Material;
class Texture2D;
class TypeRegistry;
}  // namespace Engine

namespace Tovix::Module::ScreenEffect {

// The spotlight overlay: a full-screen image drawn with the spotlight material, whose hole sits at
// "_MaskPosition", is shaped by "_MaskTex" and sized by "_Scale" (OPEN_SCALE open, 0 closed).
class Focus : public Engine::Behaviour {
public:
    static constexpr float OPEN_SCALE = 2.5f;
    static constexpr float CLOSED_SCALE = 0.0f;

    void Awake() override;

    // Screen pixels; the material takes them as fractions of the screen.
    void SetPosition(float x, float y);
    // The spelling is the one the game's code calls.
    void SetAlpah(float alpha);
    void SetEase(Engine::EEase ease);
    void SetEase(const Engine::AnimationCurve& curve);
    void SetTexture2D(std::shared_ptr<Engine::Texture2D> texture);
    void SetSize(float size);
    // Tweens "_Scale" from where it is to `radius` with the ease or curve selected last.
    Engine::Tween Change(float radius, float duration, Engine::Action<> endCallback = {});

    float size() const;
    Engine::Image* image() const { return _image.Get(); }
    const std::shared_ptr<Engine::Material>& material() const { return _material; }
    const std::shared_ptr<Engine::Texture2D>& texture2D() const { return _texture2D; }

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    // From the template.
    std::shared_ptr<Engine::Material> _material;
    // None: the tweening library's default ease.
    std::optional<Engine::EEase> _easeType;
    Engine::AnimationCurve _animationCurve;

    bool _isEaseType = true;
    Engine::Ref<Engine::Image> _image;
    std::shared_ptr<Engine::Texture2D> _texture2D;
};

}  // namespace Tovix::Module::ScreenEffect
