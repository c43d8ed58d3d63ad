/*
 * Runs a frame as a fixed sequence of core steps with hook phases between them. Hooks live in one
 * list per phase, kept sorted by place as they are added, so running a phase is a plain walk from
 * front to back. A separate list holds reset callbacks, which run after the engine's own state has
 * been reset.
 */
#include "engine/core/FrameLoop.h"

#include <algorithm>
#include <array>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"

namespace Engine {

namespace {
struct Hook {
    std::string key;
    std::function<void()> fn;
    int place = 0;
};
// A function-local static is built on first use, so a hook can be added even during another source
// file's static initialisation.
std::array<std::vector<Hook>, static_cast<size_t>(EFramePhase::Count)>& Hooks() {
    static std::array<std::vector<Hook>, static_cast<size_t>(EFramePhase::Count)> hooks;
    return hooks;
}
std::vector<Hook>& Resets() {
    static std::vector<Hook> resets;
    return resets;
}
bool g_inFrame = false;

void Run(EFramePhase phase) {
    auto& list = Hooks()[static_cast<size_t>(phase)];
    for (size_t i = 0; i < list.size(); ++i) list[i].fn();
}
}  // namespace

// The key must be unique across all phases, because RemoveHook is given only a key; the place must
// be unique only within its own phase.
bool FrameLoop::AddHook(EFramePhase phase, int place, const std::string& key, std::function<void()> hook) {
    if (HasHook(key)) {
        Debug::LogError("Frame hook '" + key + "' is already installed; the second one is refused.");
        return false;
    }
    auto& list = Hooks()[static_cast<size_t>(phase)];
    // Finds the first hook whose place is not below the new one, which serves both the conflict
    // check and the insertion. With places 100 and 300 taken, 200 lands before 300, while another
    // 300 finds the holder and is refused.
    auto at = std::lower_bound(list.begin(), list.end(), place, [](const Hook& h, int p) { return h.place < p; });
    if (at != list.end() && at->place == place) {
        Debug::LogError("Frame hook '" + key + "' can't take place " + std::to_string(place) + " of its phase: '" +
                        at->key + "' holds it.");
        return false;
    }
    list.insert(at, {key, std::move(hook), place});
    return true;
}

bool FrameLoop::HasHook(const std::string& key) {
    for (const auto& list : Hooks())
        for (const Hook& h : list)
            if (h.key == key) return true;
    return false;
}

std::vector<std::string> FrameLoop::HookKeys(EFramePhase phase) {
    std::vector<std::string> keys;
    for (const Hook& h : Hooks()[static_cast<size_t>(phase)]) keys.push_back(h.key);
    return keys;
}

bool FrameLoop::isRunningFrame() { return g_inFrame; }

void FrameLoop::RemoveHook(const std::string& key) {
    for (auto& list : Hooks()) std::erase_if(list, [&](const Hook& h) { return h.key == key; });
}

void FrameLoop::RunFrame(double platformNow) {
    // The destructor clears the flag on every way out of the function, including an exception from
    // a hook, and only after the scene switch at the end.
    struct InFrame {
        InFrame() { g_inFrame = true; }
        ~InFrame() { g_inFrame = false; }
    } inFrame;
    Time::AdvanceFrame(platformNow);
    SceneManager::BeginFrame();
    Run(EFramePhase::Platform);
    Run(EFramePhase::Input);
    World::RunStartPhase();
    World::RunUpdatePhase();
    Run(EFramePhase::Tween);
    Run(EFramePhase::RoutinePoll);
    SceneManager::PollAsync();
    World::ProcessDelayedDestroys();
    Routines::RunRoutinePhase();
    Run(EFramePhase::Skeleton);
    World::RunLatePhase();
    Run(EFramePhase::Late);
    Run(EFramePhase::Render);
    Routines::RunEndOfFramePhase();
    Run(EFramePhase::Commit);
    World::FreeDestroyed();
    SceneManager::ProcessPendingSwitch();
}

// Registering a key again drops the old callback and appends the new one, so it also moves to the
// end of the reset order.
void RegisterReset(const std::string& key, std::function<void()> reset) {
    auto& list = Resets();
    std::erase_if(list, [&](const Hook& h) { return h.key == key; });
    list.push_back({key, std::move(reset)});
}

// Nothing in this function removes frame hooks; whoever installed one has to take it out.
void ResetEngine() {
    World::Reset();
    SceneManager::Reset();
    Time::Reset();
    Application::Reset();
    Random::InitState(Random::DEFAULT_SEED);
    for (auto& r : Resets()) r.fn();
}

}  // namespace Engine
