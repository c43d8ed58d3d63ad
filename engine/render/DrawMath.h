#pragma once

#include <cstdint>

#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

namespace Engine {

// The hot path of the draw list, inline: a point of an object's local plane (z = 0) through its
// local-to-world matrix, inline.
inline Vector3 PlanePoint(const Matrix4x4& m, float x, float y) {
    return Vector3(m.m[0] * x + m.m[4] * y + m.m[12], m.m[1] * x + m.m[5] * y + m.m[13],
                   m.m[2] * x + m.m[6] * y + m.m[14]);
}

inline Vector3 LocalPoint(const Matrix4x4& m, const Vector3& p) {
    return Vector3(m.m[0] * p.x + m.m[4] * p.y + m.m[8] * p.z + m.m[12],
                   m.m[1] * p.x + m.m[5] * p.y + m.m[9] * p.z + m.m[13],
                   m.m[2] * p.x + m.m[6] * p.y + m.m[10] * p.z + m.m[14]);
}

// Colour to bytes, each channel clamped and rounded to the nearest step (halves up).
inline Color32 ToBytes(const Color& c) {
    auto byte = [](float v) {
        v = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
        return static_cast<std::uint8_t>(v * 255.0f + 0.5f);
    };
    return Color32(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

}  // namespace Engine
