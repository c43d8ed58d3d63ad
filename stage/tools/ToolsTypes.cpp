#include "stage/tools/ToolsTypes.h"

#include "engine/assets/Prefab.h"
#include "engine/assets/ValueCodecs.h"
#include "engine/path/BezierPath.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "stage/tools/CurveLine.h"
#include "stage/tools/CurveLineLamp.h"
#include "stage/tools/CustomCurve.h"
#include "stage/tools/DrawBezier.h"
#include "stage/tools/EffectManager.h"
#include "stage/tools/Gauge.h"
#include "stage/tools/GaugeTimer.h"
#include "stage/tools/HeatPackGauge.h"
#include "stage/tools/TouchPoint.h"
#include "stage/tools/TouchPointDelay.h"
#include "stage/tools/TutorialFinger.h"

namespace {

void RegisterGuideAndGaugeTypes(Engine::TypeRegistry& registry) {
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

}  // namespace

void RegisterStageToolsTypes(Engine::TypeRegistry& registry) {
    if (!Engine::ValueCodecs::Find<std::shared_ptr<Engine::Prefab>>())
        Engine::ValueCodecs::AddResource<Engine::Prefab>();
    EffectManager::RegisterType(registry);
    RegisterGuideAndGaugeTypes(registry);
}
