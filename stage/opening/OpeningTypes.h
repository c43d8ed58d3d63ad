#pragma once

namespace Engine {
class TypeRegistry;
}

// "HospitalOP" and "EmergencyOpAndEd" under their short names, with the stage
// contract, the shared tools and the reference codecs their fields need.
void RegisterStageOpeningTypes(Engine::TypeRegistry& registry);
