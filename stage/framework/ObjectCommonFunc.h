#pragma once

#include "engine/core/Behaviour.h"

namespace Engine {
class TypeRegistry;
}

// A shared prop of a cure scene (the doctor's hand, the basket, the tray, the tint). The stage
// manager calls Init on each listed prop every time a stage is entered, so every stage begins
// with its props at rest.
class ObjectCommonFunc : public Engine::Behaviour {
public:
    virtual void Init() {}

    static void RegisterType(Engine::TypeRegistry& registry);
};
