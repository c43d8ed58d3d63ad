#pragma once

namespace Engine {
class TypeRegistry;
}

// "Util" and "CanvasBackButton" under their short names, and the reset of Common's cross-scene
// state with the engine's.
void RegisterStageCommonTypes(Engine::TypeRegistry& registry);
