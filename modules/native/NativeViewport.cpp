/*
 * Looks up the main camera at each call, so a switched camera or changed size counts at once.
 */
#include "modules/native/NativeViewport.h"

#include "engine/render/Camera.h"

namespace Tovix::Module::Native {

float MainCameraOrthographicSize() {
    const Engine::Camera* camera = Engine::Camera::main();
    return camera ? camera->orthographicSize : 0.0f;
}

}  // namespace Tovix::Module::Native
