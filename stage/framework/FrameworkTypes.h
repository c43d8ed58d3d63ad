#pragma once

namespace Engine {
class TypeRegistry;
}

// "GameData" and "SceneController" under their short names.
void RegisterStageFrameworkTypes(Engine::TypeRegistry& registry);
