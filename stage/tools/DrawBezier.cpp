/*
 * Shows a bezier path as a line, either whole through SetLine or growing from its start through
 * DrawLine. Both sample the path into `values` and pass them on with Show. Init has to come first,
 * because it finds the renderer and fixes the number of points; while `values` is empty there is
 * nothing to sample.
 */
#include "stage/tools/DrawBezier.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/path/BezierPath.h"
#include "engine/render/LineRenderer.h"
#include "engine/tween/Tweens.h"

void DrawBezier::Init() {
    renderer = gameObject()->GetComponent<Engine::LineRenderer>();
    // A negative count is treated as an empty line.
    const int n = std::max(pathCount, 0);
    values.assign(static_cast<size_t>(n), Engine::Vector3::zero);
    if (renderer) renderer->SetPositionCount(n);
}

void DrawBezier::Show() {
    if (renderer) renderer->SetPositions(values);
}

void DrawBezier::SetLine(int resolution) {
    if (!bezier) return;
    const int n = static_cast<int>(values.size());
    for (int i = 0; i < n; ++i) {
        // A one-point line sits at the start.
        const float t = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
        values[i] = bezier->GetPointAtFraction(t, resolution);
    }
    Show();
}

void DrawBezier::DrawLine() {
    Engine::Tweens::To(
        this, [] { return 0.0f; },
        [this](float a) {
            // Checked on every tick, as the path may be unset while the tween runs.
            if (!bezier) return;
            const int n = static_cast<int>(values.size());
            // All points are laid again on each tick over the part of the path reached so far. At
            // `a` = 0 they sit together at the start, and they spread out as it grows, so the
            // point count never changes.
            for (int i = 0; i < n; ++i)
                values[i] =
                    bezier->GetPointAtFraction(static_cast<float>(i) / static_cast<float>(n) * a, GROW_RESOLUTION);
            Show();
        },
        1.0f, GROW_TIME);
}

void DrawBezier::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<DrawBezier>("DrawBezier")
        .Base<Engine::Behaviour>()
        .Field("bezier", &DrawBezier::bezier)
        .Field("pathCount", &DrawBezier::pathCount)
        .Field("renderer", &DrawBezier::renderer)
        .Field("values", &DrawBezier::values);
}
