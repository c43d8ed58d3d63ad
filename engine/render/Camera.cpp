/*
 * Keeps the list of living cameras and converts points between world, viewport and pixels for an
 * orthographic view. Cameras enter and leave the list in their constructor and destructor, and the
 * lookups filter it on each call. World and screen conversions chain through viewport space, with
 * z carried along as distance. The matrix folds the same steps into one, so a change to either
 * path has to be made in both.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

namespace Engine {

namespace {

struct CameraState {
    std::vector<Camera*> cameras;
    std::vector<Camera*> enabledScratch;
    Ref<Camera> main;
};

CameraState& C() {
    // Never destroyed: cameras freed at exit still take themselves off the list.
    static CameraState* state = new CameraState();
    return *state;
}

// Reads the game object without testing it, so the search in main() checks for one first.
bool IsMainCandidate(const Camera* c) {
    return c->isActiveAndEnabled() && c->gameObject()->tag == Camera::MAIN_CAMERA_TAG;
}

}  // namespace

Camera::Camera() { C().cameras.push_back(this); }

// std::erase keeps the remaining cameras in order, which the creation-order lookups depend on.
Camera::~Camera() { std::erase(C().cameras, this); }

const std::vector<Camera*>& Camera::Registered() { return C().cameras; }

void Camera::ResetMainCache() { C().main = nullptr; }

Camera* Camera::main() {
    auto& s = C();
    Camera* cached = s.main.Get();
    // The cached camera wins as long as it qualifies, even when one created earlier has become
    // eligible since.
    if (cached && IsMainCandidate(cached)) return cached;
    for (Camera* c : s.cameras) {
        if (!c->IsDestroyed() && c->gameObject() && IsMainCandidate(c)) {
            s.main = c;
            return c;
        }
    }
    // With nothing cached, the next call searches again, so a camera enabled later is found.
    s.main = nullptr;
    return nullptr;
}

// Returns one shared buffer that the next call refills, including the call inside allCamerasCount.
// Copy it to keep it.
const std::vector<Camera*>& Camera::allCameras() {
    auto& s = C();
    s.enabledScratch.clear();
    for (Camera* c : s.cameras)
        if (!c->IsDestroyed() && c->gameObject() && c->isActiveAndEnabled()) s.enabledScratch.push_back(c);
    return s.enabledScratch;
}

Vector2 Camera::TargetSize() const {
    if (targetTexture)
        return Vector2(static_cast<float>(targetTexture->width()), static_cast<float>(targetTexture->height()));
    return Vector2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
}

// Clamps the edges rather than the size, so a rectangle partly off the target is cut, not shifted.
// x = -0.5 with width 1 on 1920 pixels gives 0 to 960.
Rect Camera::pixelRect() const {
    const Vector2 size = TargetSize();
    const float x0 = Mathf::Clamp01(rect.x), y0 = Mathf::Clamp01(rect.y);
    const float x1 = Mathf::Clamp01(rect.xMax()), y1 = Mathf::Clamp01(rect.yMax());
    return Rect(x0 * size.x, y0 * size.y, (x1 - x0) * size.x, (y1 - y0) * size.y);
}

int Camera::pixelWidth() const { return static_cast<int>(pixelRect().width); }
int Camera::pixelHeight() const { return static_cast<int>(pixelRect().height); }

float Camera::aspect() const {
    // Zero, the value ResetAspect stores, means no override.
    if (_aspectOverride > 0.0f) return _aspectOverride;
    const Rect r = pixelRect();
    return r.height > 0.0f ? r.width / r.height : 1.0f;
}

// Moves into the camera's frame, then scales by the half extents; the transform's scale plays no
// part. With size 3.6 on 1920 x 1080 the half width is 6.4, so a local x of 3.2 gives 0.75. A zero
// extent gives the centre instead of dividing by zero.
Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Transform* t = transform();
    const Vector3 local = Quaternion::Inverse(t->rotation()) * (world - t->position());
    const float halfH = orthographicSize;
    const float halfW = orthographicSize * aspect();
    const float vx = halfW != 0.0f ? (local.x / halfW + 1.0f) * 0.5f : 0.5f;
    const float vy = halfH != 0.0f ? (local.y / halfH + 1.0f) * 0.5f : 0.5f;
    return Vector3(vx, vy, local.z);
}

// The inverse of WorldToViewportPoint. It only multiplies, so a zero size needs no guard: x and y
// then collapse onto the camera's axis.
Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    const Transform* t = transform();
    const float halfH = orthographicSize;
    const float halfW = orthographicSize * aspect();
    const Vector3 local((viewport.x * 2.0f - 1.0f) * halfW, (viewport.y * 2.0f - 1.0f) * halfH, viewport.z);
    return t->position() + t->rotation() * local;
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
    const Rect r = pixelRect();
    const float vx = r.width != 0.0f ? (screen.x - r.x) / r.width : 0.0f;
    const float vy = r.height != 0.0f ? (screen.y - r.y) / r.height : 0.0f;
    return Vector3(vx, vy, screen.z);
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
    const Rect r = pixelRect();
    return Vector3(r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Matrix4x4 Camera::worldToScreenMatrix() const {
    const Transform* t = transform();
    const Rect r = pixelRect();
    const float halfH = orthographicSize;
    const float halfW = orthographicSize * aspect();
    // local = R⁻¹ (p − c); screen = rect.min + (local / half + 1) / 2 × rect.size
    const Matrix4x4 view = Matrix4x4::Rotate(Quaternion::Inverse(t->rotation())) * Matrix4x4::Translate(-t->position());
    // The third row stays identity, so z passes through as distance from the camera.
    Matrix4x4 toPixels = Matrix4x4::identity();
    // Pixels per world unit: 960 / 6.4 = 150 for a half width of 6.4 on 1920 pixels. With the
    // offset of 960 below, a local x of 3.2 lands on 1440. A zero extent maps everything to the
    // centre, as in WorldToViewportPoint.
    toPixels(0, 0) = halfW != 0.0f ? r.width * 0.5f / halfW : 0.0f;
    toPixels(1, 1) = halfH != 0.0f ? r.height * 0.5f / halfH : 0.0f;
    toPixels(0, 3) = r.x + r.width * 0.5f;
    toPixels(1, 3) = r.y + r.height * 0.5f;
    return toPixels * view;
}

}  // namespace Engine
