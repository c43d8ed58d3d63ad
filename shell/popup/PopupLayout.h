#pragma once

#include <memory>

#include "engine/math/Vector2.h"
#include "shell/popup/PopupBase.h"

namespace Engine {
class Component;
class Image;
class Sprite;
class Text;
}  // namespace Engine

namespace Tovix::Module::Core {
class CustomUIButton;
}

namespace Tovix::Module::Popup::Layout {

// The layout reads and writes the popups share. Texts take their preferred size first, so a
// background sized from them follows the words set in this frame.
Engine::Vector2 Size(const Engine::Component* part);
void SetSize(const Engine::Component* part, Engine::Vector2 size);
void SetWidth(const Engine::Component* part, float width);
void SetY(const Engine::Component* part, float y);
Engine::Vector2 FitText(Engine::Text* text);

// The popup's usual button: a label-wide button placed `bottom` above the background's bottom edge.
void PlaceButton(const Engine::Component* button, Engine::Text* label, float backgroundHeight);
// A label-wide button hanging on the lower edge of a picture that is the whole popup.
void PlaceButtonOnPicture(const Engine::Component* button, Engine::Text* label, const Engine::Component* picture);

// A picture that is the popup, at its own size. Until one comes the image shows its placeholder
// colour; a picture is drawn in its own colours, untinted.
void ShowPicture(Engine::Image* image, std::shared_ptr<Engine::Sprite> sprite);

// `endCallback(popup)` on each completion of `button`.
void AddCompletion(Core::CustomUIButton* button, PopupBase* popup, PopupAction endCallback);

}  // namespace Tovix::Module::Popup::Layout
