/*
 * Shows the chosen patient groaning and moves on by a timer, without any input. Init builds the
 * scene through SetGame, which picks the patient and starts step 0, and then starts the delay that
 * fades to the next stage.
 */
#include "treatments/stomachache/StomachacheStage01.h"

#include "engine/core/TypeRegistry.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "stage/common/Common.h"
#include "stage/framework/StageManager.h"
#include "stage/tools/StepHolder.h"
#include "treatments/stomachache/StomachacheTool.h"

void StomachacheStage01::Init(int32_t, Engine::Action<>) {
    SetGame();
    // The manager is looked up when the delay ends, not when it starts; without one no change of
    // stage is requested.
    Common::DelayCallback(GROAN_TIME, Engine::Action<>(this, [] {
                              if (StageManager* manager = StageManager::Instance())
                                  manager->SetStageWithFade(NEXT_STAGE);
                          }));
}

void StomachacheStage01::SetGame() {
    patient = StepHolder::ShowChosen(backgrounds, patients, docIndex, patiIndex);
    // The step is set before InitStep, which reads it and does nothing for values other than 0.
    SetStep(0);
    InitStep();
}

void StomachacheStage01::SetStep(int32_t index) { step = index; }

void StomachacheStage01::InitStep() {
    if (step != 0) return;
    if (Engine::SkeletonAnimation* sk = patient.Get()) sk->SetAnimation(0, StomachacheTool::Animation("idle"), true);
    StomachacheTool::Play(StomachacheTool::PatientKey(SICK_KEY, patient.Get()));
}

void StomachacheStage01::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<StomachacheStage01>("StomachacheStage01")
        .Base<BaseLifeCycle>()
        .Field("backgrounds", &StomachacheStage01::backgrounds)
        .Field("patients", &StomachacheStage01::patients);
}
