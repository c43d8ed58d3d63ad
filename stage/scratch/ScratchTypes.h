#pragma once

namespace Engine {
class TypeRegistry;
}

// "Scratch" and "ScratchRemove" under their short names.
void RegisterStageScratchTypes(Engine::TypeRegistry& registry);
