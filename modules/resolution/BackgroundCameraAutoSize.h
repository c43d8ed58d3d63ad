#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class Camera;
class TypeRegistry;
}  // namespace Engine

namespace Tovix::Module::Resolution {

// On a second, background camera: shows as much as the fitted main camera does.
class BackgroundCameraAutoSize : public Engine::Behaviour {
public:
    bool isRefreshUpdate = true;

    void Awake() override;
    void Start() override;
    void Update() override;

    void FollowCameraSize(float size);
    void SetRefreshUpdate(bool enable) { isRefreshUpdate = enable; }

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    void CopyMainCamera();

    Engine::Ref<Engine::Camera> _camera;
};

}  // namespace Tovix::Module::Resolution
