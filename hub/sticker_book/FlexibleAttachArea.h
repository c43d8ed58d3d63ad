#pragma once

#include "engine/core/Behaviour.h"

namespace Engine {
class TypeRegistry;
}

namespace Tovix::Module::StickerBook::Scripts {

// Fits the box collider on its object to the usable screen, less the paddings (world units),
// every frame, so a map's areas follow any screen shape.
class FlexibleAttachArea : public Engine::Behaviour {
public:
    float paddingLeft = 0;
    float paddingRight = 0;
    float paddingUp = 0;
    float paddingDown = 0;

    void Awake() override { Fit(); }
    void Update() override { Fit(); }
    void Fit();

    static void RegisterType(Engine::TypeRegistry& registry);
};

}  // namespace Tovix::Module::StickerBook::Scripts
