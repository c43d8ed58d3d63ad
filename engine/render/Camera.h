#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"
#include "engine/render/RenderTexture.h"

namespace Engine {

enum class ECameraClearFlags { SolidColor, Depth, Nothing };

// An orthographic camera looking along +z from its position. `orthographicSize` is half the
// visible height in world units; the visible width follows from the aspect of the camera's
// pixel rectangle. Screen points are pixels from the bottom left of the screen (or of the target
// texture); viewport points are 0..1 across the camera's own rectangle.
class Camera final : public Behaviour {
public:
    // The object tag that marks the main camera.
    static constexpr const char* MAIN_CAMERA_TAG = "MainCamera";

    Camera();
    ~Camera() override;

    float orthographicSize = 5.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    // Normalised viewport rectangle on the screen; the window outside it is cleared by the backend.
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f};
    Color backgroundColor = Color::black;
    ECameraClearFlags clearFlags = ECameraClearFlags::SolidColor;
    // Cameras draw in ascending depth; a later one draws over an earlier one.
    float depth = 0.0f;
    // One bit per object layer; renderers on other layers are left out.
    int cullingMask = -1;
    // When set, the camera draws into this texture instead of the screen.
    std::shared_ptr<RenderTexture> targetTexture;

    // Width over height of the pixel rectangle, unless fixed by SetAspect.
    float aspect() const;
    void SetAspect(float value) { _aspectOverride = value; }
    void ResetAspect() { _aspectOverride = 0.0f; }

    // The viewport rectangle in pixels of the screen or the target texture.
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    // z of the result: distance in front of the camera.
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    // `screen.z`: the distance in front of the camera at which the world point lies.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    // World to pixels as one affine matrix (for the backends).
    Matrix4x4 worldToScreenMatrix() const;

    // The first enabled camera, on an active object, whose object carries MAIN_CAMERA_TAG; looked
    // up again whenever the one found before is gone, switched off or no longer tagged.
    static Camera* main();
    // Enabled cameras on active objects, in creation order.
    static const std::vector<Camera*>& allCameras();
    static int allCamerasCount() { return static_cast<int>(allCameras().size()); }

    // Engine side: every camera that exists, in creation order.
    static const std::vector<Camera*>& Registered();
    static void ResetMainCache();

private:
    // Size of what the camera draws on (the screen or its target).
    Vector2 TargetSize() const;

    float _aspectOverride = 0.0f;
};

}  // namespace Engine
