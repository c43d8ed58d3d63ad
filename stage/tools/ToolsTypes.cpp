#include "stage/tools/ToolsTypes.h"

#include "engine/assets/Prefab.h"
#include "engine/assets/ValueCodecs.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "stage/framework/StageManagerTypes.h"
#include "stage/tools/Background.h"
#include "stage/tools/BaseStage.h"
#include "stage/tools/Basket.h"
#include "stage/tools/EffectManager.h"
#include "stage/tools/MonitorEvent.h"
#include "stage/tools/MoveEyeBone.h"
#include "stage/tools/ObjectHand.h"
#include "stage/tools/ObjectStethoscope.h"
#include "stage/tools/PatientSpeech.h"
#include "stage/tools/Popup.h"
#include "stage/tools/RandArr.h"
#include "stage/tools/SpriteAni.h"
#include "stage/tools/ToolStep.h"
#include "stage/tools/Tray.h"
#include "treatments/cold/ColdGaugesTypes.h"

void RegisterStageToolsTypes(Engine::TypeRegistry& registry) {
    using Engine::ValueCodecs;
    if (!ValueCodecs::Find<std::shared_ptr<Engine::Prefab>>()) ValueCodecs::AddResource<Engine::Prefab>();
    EffectManager::RegisterType(registry);

    // The hand, the props, the small widgets, the generic holder and tool, and the cold cure's
    // gauges the stethoscope step uses.
    RegisterStageManagerTypes(registry);
    RegisterColdGaugesTypes(registry);
    if (!ValueCodecs::Find<std::shared_ptr<Engine::Sprite>>()) ValueCodecs::AddResource<Engine::Sprite>();
    ValueCodecs::AddRef<Engine::SpriteRenderer>();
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
    ValueCodecs::AddRef<ObjectHand>();
}
