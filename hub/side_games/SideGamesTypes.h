#pragma once

namespace Engine {
class TypeRegistry;
}

// The side games' host, their steps and the scene that plays one on its own, under their short names.
void RegisterSideGamesTypes(Engine::TypeRegistry& registry);
