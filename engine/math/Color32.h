#pragma once

#include <cstdint>

namespace Engine {

struct Color;

// Colour in 8-bit channels, as pictures and HTML colour texts hold it.
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_)
        : r(r_), g(g_), b(b_), a(a_) {}
    // Each channel clamped to [0, 1], times 255, rounded to the nearest byte. Defined in Color.cpp.
    explicit Color32(const Color& color);

    friend constexpr bool operator==(const Color32&, const Color32&) = default;
};

}  // namespace Engine
