#include "engine/math/Random.h"

#include <algorithm>

namespace Engine {
namespace {

constexpr std::uint32_t RotateLeft(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

constexpr std::uint64_t SplitMix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

constexpr Random::State SeededState(std::uint32_t seed) {
    std::uint64_t x = seed;
    const std::uint64_t a = SplitMix64(x);
    const std::uint64_t b = SplitMix64(x);
    return {static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(a >> 32), static_cast<std::uint32_t>(b),
            static_cast<std::uint32_t>(b >> 32)};
}

// Constant-initialised: draws made before any InitState (even from other static
// initialisers) repeat from run to run.
constinit Random::State gState = SeededState(Random::DEFAULT_SEED);

}  // namespace

void Random::InitState(std::uint32_t seed) { SetState(SeededState(seed)); }

Random::State Random::GetState() { return gState; }

void Random::SetState(const State& state) {
    const bool allZero = std::all_of(state.begin(), state.end(), [](std::uint32_t w) { return w == 0; });
    gState = allZero ? SeededState(DEFAULT_SEED) : state;
}

std::uint32_t Random::NextUInt() {
    State& s = gState;
    const std::uint32_t result = RotateLeft(s[1] * 5u, 7) * 9u;
    const std::uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = RotateLeft(s[3], 11);
    return result;
}

int Random::Range(int a, int b) {
    if (b <= a) return a;
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(b) - a);  // 1 .. 2^32 - 1
    // Multiply-and-shift (Lemire): the high half of draw * span is the result, so higher draws
    // give higher values. Draws whose low half falls in the short first block are redrawn,
    // which leaves every value equally likely.
    std::uint64_t product = std::uint64_t{NextUInt()} * span;
    if (static_cast<std::uint32_t>(product) < span) {
        const std::uint32_t threshold = (0u - span) % span;  // 2^32 mod span
        while (static_cast<std::uint32_t>(product) < threshold) product = std::uint64_t{NextUInt()} * span;
    }
    return static_cast<int>(static_cast<std::int64_t>(a) + static_cast<std::int64_t>(product >> 32));
}

float Random::value() {
    // 24 bits, the float mantissa, over 2^24 - 1 steps: both 0 and 1 are reachable.
    return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

float Random::Range(float a, float b) {
    const float t = value();
    const float r = a + (b - a) * t;
    // Rounding must not step outside the promised closed range.
    return std::clamp(r, std::min(a, b), std::max(a, b));
}

Vector2 Random::insideUnitCircle() {
    while (true) {
        const Vector2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

}  // namespace Engine
