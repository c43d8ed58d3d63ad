/*
 * Makes the module's components known to the type registry and adds the value codecs for the enum
 * and reference fields they use. The tests call it before they create components or load a scene.
 */
#include "modules/resolution/ResolutionTypes.h"

#include "engine/assets/ValueCodecs.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/Physics2DModule.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIModule.h"
#include "modules/resolution/BackgroundCameraAutoSize.h"
#include "modules/resolution/CameraAutoAspect.h"
#include "modules/resolution/CanvasScalerMatch.h"
#include "modules/resolution/ResolutionManager.h"
#include "modules/resolution/SpriteAdjustment.h"
#include "modules/resolution/ZoomInOutManager.h"

namespace Tovix::Module::Resolution {

void RegisterResolutionTypes(Engine::TypeRegistry& registry) {
    using Engine::ValueCodecs;
    using EPreset = SpriteAdjustment::EPreset;
    // The UI and physics types come along too, so a caller need not register them separately for
    // this module.
    Engine::RegisterUITypes(registry);
    Engine::RegisterPhysics2DTypes(registry);
    ResolutionManager::RegisterType(registry);
    CameraAutoAspect::RegisterType(registry);
    CanvasScalerMatch::RegisterType(registry);
    BackgroundCameraAutoSize::RegisterType(registry);
    SpriteAdjustment::RegisterType(registry);
    ZoomInOutManager::RegisterType(registry);

    // Maps each preset's name to its value for the _ePreset field. A new preset needs an entry
    // here as well as a case in SpriteAdjustment::Place.
    ValueCodecs::AddEnum<EPreset>("EPreset", {{"TopLeft", EPreset::TopLeft},
                                              {"TopCenter", EPreset::TopCenter},
                                              {"TopRight", EPreset::TopRight},
                                              {"MiddleLeft", EPreset::MiddleLeft},
                                              {"MiddleCenter", EPreset::MiddleCenter},
                                              {"MiddleRight", EPreset::MiddleRight},
                                              {"BottomLeft", EPreset::BottomLeft},
                                              {"BottomCenter", EPreset::BottomCenter},
                                              {"BottomRight", EPreset::BottomRight}});
    // Lets fields hold references to these components, as ZoomInOutManager does with its
    // cameraAutoAspect.
    ValueCodecs::AddRef<CameraAutoAspect>();
    ValueCodecs::AddRef<BackgroundCameraAutoSize>();
    // Engine types our fields point at, unless their own module has added them already.
    ValueCodecs::AddRef<Engine::BoxCollider2D>();
    // Used by the zoom manager's zoomInOutButton, as the box collider above is by
    // SpriteAdjustment's collider.
    ValueCodecs::AddRef<Engine::Button>();
}

}  // namespace Tovix::Module::Resolution
