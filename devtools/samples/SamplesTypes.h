#pragma once

namespace Engine {
class TypeRegistry;
}

// The modules' sample scenes' components.
void RegisterSamplesTypes(Engine::TypeRegistry& registry);
