#pragma once

#include "engine/core/Event.h"
#include "engine/math/Vector2.h"
#include "modules/core/Singleton.h"

namespace Engine {
class TypeRegistry;
}

namespace Tovix::Module::Resolution {

// Every scene is laid out for 1280 x 720 pixels at 100 pixels per unit. This keeps what part of
// any screen the game may use (half extents in units, and pixels) once the main camera is fitted;
// drags, screen-edge positions and drop areas are clamped to it.
class ResolutionManager : public Core::PersistentSingleton<ResolutionManager> {
public:
    static constexpr int PPU = 100;
    static constexpr float MAX_ASPECT = 2.1666667f;  // 19.5:9
    static constexpr float MIN_ASPECT = 1.3333334f;  // 4:3
    static constexpr float DEFAULT_ASPECT = 1.7777778f;
    static constexpr int DEFAULT_SAFETY_AREA_WIDTH = 1280;
    static constexpr int DEFAULT_SAFETY_AREA_HEIGHT = 720;

    // Raised when the usable area changes, before the new value is stored.
    Engine::Event<> OnChangedResolution;
    // Kept for scene data; the module neither writes nor reads it.
    Engine::Vector2 cameraOrthographicSize;
    // The design area in use, in pixels.
    Engine::Vector2 currentSafetyArea{DEFAULT_SAFETY_AREA_WIDTH, DEFAULT_SAFETY_AREA_HEIGHT};

    void Awake() override;

    // Half width and half height of the usable area, in world units.
    Engine::Vector2 GameRealSize() const { return _gameRealSize; }
    void SetGameRealSize(const Engine::Vector2& value);
    // Width and height of the usable area, in pixels.
    Engine::Vector2 GameRealResolution() const { return _gameRealResolution; }
    void SetGameRealResolution(const Engine::Vector2& value);

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    Engine::Vector2 _gameRealSize;
    Engine::Vector2 _gameRealResolution;
};

}  // namespace Tovix::Module::Resolution
