#include "engine/core/FrameLoop.h"

#include <array>
#include <vector>

#include "engine/core/Application.h"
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
};
std::array<std::vector<Hook>, static_cast<size_t>(EFramePhase::Count)>& Hooks() {
    static std::array<std::vector<Hook>, static_cast<size_t>(EFramePhase::Count)> hooks;
    return hooks;
}
std::vector<Hook>& Resets() {
    static std::vector<Hook> resets;
    return resets;
}

void Run(EFramePhase phase) {
    auto& list = Hooks()[static_cast<size_t>(phase)];
    for (size_t i = 0; i < list.size(); ++i) list[i].fn();
}
}  // namespace

void FrameLoop::AddHook(EFramePhase phase, const std::string& key, std::function<void()> hook) {
    RemoveHook(key);
    Hooks()[static_cast<size_t>(phase)].push_back({key, std::move(hook)});
}

void FrameLoop::RemoveHook(const std::string& key) {
    for (auto& list : Hooks()) std::erase_if(list, [&](const Hook& h) { return h.key == key; });
}

void FrameLoop::RunFrame(double platformNow) {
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

void RegisterReset(const std::string& key, std::function<void()> reset) {
    auto& list = Resets();
    std::erase_if(list, [&](const Hook& h) { return h.key == key; });
    list.push_back({key, std::move(reset)});
}

void ResetEngine() {
    World::Reset();
    SceneManager::Reset();
    Time::Reset();
    Application::Reset();
    Random::InitState(Random::DEFAULT_SEED);
    for (auto& r : Resets()) r.fn();
}

}  // namespace Engine
