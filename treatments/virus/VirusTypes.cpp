/*
 * Registers what the virus cure needs in one call: first the shared stage tools, then reference
 * codecs, then the holder, the stages and their tools, each through its own RegisterType.
 */
#include "treatments/virus/VirusTypes.h"

#include "engine/assets/ValueCodecs.h"
#include "engine/ui/RawImage.h"
#include "stage/tools/Background.h"
#include "stage/tools/CustomCurve.h"
#include "stage/tools/MonitorEvent.h"
#include "stage/tools/ToolsTypes.h"
#include "treatments/virus/AddTimeGauge.h"
#include "treatments/virus/CureGun.h"
#include "treatments/virus/Kit.h"
#include "treatments/virus/Microscope.h"
#include "treatments/virus/Monitor.h"
#include "treatments/virus/Thermometer.h"
#include "treatments/virus/VirusHolder.h"
#include "treatments/virus/VirusPopup.h"
#include "treatments/virus/VirusStage01.h"
#include "treatments/virus/VirusStage02.h"
#include "treatments/virus/VirusStage03.h"
#include "treatments/virus/VirusStage04.h"

void RegisterVirusTypes(Engine::TypeRegistry& registry) {
    using Engine::ValueCodecs;
    // The shared tools and widgets these steps refer to.
    RegisterStageToolsTypes(registry);
    // These four get only a reference codec here; this function makes no RegisterType call of
    // their own for them.
    ValueCodecs::AddRef<Engine::RawImage>();
    ValueCodecs::AddRef<Background>();
    ValueCodecs::AddRef<CustomCurve>();
    ValueCodecs::AddRef<MonitorEvent>();
    // Ahead of the stages, since VirusStage04 names VirusHolder as its base when it registers.
    VirusHolder::RegisterType(registry);
    Thermometer::RegisterType(registry);
    VirusPopup::RegisterType(registry);
    VirusStage01::RegisterType(registry);
    AddTimeGauge::RegisterType(registry);
    // The gauge gets both, its type registration and a reference codec.
    ValueCodecs::AddRef<AddTimeGauge>();
    Kit::RegisterType(registry);
    Microscope::RegisterType(registry);
    VirusStage02::RegisterType(registry);
    VirusStage03::RegisterType(registry);
    Monitor::RegisterType(registry);
    CureGun::RegisterType(registry);
    VirusStage04::RegisterType(registry);
}
