/*
 * Passes one type registry to the RegisterType function of each stage tool and adds the value
 * codecs for the reference and resource types that tool fields hold. RegisterStageToolsTypes is
 * the way in: it sees to the prefab codec and EffectManager, then runs the two file-local helpers,
 * guides and gauges before the hand and props. Codecs are added through static ValueCodecs calls
 * rather than the registry argument, so they do not belong to the registry being filled.
 */
#include "stage/tools/ToolsTypes.h"

#include "engine/assets/Prefab.h"
#include "engine/assets/ValueCodecs.h"
#include "engine/path/BezierPath.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "stage/framework/StageManagerTypes.h"
#include "stage/tools/Background.h"
#include "stage/tools/BaseStage.h"
#include "stage/tools/Basket.h"
#include "stage/tools/CurveLine.h"
#include "stage/tools/CurveLineLamp.h"
#include "stage/tools/CustomCurve.h"
#include "stage/tools/DrawBezier.h"
#include "stage/tools/EffectManager.h"
#include "stage/tools/Gauge.h"
#include "stage/tools/GaugeTimer.h"
#include "stage/tools/HeatPackGauge.h"
#include "stage/tools/MonitorEvent.h"
#include "stage/tools/MoveEyeBone.h"
#include "stage/tools/ObjectHand.h"
#include "stage/tools/ObjectStethoscope.h"
#include "stage/tools/PatientSpeech.h"
#include "stage/tools/Popup.h"
#include "stage/tools/RandArr.h"
#include "stage/tools/SpriteAni.h"
#include "stage/tools/ToolStep.h"
#include "stage/tools/TouchPoint.h"
#include "stage/tools/TouchPointDelay.h"
#include "stage/tools/Tray.h"
#include "stage/tools/TutorialFinger.h"
#include "treatments/cold/ColdGaugesTypes.h"

namespace {

void RegisterGuideAndGaugeTypes(Engine::TypeRegistry& registry) {
    // TutorialFinger alone has fields of three of these types: its render, trail and bezier. The
    // reference codecs go in before the tools that have such fields are registered.
    Engine::ValueCodecs::AddRef<Engine::SpriteRenderer>();
    Engine::ValueCodecs::AddRef<Engine::TrailRenderer>();
    Engine::ValueCodecs::AddRef<Engine::LineRenderer>();
    Engine::ValueCodecs::AddRef<Engine::BezierPath>();
    Gauge::RegisterType(registry);
    GaugeTimer::RegisterType(registry);
    HeatPackGauge::RegisterType(registry);
    TutorialFinger::RegisterType(registry);
    DrawBezier::RegisterType(registry);
    TouchPoint::RegisterType(registry);
    TouchPointDelay::RegisterType(registry);
    CurveLine::RegisterType(registry);
    CurveLineLamp::RegisterType(registry);
    CustomCurve::RegisterType(registry);
}

// The hand, the props, the small widgets, the generic holder and tool, with the contract they
// build on and the cold cure's gauges the stethoscope step uses.
void RegisterHandAndPropTypes(Engine::TypeRegistry& registry) {
    RegisterStageManagerTypes(registry);
    RegisterColdGaugesTypes(registry);
    // The sprite codec may already have been added by other type registration, so it is added only
    // when the lookup finds none. The lookup asks for the shared_ptr that fields hold, as in
    // TutorialFinger's sprites, while AddResource takes the bare asset type.
    if (!Engine::ValueCodecs::Find<std::shared_ptr<Engine::Sprite>>())
        Engine::ValueCodecs::AddResource<Engine::Sprite>();
    ObjectHand::RegisterType(registry);
    ObjectStethoscope::RegisterType(registry);
    Basket::RegisterType(registry);
    Tray::RegisterType(registry);
    Background::RegisterType(registry);
    MoveEyeBone::RegisterType(registry);
    PatientSpeech::RegisterType(registry);
    MonitorEvent::RegisterType(registry);
    SpriteAni::RegisterType(registry);
    RandArr::RegisterType(registry);
    Popup::RegisterType(registry);
    BaseStage::RegisterType(registry);
    ToolStep::RegisterType(registry);
    // This codec is for references to the hand itself, held as Ref fields by other components.
    Engine::ValueCodecs::AddRef<ObjectHand>();
}

}  // namespace

void RegisterStageToolsTypes(Engine::TypeRegistry& registry) {
    using Engine::ValueCodecs;
    // Same guard as for sprites: a prefab codec that is already there is kept.
    if (!ValueCodecs::Find<std::shared_ptr<Engine::Prefab>>()) ValueCodecs::AddResource<Engine::Prefab>();
    EffectManager::RegisterType(registry);
    RegisterGuideAndGaugeTypes(registry);
    RegisterHandAndPropTypes(registry);
}
