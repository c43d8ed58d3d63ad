#pragma once

namespace Engine {
class TypeRegistry;
}

// The stomachache cure's stages and tools under their short names: "StomachacheStage01" to
// "StomachacheStage05", "HandTouch", "Alcohol", "Syringe", "Band", "Capsule", "Cup", "HeatPack".
void RegisterStomachacheTypes(Engine::TypeRegistry& registry);
