/*
 * Declares a popup that answers to button slots 2 and 3 of its base class, with the sprites set
 * through two functions of its own that callers can reach only through the Setting type.
 */
#pragma once

#include "engine/core/Ref.h"
#include "shell/popup/PopupBase.h"

namespace Engine {
// Declared by name only, so a source file that reads or writes through these references has to
// include the matching engine/ui header itself, as Setting.cpp does.
class Image;
class RectTransform;
class Text;
}  // namespace Engine

namespace Tovix::Module::Popup::Scripts::Types {

// The home screen's settings: a review button and a privacy-policy button.
class Setting : public PopupBase {
public:
    Engine::Ref<Engine::Image> backgroundImage;
    Engine::Ref<Engine::Image> likeImage;
    Engine::Ref<Engine::Image> privacyImage;
    Engine::Ref<Engine::Text> likeText;
    Engine::Ref<Engine::Text> privacyText;
    Engine::Ref<Core::CustomUIButton> likeButton;
    Engine::Ref<Core::CustomUIButton> privacyButton;
    // ResetPadding measures this rectangle to size the background, so it has to span both buttons.
    Engine::Ref<Engine::RectTransform> buttonsRectTr;

    void Awake() override;
    void ResetPadding() override;
    void SetButton2Text(const std::string& contents) override;
    void SetButton3Text(const std::string& contents) override;
    void AddListenerButton2(PopupAction endCallback) override;
    void AddListenerButton3(PopupAction endCallback) override;
    void SetExitButton(PopupAction endCallback) override;
    void SetLikeSprite(std::shared_ptr<Engine::Sprite> sprite);
    void SetPriavcySprite(std::shared_ptr<Engine::Sprite> sprite);

    static void RegisterType(Engine::TypeRegistry& registry);
};

}  // namespace Tovix::Module::Popup::Scripts::Types
