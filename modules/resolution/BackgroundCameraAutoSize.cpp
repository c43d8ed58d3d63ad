/*
 * Copies the main camera's orthographic size onto the camera of its own object, once in Start and
 * then on each Update while isRefreshUpdate is set. The viewport rectangle is not copied, so bars
 * on the main camera do not carry over.
 */
#include "modules/resolution/BackgroundCameraAutoSize.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"

namespace Tovix::Module::Resolution {

void BackgroundCameraAutoSize::Awake() { _camera = GetComponent<Engine::Camera>(); }

void BackgroundCameraAutoSize::Start() { CopyMainCamera(); }

void BackgroundCameraAutoSize::Update() {
    if (isRefreshUpdate) CopyMainCamera();
}

void BackgroundCameraAutoSize::FollowCameraSize(float size) {
    if (Engine::Camera* c = _camera.Get()) c->orthographicSize = size;
}

void BackgroundCameraAutoSize::CopyMainCamera() {
    // Without a main camera this does nothing, and the background camera keeps the size it last
    // had.
    if (Engine::Camera* main = Engine::Camera::main()) FollowCameraSize(main->orthographicSize);
}

void BackgroundCameraAutoSize::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<BackgroundCameraAutoSize>("BackgroundCameraAutoSize")
        .Base<Engine::Behaviour>()
        .Field("isRefreshUpdate", &BackgroundCameraAutoSize::isRefreshUpdate)
        .Method("SetRefreshUpdate", &BackgroundCameraAutoSize::SetRefreshUpdate)
        .Method("FollowCameraSize", &BackgroundCameraAutoSize::FollowCameraSize);
}

}  // namespace Tovix::Module::Resolution
