/*
 * Converts float colours to bytes and prints them with three decimals.
 */
#include "engine/math/Color.h"

#include "engine/math/Mathf.h"
#include "engine/math/NumberText.h"

namespace Engine {
namespace {

// Clamping first keeps the rounded value within a byte: 1.5 becomes 255 instead of wrapping, and
// 0.5 gives 127.5, which rounds to 128.
std::uint8_t ToByte(float channel) {
    return static_cast<std::uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(channel) * 255.0f));
}

}  // namespace

Color32::Color32(const Color& color) : r(ToByte(color.r)), g(ToByte(color.g)), b(ToByte(color.b)), a(ToByte(color.a)) {}

std::string Color::ToString() const {
    return "RGBA(" + NumberText::Fixed(r, 3) + ", " + NumberText::Fixed(g, 3) + ", " + NumberText::Fixed(b, 3) + ", " +
           NumberText::Fixed(a, 3) + ")";
}

}  // namespace Engine
