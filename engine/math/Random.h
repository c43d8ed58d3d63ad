#pragma once

#include <array>
#include <cstdint>

#include "engine/math/Vector2.h"

namespace Engine {

// The one random source of the engine and the game. xoshiro128** (Blackman and Vigna),
// seeded through splitmix64, so a seed gives the same draws on every machine and run.
// A process starts from DEFAULT_SEED; tests and replays repeat unless the app reseeds.
class Random {
public:
    Random() = delete;

    static constexpr std::uint32_t DEFAULT_SEED = 0x5EED;

    using State = std::array<std::uint32_t, 4>;

    static void InitState(std::uint32_t seed);
    // Back to the start-up state (for the engine's per-test reset).
    static void Reset() { InitState(DEFAULT_SEED); }
    // Save and restore the exact position in the sequence. An all-zero state is replaced
    // by the default one (the generator would only ever give zeros).
    static State GetState();
    static void SetState(const State& state);

    // Next raw 32-bit draw.
    static std::uint32_t NextUInt();
    // Uniform in [a, b): the upper bound is never drawn. Returns a when b <= a.
    static int Range(int a, int b);
    // Uniform in [a, b], both ends included (also when b < a).
    static float Range(float a, float b);
    // Uniform in [0, 1], both ends included.
    static float value();
    // Uniform over the disc of radius 1.
    static Vector2 insideUnitCircle();
};

}  // namespace Engine
