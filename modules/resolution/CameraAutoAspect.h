#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace Engine {
class Camera;
class TypeRegistry;
}  // namespace Engine

namespace Tovix::Module::Resolution {

// On the scene's main camera: fits the camera so the whole design area is always in view. Screens
// between 4:3 and 19.5:9 show more than the design area on their long side; beyond that the
// camera's viewport leaves bars.
class CameraAutoAspect : public Engine::Behaviour {
public:
    bool isRefreshPerUpdate = true;

    void Awake() override;
    void Update() override;

    // The design area in pixels, here and in the resolution manager.
    void SetSafetyArea(const Engine::Vector2& area);
    void RefreshResolution();
    void SetCameraSize(const Engine::Vector2& area);
    Engine::Vector2 GetRealGameSize() const;
    Engine::Vector2 GetRealGameResolution() const;
    void SetViewportRect(const Engine::Vector2& size);

    Engine::Camera* camera() const { return _camera.Get(); }
    // Half the visible height and half the visible width of the fitted camera, in units.
    float cameraOrthograpicSize() const { return _cameraOrthograpicSize; }
    float cameraOrthograpicSizeWidth() const { return _cameraOrthograpicSizeWidth; }

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    float Aspect() const;

    Engine::Ref<Engine::Camera> _camera;
    Engine::Vector2 _deviceSafetyArea;
    Engine::Vector2 _gameRealSize;
    float _cameraOrthograpicSize = 0;
    float _cameraOrthograpicSizeWidth = 0;
};

}  // namespace Tovix::Module::Resolution
