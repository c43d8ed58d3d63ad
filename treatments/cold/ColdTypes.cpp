/*
 * Makes the cold cure's components known to the type registry and adds reference codecs for the
 * types that other components point to. The gauges' own registration runs first, then the
 * close-ups, then the room and stages.
 */
#include "treatments/cold/ColdTypes.h"

#include "engine/assets/ValueCodecs.h"
#include "engine/render/SpriteMask.h"
#include "stage/tools/Basket.h"
#include "treatments/cold/ColdGaugesTypes.h"
#include "treatments/cold/ColdRoom.h"
#include "treatments/cold/ColdStage01.h"
#include "treatments/cold/ColdStage02.h"
#include "treatments/cold/ColdStage02Popup.h"
#include "treatments/cold/ColdStage03.h"
#include "treatments/cold/ColdStage03Gauge.h"
#include "treatments/cold/ColdStage03Liquid.h"
#include "treatments/cold/ColdStage03Popup.h"

void RegisterColdTypes(Engine::TypeRegistry& registry) {
    using Engine::ValueCodecs;
    RegisterColdGaugesTypes(registry);
    ValueCodecs::AddRef<Basket>();
    // ColdStage03Popup keeps a Ref to a sprite mask, which is an engine type, so its codec is
    // added here beside those of the cure's own types.
    ValueCodecs::AddRef<Engine::SpriteMask>();
    ColdStage02Popup::RegisterType(registry);
    ColdStage03Gauge::RegisterType(registry);
    ColdStage03Liquid::RegisterType(registry);
    ColdStage03Popup::RegisterType(registry);
    ValueCodecs::AddRef<ColdStage02Popup>();
    ValueCodecs::AddRef<ColdStage03Gauge>();
    ValueCodecs::AddRef<ColdStage03Liquid>();
    ValueCodecs::AddRef<ColdStage03Popup>();
    ColdRoom::RegisterType(registry);
    ColdStage01::RegisterType(registry);
    ColdStage02::RegisterType(registry);
    ColdStage03::RegisterType(registry);
}
