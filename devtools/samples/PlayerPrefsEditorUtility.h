#pragma once

#include "engine/core/Behaviour.h"

namespace Engine {
class TypeRegistry;
}

// The stored settings' authoring helper: scenes carry it for the desk tools; in the game it does
// nothing at all.
class PlayerPrefsEditorUtility : public Engine::Behaviour {
public:
    static void RegisterType(Engine::TypeRegistry& registry);
};
