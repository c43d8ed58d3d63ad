#pragma once

namespace Engine {
class TypeRegistry;
}

// The sound-sheet tool's component.
void RegisterSheetSyncTypes(Engine::TypeRegistry& registry);
