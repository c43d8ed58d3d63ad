#pragma once

namespace Engine {
class TypeRegistry;
}

// "ColdStage01Gauge", "ColdStage02Gauge" and "ColdStage02Syringe" under their short names.
void RegisterColdGaugesTypes(Engine::TypeRegistry& registry);
