/*
 * Hangs a cord between two ends by working out a control point each frame and passing it to the
 * helpers shared with CurveLine.
 */
#include "stage/tools/CurveLineLamp.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/render/LineRenderer.h"
#include "stage/tools/CurveLine.h"

void CurveLineLamp::Start() { SetUpCurveLine(this, renderer, values, pathCount); }

void CurveLineLamp::LateUpdate() {
    if (points.size() < 3 || !points[0] || !points[2]) return;
    const Engine::Vector3 start = points[0]->position();
    const Engine::Vector3 end = points[2]->position();
    // Measured from `points[0]`, so swapping the ends moves the sag to the other side.
    center.x = Engine::Mathf::Lerp(start.x, end.x, SAG_AT);
    // Ends at (0, 0) and (10, 2) give a control point of (7, -1.5). The cord is only pulled
    // towards it and hangs less deep.
    center.y = std::min(start.y, end.y) - SAG;
    LayCurve(renderer.Get(), values, start, center, end);
}

void CurveLineLamp::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<CurveLineLamp>("CurveLineLamp")
        .Base<Engine::Behaviour>()
        .Field("points", &CurveLineLamp::points)
        .Field("pathCount", &CurveLineLamp::pathCount)
        .Field("renderer", &CurveLineLamp::renderer)
        .Field("values", &CurveLineLamp::values)
        .Field("center", &CurveLineLamp::center);
}
