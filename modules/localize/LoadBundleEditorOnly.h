#pragma once

#include "engine/core/Behaviour.h"

namespace Engine {
class TypeRegistry;
}

namespace Tovix::Module::Localize {

// Loads the language bundle for scenes opened on their own while authoring; scenes carry it, and
// in the game it does nothing.
class LoadBundleEditorOnly : public Engine::Behaviour {
public:
    static void RegisterType(Engine::TypeRegistry& registry);
};

}  // namespace Tovix::Module::Localize
