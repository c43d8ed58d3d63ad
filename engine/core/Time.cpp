#include "engine/core/Time.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace Engine {

namespace {
struct ClockState {
    bool isVirtual = true;
    double lastPlatform = 0;     // platform clock at the last frame
    double platformNow = 0;      // virtual: the last value handed in
    double capLoss = 0;          // time dropped by the delta cap, so real time stays platform - loss
    double segmentReal = 0;      // real time when the time scale last changed
    double segmentGame = 0;      // game time at that moment
    bool virtualWall = false;
    int64_t wallBaseMs = 0;
    double wallBaseReal = 0;
    std::chrono::steady_clock::time_point steadyStart = std::chrono::steady_clock::now();
};
ClockState g;
}  // namespace

double Time::realtimeSinceStartupAsDouble() {
    if (g.isVirtual) return g.platformNow - g.capLoss;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - g.steadyStart).count();
}

void Time::SetTimeScale(float scale) {
    g.segmentGame = _gameTime;
    g.segmentReal = _realTime;
    _timeScale = scale < 0 ? 0 : scale;
}

int64_t Time::UnixMilliseconds() {
    if (g.virtualWall) {
        return g.wallBaseMs + static_cast<int64_t>(std::llround((_realTime - g.wallBaseReal) * 1000.0));
    }
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

LocalDateTime Time::ToLocal(int64_t unixMilliseconds) {
    std::time_t t = static_cast<std::time_t>(unixMilliseconds / 1000);
    std::tm tm{};
    localtime_r(&t, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

void Time::SetVirtualWallClock(int64_t unixMilliseconds) {
    g.virtualWall = true;
    g.wallBaseMs = unixMilliseconds;
    g.wallBaseReal = _realTime;
}

void Time::UseVirtualClock(bool isVirtual) { g.isVirtual = isVirtual; }

void Time::AdvanceFrame(double platformNow) {
    g.platformNow = platformNow;
    // The platform clock starts at zero with the engine.
    double step = platformNow - g.lastPlatform;
    if (step < 0) step = 0;
    if (step > MAXIMUM_DELTA_TIME) {
        g.capLoss += step - MAXIMUM_DELTA_TIME;
        step = MAXIMUM_DELTA_TIME;
    }
    g.lastPlatform = platformNow;
    _unscaledDelta = step;
    _delta = step * _timeScale;
    // Computed from the clock rather than summed, so 60 steps of 1/60 s read exactly 1 s.
    _realTime = platformNow - g.capLoss;
    _gameTime = g.segmentGame + (_realTime - g.segmentReal) * _timeScale;
    ++_frameCount;
}

void Time::Reset() {
    const bool isVirtual = g.isVirtual;
    g = ClockState{};
    g.isVirtual = isVirtual;
    _delta = _unscaledDelta = _gameTime = _realTime = 0;
    _timeScale = 1;
    _frameCount = 0;
}

void Stopwatch::Start() {
    if (_running) return;
    _running = true;
    _startedAt = Time::realtimeSinceStartupAsDouble();
}

void Stopwatch::Stop() {
    if (!_running) return;
    _accumulated += Time::realtimeSinceStartupAsDouble() - _startedAt;
    _running = false;
}

void Stopwatch::Reset() {
    _running = false;
    _accumulated = 0;
}

void Stopwatch::Restart() {
    Reset();
    Start();
}

double Stopwatch::ElapsedSeconds() const {
    return _accumulated + (_running ? Time::realtimeSinceStartupAsDouble() - _startedAt : 0);
}

int64_t Stopwatch::ElapsedMilliseconds() const {
    return static_cast<int64_t>(std::floor(ElapsedSeconds() * 1000.0 + 1e-6));
}

}  // namespace Engine
