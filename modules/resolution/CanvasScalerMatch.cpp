#include "modules/resolution/CanvasScalerMatch.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/CanvasScaler.h"
#include "modules/resolution/ResolutionManager.h"

namespace Tovix::Module::Resolution {

void CanvasScalerMatch::Awake() { _canvasScaler = GetComponent<Engine::CanvasScaler>(); }

void CanvasScalerMatch::Update() {
    Engine::CanvasScaler* scaler = _canvasScaler.Get();
    if (!scaler) return;
    const Engine::Vector2 r = ResolutionManager::Instance()->GameRealResolution();
    // Before the first fit there is no area yet: match the height, as a wide screen would.
    const bool narrow = r.y > 0 && r.x / r.y < ResolutionManager::DEFAULT_ASPECT;
    scaler->matchWidthOrHeight = narrow ? 0.0f : 1.0f;
}

void CanvasScalerMatch::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<CanvasScalerMatch>("CanvasScalerMatch").Base<Engine::Behaviour>();
}

}  // namespace Tovix::Module::Resolution
