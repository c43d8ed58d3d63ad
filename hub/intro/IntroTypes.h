#pragma once

namespace Engine {
class TypeRegistry;
}

// The first run's intro and the home screen's sound component, under their short names.
void RegisterIntroTypes(Engine::TypeRegistry& registry);
