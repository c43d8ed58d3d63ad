#pragma once

namespace Engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace Engine

namespace MoreApp {

// The parts of a banner or row template: a button, a picture and a caption. The picture is the
// first image below the template's own object (the template's own image is the button's face).
Engine::Button* PartButton(Engine::GameObject* item);
Engine::Image* PartImage(Engine::GameObject* item);
Engine::Text* PartText(Engine::GameObject* item);

}  // namespace MoreApp
