/*
 * Holds the usable area that the fitter publishes and raises OnChangedResolution when either of
 * its two values changes. The size and the resolution are set separately, so one new screen can
 * raise the event twice.
 */
#include "modules/resolution/ResolutionManager.h"

#include "engine/core/TypeRegistry.h"

namespace Tovix::Module::Resolution {

void ResolutionManager::Awake() {
    PersistentSingleton::Awake();
    // The base Awake can leave this instance destroyed, in which case its fields are left alone.
    if (IsDestroyed()) return;
    currentSafetyArea = Engine::Vector2(DEFAULT_SAFETY_AREA_WIDTH, DEFAULT_SAFETY_AREA_HEIGHT);
}

// Listeners still read the old value; what they start (anchor routines) reads the new one later.
void ResolutionManager::SetGameRealSize(const Engine::Vector2& value) {
    // Stops a fitter that refreshes every frame from raising the event on an unchanged screen.
    if (value == _gameRealSize) return;
    OnChangedResolution.Invoke();
    _gameRealSize = value;
}

void ResolutionManager::SetGameRealResolution(const Engine::Vector2& value) {
    if (value == _gameRealResolution) return;
    OnChangedResolution.Invoke();
    _gameRealResolution = value;
}

void ResolutionManager::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<ResolutionManager>("ResolutionManager")
        .Base<Engine::Behaviour>()
        .Field("OnChangedResolution", &ResolutionManager::OnChangedResolution)
        .Field("cameraOrthographicSize", &ResolutionManager::cameraOrthographicSize)
        .Field("currentSafetyArea", &ResolutionManager::currentSafetyArea);
}

}  // namespace Tovix::Module::Resolution
