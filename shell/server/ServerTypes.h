/*
 * Declares the server types' registration; TypeRegistry is only forward-declared here.
 */
#pragma once

namespace Engine {
class TypeRegistry;
}

namespace Tovix::Module::Server {
void RegisterServerTypes(Engine::TypeRegistry& registry);
}
