/*
 * Dresses the patient's arm band again and starts the medicine and then the cup. The medicine's
 * callback is Next(), while the cup's fades to the next stage.
 */
#include "treatments/stomachache/StomachacheStage03.h"

#include "engine/skeleton/SkeletonAnimation.h"
#include "stage/common/Common.h"
#include "treatments/stomachache/Cup.h"
#include "treatments/stomachache/StomachacheTool.h"

void StomachacheStage03::Init(int32_t, Engine::Action<>) {
    SetGame(testStage);
    if (Common::patiIndex == 0) DressSlot(StomachacheTool::PatientKey(SMALL_BAND_SLOT, patient.Get()));
    // The patient's name fills the {0}, so a patient named tom gets arm_band_tom. Columns other
    // than 0 and 1 get no band.
    if (Common::patiIndex == 1) DressSlot(StomachacheTool::PatientKey(BAND_SLOT, patient.Get()));
}

void StomachacheStage03::InitStep() {
    switch (step) {
        case Medicine:
            if (auto* tool = StepAs<BaseLifeCycle>(step)) tool->Init(patient.Get(), Next());
            break;
        case Water:
            if (auto* cup = StepAs<Cup>(step)) cup->Init(patient.Get(), FadeTo(NEXT_STAGE));
            break;
        default:
            break;
    }
}

void StomachacheStage03::RegisterType(Engine::TypeRegistry& registry) {
    auto type = registry.Register<StomachacheStage03>("StomachacheStage03");
    type.Base<BaseLifeCycle>();
    RegisterFields(type);
}
