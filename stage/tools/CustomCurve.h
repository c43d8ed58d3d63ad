#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/AnimationCurve.h"

namespace Engine {
class TypeRegistry;
}

// Curves drawn in the scene for other objects to use as eases.
class CustomCurve : public Engine::Behaviour {
public:
    std::vector<Engine::AnimationCurve> curves;

    static void RegisterType(Engine::TypeRegistry& registry);
};
