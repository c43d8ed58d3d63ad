#pragma once

#include <string>

#include "engine/core/Action.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color32.h"

namespace Engine {
class Image;
class Text;
class TypeRegistry;
}  // namespace Engine

namespace Tovix::Module::Popup {

// A short message at the bottom of the popup canvas, in front of every popup and never on the
// popup stack: it stays a while, fades and removes itself.
// Order: PopupManager::CreateToast(), setters, Build(), Show(...).
class Toast : public Engine::Behaviour {
public:
    void Awake() override;

    Toast* SetBackgroundColor(Engine::Color32 color);
    Toast* SetTextColor(Engine::Color32 color);
    Toast* SetFontSize(int size);
    Toast* SetDuration(float duration);
    Toast* SetFadeOutDuration(float duration);

    void Build();
    void Show(const std::string& message, Engine::Action<> endCallback = {});
    void Show(const std::string& message, float duration, Engine::Action<> endCallback = {});
    // Waits `duration`, fades, runs `action` and removes the toast.
    void FadeOut(float duration, Engine::Action<> action = {});

    bool isInit() const { return _isInit; }
    float showDuration() const { return _showDuration; }
    float fadeOutDuration() const { return _fadeOutDuration; }
    Engine::Image* background() const { return _background.Get(); }
    Engine::Text* msgText() const { return _msgText.Get(); }

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    Engine::Ref<Engine::Image> _background;
    Engine::Ref<Engine::Text> _msgText;
    float _showDuration = 0.0f;
    float _fadeOutDuration = 0.0f;
    bool _isInit = false;
};

}  // namespace Tovix::Module::Popup
