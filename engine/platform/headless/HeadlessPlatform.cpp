/*
 * Drives the frame loop from a count of steps instead of real time, computing each frame's time
 * afresh from the count so that rounding errors don't build up.
 */
#include "engine/platform/headless/HeadlessPlatform.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"

namespace Engine::Headless {

void HeadlessPlatform::Install(int width, int height, int stepsPerSecond) {
    _steps = 0;
    // The rate is a divisor for the clock, so zero or less falls back to the default.
    _stepsPerSecond = stepsPerSecond > 0 ? stepsPerSecond : DEFAULT_STEPS_PER_SECOND;
    Time::UseVirtualClock(true);
    Screen::SetSize(width, height);
    RegisterReset("headless.clock", [] { _steps = 0; });
}

void HeadlessPlatform::Step(int frames) {
    for (int i = 0; i < frames && !Application::isQuitRequested(); ++i) {
        // Counted before the frame runs, so at the default rate the first frame is at 1/60 s, not
        // 0.
        ++_steps;
        FrameLoop::RunFrame(static_cast<double>(_steps) / _stepsPerSecond);
    }
}

void HeadlessPlatform::StepSeconds(double seconds) {
    // Rounds up to cover a part of a frame: 0.001 s at 60 steps is 0.06 and runs 1. Taking off
    // 1e-9 keeps a product a hair above 30 from becoming 31.
    const double frames = std::ceil(seconds * _stepsPerSecond - 1e-9);
    // NaN fails this too: only a count of frames an int holds is ever converted.
    if (!(frames <= std::numeric_limits<int>::max())) {
        Debug::LogError("HeadlessPlatform: can't step " + std::to_string(seconds) + " seconds");
        return;
    }
    Step(static_cast<int>(frames));
}

}  // namespace Engine::Headless
