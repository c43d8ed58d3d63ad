#pragma once

#include <cstdint>

namespace Engine::Headless {

// No window and no device: a virtual clock that counts whole steps. Times are computed from the
// count (steps / 60), so 60 steps are exactly one second.
class HeadlessPlatform {
public:
    static constexpr int DEFAULT_STEPS_PER_SECOND = 60;

    // Takes over the engine's clock and screen size.
    static void Install(int width = 1280, int height = 720, int stepsPerSecond = DEFAULT_STEPS_PER_SECOND);
    // Runs frames; stops early when the app asked to quit.
    static void Step(int frames = 1);
    // Runs as many frames as cover `seconds` of virtual time.
    static void StepSeconds(double seconds);
    static int64_t steps() { return _steps; }
    static double stepSeconds() { return 1.0 / _stepsPerSecond; }

private:
    static inline int64_t _steps = 0;
    static inline int _stepsPerSecond = DEFAULT_STEPS_PER_SECOND;
};

}  // namespace Engine::Headless
