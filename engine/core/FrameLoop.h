#pragma once

#include <functional>
#include <string>

namespace Engine {

// The slots of one frame that the engine's modules fill, in frame order. Between them the core
// runs the start phase (after Input), the update phase (before Tween), the routines (after
// RoutinePoll), the late steps (before Late), the end-of-frame routines (after Render) and,
// after Commit, frees destroyed objects and switches scenes.
enum class EFramePhase {
    Platform,     // app pause and resume, queued plug-in messages
    Input,        // sample keys, mouse and touches; UI pointer events
    Tween,        // tweens, sequences and delayed calls
    RoutinePoll,  // web requests, asset delivery (background scene loads are polled after it)
    Skeleton,     // animation states advance and pose
    Late,         // bone followers, particles, trails (after the late steps)
    Render,       // layout, then drawing
    Commit,       // stored settings of the frame
    Count
};

class FrameLoop {
public:
    // Installs a hook; a second hook with the same key replaces the first.
    static void AddHook(EFramePhase phase, const std::string& key, std::function<void()> hook);
    static void RemoveHook(const std::string& key);

    // Runs one frame whose platform clock reads `platformNow` seconds.
    static void RunFrame(double platformNow);
};

// Puts the engine back to a fresh state: every object freed (without handlers), scenes, time,
// routines, the quit flag, the random source, then every registered reset in order.
void ResetEngine();
// Process-wide state outside the engine (singleton slots, static flags) registers here.
void RegisterReset(const std::string& key, std::function<void()> reset);

}  // namespace Engine
