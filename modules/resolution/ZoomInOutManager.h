#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class Button;
class Camera;
class Text;
class TypeRegistry;
}  // namespace Engine

namespace Tovix::Module::Resolution {

class BackgroundCameraAutoSize;
class CameraAutoAspect;

// A developer's zoom button: halves the fitted camera's size and back, over a second. Only
// visible where the scene stops the camera from being re-fitted every frame.
class ZoomInOutManager : public Engine::Behaviour {
public:
    static constexpr const char* ZOOM_IN_LABEL = "Zoom In";
    static constexpr const char* ZOOM_OUT_LABEL = "Zoom Out";
    static constexpr double ZOOM_DURATION = 1.0;

    Engine::Ref<CameraAutoAspect> cameraAutoAspect;
    Engine::Ref<BackgroundCameraAutoSize> backgroundCameraAutoSize;
    Engine::Ref<Engine::Button> zoomInOutButton;

    void Awake() override;

    // Bound to the button.
    void OnZoomInOut();

    bool isZoomIn() const { return _isZoomIn; }

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    void WriteLabel();

    Engine::Ref<Engine::Camera> _cam;
    bool _isZoomIn = true;
    bool _canZoomInOut = true;
    float _startCamSize = 0;
    float _endCamSize = 0;
    Engine::Ref<Engine::Text> _zoomInOutText;
};

}  // namespace Tovix::Module::Resolution
