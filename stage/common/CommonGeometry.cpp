// Common's geometry, chance, pointer positions and particle settings.
#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "modules/input/InputManager.h"
#include "modules/resolution/ResolutionManager.h"
#include "stage/common/Common.h"

using Engine::Vector2;
using Engine::Vector3;

namespace {
// The depth at which a pointer meets the scene through a scene camera.
constexpr float POINTER_DEPTH = 10.0f;
// The strip a banner would take at the bottom of the screen.
constexpr float AD_PADDING = 0.6f;
constexpr Vector2 DESIGN_SIZE{1280.0f, 720.0f};
}  // namespace

Vector3 Common::GetCurve(const Vector3& startPos, const Vector3& centerPos, const Vector3& endPos, float time) {
    // A quadratic Bezier curve: it starts at startPos, ends at endPos and is pulled toward
    // centerPos without reaching it. For (0, 0), (4, 8), (8, 0) at 0.5, the inner points are (2,
    // 4) and (6, 4), and the result is (4, 4).
    return Vector3::Lerp(Vector3::Lerp(startPos, centerPos, time), Vector3::Lerp(centerPos, endPos, time), time);
}

float Common::GetAngle(const Vector3& from, const Vector3& to) {
    const Vector3 d = to - from;
    // Two points at the same x and y have no direction, so the answer is fixed at 0. z plays no
    // part.
    if (d.x == 0 && d.y == 0) return 0;
    // Swapping the arguments and negating x measures from up, counter-clockwise. For a target to
    // the right, atan2(-1, 0) is -90, which the next step lifts to 270.
    float angle = std::atan2(-d.x, d.y) * Engine::Mathf::Rad2Deg;
    if (angle < 0) angle += 360;
    return angle;
}

Vector2 Common::GetAnglePos(float pow, float angle, float xx, float yy) {
    const float radians = angle * Engine::Mathf::Deg2Rad;
    // Here angle 0 points right, not up as in GetAngle, so a result of GetAngle needs 90 added to
    // point the same way.
    return Vector2(std::cos(radians) * pow + xx, std::sin(radians) * pow + yy);
}

bool Common::GetProbability(float probability) {
    // The draw runs from 0 to 9999 and the comparison is strict: 25 percent passes for draws 0 to
    // 2499, 0 never passes and 100 always does.
    return probability * 100 > static_cast<float>(Engine::Random::Range(0, 10000));
}

void Common::SuffleIntArr(std::vector<int32_t>& arr) {
    const int length = static_cast<int>(arr.size());
    // Values are only swapped, so none is lost or doubled. An empty vector skips the loop and
    // draws nothing.
    for (int i = 0; i < length; ++i) {
        const int j = Engine::Random::Range(0, length);
        if (j != i) std::swap(arr[i], arr[j]);
    }
}

Vector3 Common::GetMouseWorldPosition(Engine::Camera* cam) {
    // Without a camera the answer is the origin, which a caller cannot tell from a pointer that is
    // really there.
    if (!cam) return Vector3::zero;
    Vector3 screen = Engine::Input::mousePosition();
    screen.z = POINTER_DEPTH;
    return cam->ScreenToWorldPoint(screen);
}

Vector3 Common::GetTouchLocalPosition(Engine::Transform* parent) {
    return GetTouchLocalPosition(parent, Vector3::zero);
}

Vector3 Common::GetTouchLocalPosition(Engine::Transform* parent, const Vector3& addPosition) {
    // The offset is added in world units before the conversion, so under a parent of scale 2 it
    // counts half in local units. Without a parent the world position is returned.
    const Vector3 world = Tovix::Module::Input::InputManager::Instance()->GetInputWorldPosition() + addPosition;
    return parent ? parent->InverseTransformPoint(world) : world;
}

Vector3 Common::GetPaddingPosition(float left, float right, float top, float bottom, const Vector3& tempPos,
                                   bool useAdPadding) {
    // The size is used as half extents: the play area runs from -half to +half on both axes.
    const Vector2 half = Tovix::Module::Resolution::ResolutionManager::Instance()->GameRealSize();
    const float p = useAdPadding ? AD_PADDING : 0.0f;
    // Margins count inward from the edges. With half extents 8.9 x 5, sides 2, top 1 and bottom
    // 2.2, x stays within -6.9 and 6.9, and y within -2.8 and 4, or from -2.2 with the strip. z
    // passes through.
    return Vector3(Engine::Mathf::Clamp(tempPos.x, left - half.x, half.x - right),
                   Engine::Mathf::Clamp(tempPos.y, p - half.y + bottom, half.y - top), tempPos.z);
}

Vector2 Common::GetDesignSize() { return DESIGN_SIZE; }

Engine::ParticleSystem::MainModule* Common::GetMainModule(Engine::Transform* tr) {
    auto* particles = tr ? tr->gameObject()->GetComponent<Engine::ParticleSystem>() : nullptr;
    // The pointer leads into the component itself, so changes act on the live particle system and
    // it must not be kept beyond the component's life.
    return particles ? &particles->main : nullptr;
}

Engine::ParticleSystem::EmissionModule* Common::GetEmissionModule(Engine::Transform* tr) {
    auto* particles = tr ? tr->gameObject()->GetComponent<Engine::ParticleSystem>() : nullptr;
    return particles ? &particles->emission : nullptr;
}

void Common::SetParticleEmission(Engine::ParticleSystem::EmissionModule* module, bool value) {
    // Null is accepted, so the result of GetEmissionModule can be passed on unchecked.
    if (module) module->enabled = value;
}
