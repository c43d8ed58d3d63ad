/*
 * Draws a quadratic curve between three moving points into a line renderer. SetUpCurveLine runs
 * once and sizes the buffer and the renderer alike; LayCurve then refills that buffer every frame
 * and hands it over. The buffer's size is the point count from then on, so a later change of
 * `pathCount` has no effect until the set-up runs again.
 */
#include "stage/tools/CurveLine.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/LineRenderer.h"
#include "stage/common/Common.h"

void SetUpCurveLine(Engine::Behaviour* self, Engine::Ref<Engine::LineRenderer>& renderer,
                    std::vector<Engine::Vector3>& values, int pathCount) {
    renderer = self->gameObject()->GetComponent<Engine::LineRenderer>();
    // A negative count becomes 0, as the cast to an unsigned size below would turn it into a huge
    // one.
    const int n = std::max(pathCount, 0);
    values.assign(static_cast<size_t>(n), Engine::Vector3::zero);
    if (renderer) renderer->SetPositionCount(n);
}

void LayCurve(Engine::LineRenderer* renderer, std::vector<Engine::Vector3>& values, const Engine::Vector3& start,
              const Engine::Vector3& control, const Engine::Vector3& end) {
    const int n = static_cast<int>(values.size());
    for (int i = 0; i < n; ++i) {
        // Five points give 0, 0.25, 0.5, 0.75 and 1, so both ends are met exactly. A single point
        // would divide by zero and is put at the start.
        const float t = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
        values[i] = Common::GetCurve(start, control, end, t);
    }
    if (renderer) renderer->SetPositions(values);
}

void CurveLine::Start() { SetUpCurveLine(this, renderer, values, pathCount); }

void CurveLine::LateUpdate() {
    // With a point missing, the line keeps the last curve it was given.
    if (points.size() < 3 || !points[0] || !points[1] || !points[2]) return;
    LayCurve(renderer.Get(), values, points[0]->position(), points[1]->position(), points[2]->position());
}

void CurveLine::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<CurveLine>("CurveLine")
        .Base<Engine::Behaviour>()
        .Field("points", &CurveLine::points)
        .Field("pathCount", &CurveLine::pathCount)
        .Field("renderer", &CurveLine::renderer)
        .Field("values", &CurveLine::values);
}
