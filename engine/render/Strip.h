#pragma once

#include <span>

#include "engine/render/DrawListWriter.h"

namespace Engine {

// A band of quads along a polyline in the x-y plane, shared by lines and trails. Width and colour
// run from the start values at fraction 0 to the end values at fraction 1; a point's fraction is
// its place along the list unless `fractions` gives one per point.
struct StripStyle {
    EDrawItemKind kind = EDrawItemKind::Line;
    const Texture* texture = nullptr;
    const Material* material = nullptr;
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    Color startColor = Color::white;
    Color endColor = Color::white;
    bool loop = false;
};

void EmitStrip(DrawListWriter& out, const StripStyle& style, std::span<const Vector3> points,
               std::span<const float> fractions = {});

}  // namespace Engine
