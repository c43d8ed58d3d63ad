#pragma once

namespace Engine {
class TypeRegistry;
}

// The particle preview's and the effect components' types.
void RegisterParticlePreviewTypes(Engine::TypeRegistry& registry);
