#pragma once

namespace Engine {
class TypeRegistry;
}

// The virus cure's stages, steps and widgets, for scene files.
void RegisterVirusTypes(Engine::TypeRegistry& registry);
