/*
 * Registers three cold-cure component types with the caller's registry, then adds a reference
 * codec for each of the same three, so both lists have to change together.
 */
#include "treatments/cold/ColdGaugesTypes.h"

#include "engine/assets/ValueCodecs.h"
#include "treatments/cold/ColdStage01Gauge.h"
#include "treatments/cold/ColdStage02Gauge.h"
#include "treatments/cold/ColdStage02Syringe.h"

void RegisterColdGaugesTypes(Engine::TypeRegistry& registry) {
    ColdStage01Gauge::RegisterType(registry);
    ColdStage02Gauge::RegisterType(registry);
    ColdStage02Syringe::RegisterType(registry);
    Engine::ValueCodecs::AddRef<ColdStage01Gauge>();
    Engine::ValueCodecs::AddRef<ColdStage02Gauge>();
    Engine::ValueCodecs::AddRef<ColdStage02Syringe>();
}
