/*
 * Fits an orthographic camera to the screen and publishes the part of the view the game may use.
 * RefreshResolution drives it: it sizes the camera from the design area, clamps the visible area
 * to the allowed aspects, hands the result to ResolutionManager and cuts the viewport to match.
 * The half extents stored by SetCameraSize feed the later steps, so their order matters.
 */
#include "modules/resolution/CameraAutoAspect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Rect.h"
#include "engine/render/Camera.h"
#include "modules/resolution/ResolutionManager.h"

namespace Tovix::Module::Resolution {

using Engine::Vector2;

void CameraAutoAspect::Awake() {
    _camera = GetComponent<Engine::Camera>();
    // The area has to be set before the first refresh, which sizes the camera from it.
    SetSafetyArea(Vector2(ResolutionManager::DEFAULT_SAFETY_AREA_WIDTH, ResolutionManager::DEFAULT_SAFETY_AREA_HEIGHT));
    RefreshResolution();
}

void CameraAutoAspect::Update() {
    if (isRefreshPerUpdate) RefreshResolution();
}

void CameraAutoAspect::SetSafetyArea(const Vector2& area) {
    _deviceSafetyArea = area;
    ResolutionManager::Instance()->currentSafetyArea = area;
}

float CameraAutoAspect::Aspect() const {
    return static_cast<float>(Engine::Screen::width()) / static_cast<float>(Engine::Screen::height());
}

void CameraAutoAspect::RefreshResolution() {
    // This runs first because GetRealGameSize and SetViewportRect read the half extents it stores.
    // SetViewportRect runs last because it may replace the orthographic size set here.
    SetCameraSize(_deviceSafetyArea);
    _gameRealSize = GetRealGameSize();
    ResolutionManager* manager = ResolutionManager::Instance();
    manager->SetGameRealSize(_gameRealSize);
    manager->SetGameRealResolution(GetRealGameResolution());
    SetViewportRect(_gameRealSize);
}

void CameraAutoAspect::SetCameraSize(const Vector2& area) {
    const float a = Aspect();
    // Up to 16:9 the full design width fits, beyond it the full design height.
    const float size = a <= ResolutionManager::DEFAULT_ASPECT ? area.x / ResolutionManager::PPU * 0.5f / a
                                                              : area.y / ResolutionManager::PPU * 0.5f;
    // At 2400 x 1080 the aspect is 2.222, so the size is 7.2 * 0.5 = 3.6 and the half width 8.0.
    // At 1280 x 1024 it is 1.25, giving 6.4 / 1.25 = 5.12 and 6.4.
    _cameraOrthograpicSize = size;
    _cameraOrthograpicSizeWidth = a * size;
    if (Engine::Camera* c = _camera.Get()) c->orthographicSize = size;
}

Vector2 CameraAutoAspect::GetRealGameSize() const {
    const float a = Aspect();
    Vector2 size(_cameraOrthograpicSizeWidth, _cameraOrthograpicSize);
    if (a > ResolutionManager::MAX_ASPECT) {
        // Too wide a screen loses width only: 3.6 * 2.1667 = 7.8 of the 8.0 visible.
        size.x = size.y * ResolutionManager::MAX_ASPECT;
    } else if (a < ResolutionManager::MIN_ASPECT) {
        size.y = size.x / ResolutionManager::MIN_ASPECT;
    }
    return size;
}

Vector2 CameraAutoAspect::GetRealGameResolution() const {
    const float a = Aspect();
    Vector2 resolution(static_cast<float>(Engine::Screen::width()), static_cast<float>(Engine::Screen::height()));
    if (a > ResolutionManager::MAX_ASPECT) {
        resolution.x = ResolutionManager::MAX_ASPECT * resolution.y;
    } else if (a < ResolutionManager::MIN_ASPECT) {
        resolution.y = resolution.x / ResolutionManager::MIN_ASPECT;
    }
    return resolution;
}

void CameraAutoAspect::SetViewportRect(const Vector2& size) {
    Engine::Camera* c = _camera.Get();
    // Besides a missing camera, this keeps the divisions below from running before a size has been
    // fitted.
    if (!c || _cameraOrthograpicSizeWidth <= 0 || _cameraOrthograpicSize <= 0) return;
    const float width = size.x / _cameraOrthograpicSizeWidth;
    const float height = size.y / _cameraOrthograpicSize;
    // The usable share is centred: 7.8 / 8.0 = 0.975 leaves a bar of 0.0125 on each side.
    c->rect = Engine::Rect((1 - width) * 0.5f, (1 - height) * 0.5f, width, height);
    // Under 4:3 the bars above and below take the extra height back.
    if (Aspect() <= ResolutionManager::MIN_ASPECT)
        c->orthographicSize = _deviceSafetyArea.x / ResolutionManager::PPU * 0.5f / ResolutionManager::MIN_ASPECT;
}

void CameraAutoAspect::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<CameraAutoAspect>("CameraAutoAspect")
        .Base<Engine::Behaviour>()
        .Field("isRefreshPerUpdate", &CameraAutoAspect::isRefreshPerUpdate)
        .Method("RefreshResolution", &CameraAutoAspect::RefreshResolution);
}

}  // namespace Tovix::Module::Resolution
