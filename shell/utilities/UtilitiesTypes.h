#pragma once

namespace Engine {
class TypeRegistry;
}

// The scene components of the app utilities under their short names.
void RegisterUtilitiesTypes(Engine::TypeRegistry& registry);
