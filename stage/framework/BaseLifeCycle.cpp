/*
 * Gives every stage and step its defaults: it stores the doctor and patient indices, and a start
 * in a form that the derived class does not override does nothing.
 */
#include "stage/framework/BaseLifeCycle.h"

#include "engine/core/TypeRegistry.h"

void BaseLifeCycle::SetDoctorAndPatient(int32_t doc, int32_t pati) {
    docIndex = doc;
    patiIndex = pati;
}

void BaseLifeCycle::Init(int32_t, Engine::Action<>) {}

void BaseLifeCycle::Init(Engine::SkeletonAnimation*, Engine::Action<>) {}

void BaseLifeCycle::OnDisable() {
    // Rewinding must come first: a killed sequence can no longer put the tool back at its starting
    // size.
    sequenceGuide.Rewind();
    sequenceGuide.Kill();
}

void BaseLifeCycle::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<BaseLifeCycle>("BaseLifeCycle")
        .Base<Engine::Behaviour>()
        .Field("docIndex", &BaseLifeCycle::docIndex)
        .Field("patiIndex", &BaseLifeCycle::patiIndex)
        .Field("first", &BaseLifeCycle::first);
}
