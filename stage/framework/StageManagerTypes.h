#pragma once

namespace Engine {
class TypeRegistry;
}

// "BaseLifeCycle", "ObjectCommonFunc" and "StageManager" under their short names, with the value
// codecs their fields need (prop references, the scene's sound table).
void RegisterStageManagerTypes(Engine::TypeRegistry& registry);
