#pragma once

#include <functional>
#include <string>
#include <vector>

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

// Where each hook runs inside its phase, lowest first. The order of a frame is decided here,
// never by the order in which modules happen to be installed; a hook of the game takes a place
// of its own, named beside it, between or after these.
namespace HookPlace {
// Platform: the mixer renders the time just passed before any handler can start or stop a
// source; then the app's pause or resume; then the queued plug-in messages; last the plug-in
// stand-in's answers that fell due, which those messages deliver in the next frame.
inline constexpr int AUDIO = 100;
inline constexpr int HEADLESS_INPUT = 200;
inline constexpr int PLUGIN_MESSAGES = 300;
inline constexpr int PLUGIN_ANSWERS = 400;
// Input: this frame's keys, mouse and touches, then the UI's pointer events that read them.
inline constexpr int INPUT = 100;
inline constexpr int UI_EVENTS = 200;
inline constexpr int TWEEN = 100;
// Routine poll: web replies, then asset-delivery operations.
inline constexpr int NET = 100;
inline constexpr int ASSET_DELIVERY = 200;
inline constexpr int SKELETON = 100;
// Late: bones place their followers, bodies move, then particles and trails see where all went.
inline constexpr int SKELETON_FOLLOWERS = 100;
inline constexpr int PHYSICS2D = 200;
inline constexpr int PARTICLES = 300;
// Render, the draw order: the UI lays out, the render list is built from that layout, the
// window draws the list, and a screenshot reads what was drawn.
inline constexpr int UI_LAYOUT = 100;
inline constexpr int RENDER_LIST = 200;
inline constexpr int WINDOW = 300;
inline constexpr int SCREENSHOT = 400;
// Commit: the frame's stored settings.
inline constexpr int STORAGE = 100;
}  // namespace HookPlace

class FrameLoop {
public:
    // Installs a hook at `place` inside `phase`. A key already installed, or a place already
    // taken in that phase, is logged as an error and the new hook is refused (false).
    static bool AddHook(EFramePhase phase, int place, const std::string& key, std::function<void()> hook);
    static void RemoveHook(const std::string& key);
    static bool HasHook(const std::string& key);
    // The keys of a phase's hooks in the order they run.
    static std::vector<std::string> HookKeys(EFramePhase phase);

    // Runs one frame whose platform clock reads `platformNow` seconds.
    static void RunFrame(double platformNow);
    // True from the start of a frame to its end (scene switch included).
    static bool isRunningFrame();
};

// Puts the engine back to a fresh state: every object freed (without handlers), scenes, time,
// routines, the quit flag, the random source, then every registered reset in order.
void ResetEngine();
// Process-wide state outside the engine (singleton slots, static flags) registers here.
void RegisterReset(const std::string& key, std::function<void()> reset);

}  // namespace Engine
