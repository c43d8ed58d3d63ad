/*
 * Declares the call that makes the home scene's type known.
 */
#pragma once

namespace Engine {
class TypeRegistry;
}

namespace Tovix::Module::CommonScene {

void RegisterHomeSceneTypes(Engine::TypeRegistry& registry);

}  // namespace Tovix::Module::CommonScene
