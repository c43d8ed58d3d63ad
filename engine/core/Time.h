#pragma once

#include <cstdint>

namespace Engine {

struct LocalDateTime {
    int year, month, day, hour, minute, second;
};

// Game time is the scaled, capped frame clock; real time the unscaled, capped frame clock; the
// wall clock the device's true time (virtual in headless runs).
class Time {
public:
    static constexpr double MAXIMUM_DELTA_TIME = 0.1;

    static float deltaTime() { return static_cast<float>(_delta); }
    static float unscaledDeltaTime() { return static_cast<float>(_unscaledDelta); }
    static double deltaTimeAsDouble() { return _delta; }
    static double unscaledDeltaTimeAsDouble() { return _unscaledDelta; }
    static float time() { return static_cast<float>(_gameTime); }
    static double timeAsDouble() { return _gameTime; }
    static float unscaledTime() { return static_cast<float>(_realTime); }
    static double unscaledTimeAsDouble() { return _realTime; }
    // Seconds since start on the platform's clock, read now (not at the frame's start).
    static double realtimeSinceStartupAsDouble();
    static float realtimeSinceStartup() { return static_cast<float>(realtimeSinceStartupAsDouble()); }
    static int frameCount() { return _frameCount; }

    static float timeScale() { return static_cast<float>(_timeScale); }
    static void SetTimeScale(float scale);

    // Wall clock.
    static int64_t UnixMilliseconds();
    static int64_t UnixSeconds() { return UnixMilliseconds() / 1000; }
    static LocalDateTime ToLocal(int64_t unixMilliseconds);
    // Headless runs: the wall clock reads this instant plus the real time elapsed since the call.
    static void SetVirtualWallClock(int64_t unixMilliseconds);

    // Platform side: the clock that frames are measured on. A virtual clock is read only
    // through AdvanceFrame's argument.
    static void UseVirtualClock(bool isVirtual);
    // Starts a frame whose platform clock reads `platformNow` seconds.
    static void AdvanceFrame(double platformNow);
    static void Reset();

private:
    static inline double _delta = 0, _unscaledDelta = 0, _gameTime = 0, _realTime = 0;
    static inline double _timeScale = 1;
    static inline int _frameCount = 0;
};

// Milliseconds on a monotonic clock (headless: the virtual real clock).
class Stopwatch {
public:
    void Start();
    void Stop();
    void Reset();
    void Restart();
    bool IsRunning() const { return _running; }
    int64_t ElapsedMilliseconds() const;
    double ElapsedSeconds() const;

private:
    bool _running = false;
    double _startedAt = 0;
    double _accumulated = 0;
};

}  // namespace Engine
