#pragma once

namespace Engine {
class TypeRegistry;
}

// The developer scene selector's component.
void RegisterSceneSelectorTypes(Engine::TypeRegistry& registry);
