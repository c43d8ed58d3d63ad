#pragma once

namespace Engine {
class TypeRegistry;
}

// The cold cure's stages and their close-ups under their short names, with the gauges they use.
void RegisterColdTypes(Engine::TypeRegistry& registry);
