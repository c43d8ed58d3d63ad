#pragma once

#include <string>

#include "engine/core/Action.h"

namespace Engine {
class Behaviour;
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace Engine

namespace MoreApp {

// The parts of a banner or row template: a button, a picture and a caption. The picture is the
// first image below the template's own object (the template's own image is the button's face).
Engine::Button* PartButton(Engine::GameObject* item);
Engine::Image* PartImage(Engine::GameObject* item);
Engine::Text* PartText(Engine::GameObject* item);

// A shown copy of a banner or row template under `parent`, named `name`, with `caption` as its
// text, the picture at `imgUrl` once the picture cache has it (while the copy and `owner` live)
// and `onClick` on its button.
Engine::RectTransform* BuildItem(Engine::GameObject* prefab, Engine::Transform* parent, const std::string& name,
                                 const std::string& caption, const std::string& imgUrl, Engine::Behaviour* owner,
                                 Engine::Action<> onClick);

}  // namespace MoreApp
