#pragma once

#include "engine/core/Behaviour.h"

namespace Engine {

class TypeRegistry;

// Clips everything below it to its object's rectangle, as a rectangle clip (the game's masks are
// scroll viewports); the graphic on the mask's own object shows only with `showMaskGraphic`.
class Mask final : public Behaviour {
public:
    bool showMaskGraphic = true;

    static void RegisterType(TypeRegistry& registry);
};

}  // namespace Engine
