/*
 * Starts the tool that belongs to the current step of the examination, in the Init form that tool
 * takes. Every tool receives what happens afterwards as its callback: Next() for the steps before
 * the band, the fade to the next stage for the band. Where StepAs finds no matching component,
 * nothing is started.
 */
#include "treatments/stomachache/StomachacheStage02.h"

#include "engine/skeleton/SkeletonAnimation.h"
#include "treatments/stomachache/Band.h"
#include "treatments/stomachache/HandTouch.h"

void StomachacheStage02::InitStep() {
    switch (step) {
        case Stethoscope:
        case Swab:
            if (auto* tool = StepAs<BaseLifeCycle>(step)) tool->Init(0, Next());
            break;
        case Touch:
            if (auto* touch = StepAs<HandTouch>(step)) touch->Init(patient.Get(), Next());
            break;
        case Injection:
            if (auto* tool = StepAs<BaseLifeCycle>(step)) tool->Init(patient.Get(), Next());
            break;
        case ArmBand:
            if (auto* band = StepAs<Band>(step)) band->Init(patient.Get(), FadeTo(NEXT_STAGE));
            break;
        default:
            break;
    }
}

void StomachacheStage02::RegisterType(Engine::TypeRegistry& registry) {
    auto type = registry.Register<StomachacheStage02>("StomachacheStage02");
    type.Base<BaseLifeCycle>();
    RegisterFields(type);
}
