#pragma once

#include <string>

#include "engine/core/Action.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class Image;
class TypeRegistry;
}  // namespace Engine

namespace MoreApp {

// A button whose picture is downloaded by address: the side panel's video and app icons.
class ImageUrlButton : public Engine::Behaviour {
public:
    // Receives the downloaded picture.
    Engine::Ref<Engine::Image> image;

    // Makes the object's button call onClick (its earlier code listeners go), then fetches the
    // picture through the picture cache; onInit runs once the cache has answered.
    void Init(std::string imgUrl, Engine::Action<> onInit, Engine::Action<> onClick);

    static void RegisterType(Engine::TypeRegistry& registry);
};

}  // namespace MoreApp
