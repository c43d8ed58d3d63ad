#pragma once

namespace Engine {
class TypeRegistry;
}

// Every component type of the developer tools and the modules' samples.
void RegisterDevtoolsTypes(Engine::TypeRegistry& registry);
