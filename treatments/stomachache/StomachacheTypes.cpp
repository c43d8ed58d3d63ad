/*
 * Enters the five stages and seven tools of the cure in a type registry, so that they can be found
 * by name. Each class describes its own name, fields and handlers in its static RegisterType, and
 * the function here only gathers those calls. A new stage or tool of the cure needs its own line
 * in the list.
 */
#include "treatments/stomachache/StomachacheTypes.h"

#include "engine/assets/ValueCodecs.h"
#include "stage/tools/HeatPackGauge.h"
#include "stage/tools/MoveEyeBone.h"
#include "treatments/stomachache/Alcohol.h"
#include "treatments/stomachache/Band.h"
#include "treatments/stomachache/Capsule.h"
#include "treatments/stomachache/Cup.h"
#include "treatments/stomachache/HandTouch.h"
#include "treatments/stomachache/HeatPack.h"
#include "treatments/stomachache/StomachacheStage01.h"
#include "treatments/stomachache/StomachacheStage02.h"
#include "treatments/stomachache/StomachacheStage03.h"
#include "treatments/stomachache/StomachacheStage04.h"
#include "treatments/stomachache/StomachacheStage05.h"
#include "treatments/stomachache/Syringe.h"

// HeatPackGauge and MoveEyeBone get only a reference codec here, which lets fields point at them;
// their own types are not registered by this function.
void RegisterStomachacheTypes(Engine::TypeRegistry& registry) {
    StomachacheStage01::RegisterType(registry);
    StomachacheStage02::RegisterType(registry);
    StomachacheStage03::RegisterType(registry);
    StomachacheStage04::RegisterType(registry);
    StomachacheStage05::RegisterType(registry);
    HandTouch::RegisterType(registry);
    Alcohol::RegisterType(registry);
    Syringe::RegisterType(registry);
    Band::RegisterType(registry);
    Capsule::RegisterType(registry);
    Cup::RegisterType(registry);
    HeatPack::RegisterType(registry);
    // Fields of these steps name them.
    Engine::ValueCodecs::AddRef<HeatPackGauge>();
    Engine::ValueCodecs::AddRef<MoveEyeBone>();
}
