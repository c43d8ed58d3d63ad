/*
 * Toggles a camera between the orthographic size it had at Awake and half of it, one tween per
 * button press. Awake finds the camera and the label and records the starting size; both
 * directions are computed from that, so repeated presses do not drift. OnZoomInOut starts the
 * tween and locks further presses, and its completion flips the direction, unlocks and rewrites
 * the label.
 */
#include "modules/resolution/ZoomInOutManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "modules/resolution/CameraAutoAspect.h"

namespace Tovix::Module::Resolution {

void ZoomInOutManager::Awake() {
    // The camera beside the fitter, whether or not the fitter has come alive yet.
    if (CameraAutoAspect* fitter = cameraAutoAspect.Get()) _cam = fitter->GetComponent<Engine::Camera>();
    if (Engine::Button* button = zoomInOutButton.Get())
        _zoomInOutText = button->gameObject()->GetComponentInChildren<Engine::Text>(true);
    if (Engine::Camera* cam = _cam.Get()) _startCamSize = cam->orthographicSize;
    WriteLabel();
}

void ZoomInOutManager::OnZoomInOut() {
    Engine::Camera* cam = _cam.Get();
    if (!cam || !_canZoomInOut) return;
    // The flag turns away calls that arrive while the tween runs, including ones that do not come
    // through the button.
    _canZoomInOut = false;
    if (Engine::Button* button = zoomInOutButton.Get()) button->SetInteractable(false);
    // From a starting size of 5 the first press goes to 2.5 and the next returns to 5.
    _endCamSize = _isZoomIn ? _startCamSize * 0.5f : _startCamSize;
    Engine::Tweens::To(
        cam, [cam] { return cam->orthographicSize; }, [cam](float size) { cam->orthographicSize = size; }, _endCamSize,
        ZOOM_DURATION)
        .OnComplete(Engine::Action<>(this, [this] {
            if (Engine::Button* button = zoomInOutButton.Get()) button->SetInteractable(true);
            // _isZoomIn tells what the next press will do, so it flips only once the size has
            // landed.
            _isZoomIn = !_isZoomIn;
            _canZoomInOut = true;
            WriteLabel();
        }));
}

void ZoomInOutManager::WriteLabel() {
    if (Engine::Text* text = _zoomInOutText.Get()) text->text = _isZoomIn ? ZOOM_IN_LABEL : ZOOM_OUT_LABEL;
}

void ZoomInOutManager::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<ZoomInOutManager>("ZoomInOutManager")
        .Base<Engine::Behaviour>()
        .Field("cameraAutoAspect", &ZoomInOutManager::cameraAutoAspect)
        .Field("backgroundCameraAutoSize", &ZoomInOutManager::backgroundCameraAutoSize)
        .Field("zoomInOutButton", &ZoomInOutManager::zoomInOutButton)
        .Method("OnZoomInOut", &ZoomInOutManager::OnZoomInOut);
}

}  // namespace Tovix::Module::Resolution
