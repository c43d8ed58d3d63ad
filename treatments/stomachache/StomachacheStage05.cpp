/*
 * Sets up the stage's scene, puts the band on its patient, and then starts the heat pack with a
 * callback that fades to the next stage.
 */
#include "treatments/stomachache/StomachacheStage05.h"

#include "engine/skeleton/SkeletonAnimation.h"
#include "treatments/stomachache/HeatPack.h"
#include "treatments/stomachache/StomachacheTool.h"

void StomachacheStage05::Init(int32_t, Engine::Action<>) {
    SetGame(testStage);
    DressSlot(StomachacheTool::PatientKey(BAND_SLOT, patient.Get()));
}

void StomachacheStage05::InitStep() {
    // Step 0 is the only one here, so any other number starts nothing.
    if (step != 0) return;
    if (auto* pack = StepAs<HeatPack>(step)) pack->Init(patient.Get(), FadeTo(NEXT_STAGE));
}

void StomachacheStage05::RegisterType(Engine::TypeRegistry& registry) {
    auto type = registry.Register<StomachacheStage05>("StomachacheStage05");
    type.Base<BaseLifeCycle>();
    RegisterFields(type);
}
