/*
 * Offers the registration of the bridge types while sparing includers the engine's registry
 * header.
 */
#pragma once

namespace Engine {
class TypeRegistry;
}

namespace Tovix::Module::Native {
void RegisterNativeTypes(Engine::TypeRegistry& registry);
}
