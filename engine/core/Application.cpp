/*
 * Holds the run's quit, pause and focus state and passes changes on to keyed hooks and the World.
 * Repeated notifications of the same state are dropped, so receivers see changes only.
 */
#include "engine/core/Application.h"

#include <vector>

#include "engine/core/World.h"

namespace Engine {

namespace {
template <class F>
struct Keyed {
    std::string key;
    F fn;
};
// Created on first use, so a hook can be added even during static initialisation.
std::vector<Keyed<std::function<void(bool)>>>& PauseHooks() {
    static std::vector<Keyed<std::function<void(bool)>>> hooks;
    return hooks;
}
std::vector<Keyed<std::function<void()>>>& QuitHooks() {
    static std::vector<Keyed<std::function<void()>>> hooks;
    return hooks;
}
// A key already in the list loses its old hook, and the new one goes to the end of the call order.
template <class L, class F>
void Put(L& list, const std::string& key, F fn) {
    std::erase_if(list, [&](const auto& h) { return h.key == key; });
    list.push_back({key, std::move(fn)});
}
}  // namespace

void Application::Quit() {
    if (_quitRequested) return;
    // Set before the hooks run, so a hook that calls Quit returns at once.
    _quitRequested = true;
    for (auto& h : QuitHooks()) h.fn();
}

void Application::NotifyPause(bool paused) {
    if (_paused == paused) return;
    _paused = paused;
    for (auto& h : PauseHooks()) h.fn(paused);
    World::SendApplicationPause(paused);
}

void Application::NotifyFocus(bool focused) {
    if (_focused == focused) return;
    _focused = focused;
    World::SendApplicationFocus(focused);
}

void Application::AddPauseHook(const std::string& key, std::function<void(bool)> hook) {
    Put(PauseHooks(), key, std::move(hook));
}

void Application::AddQuitHook(const std::string& key, std::function<void()> hook) {
    Put(QuitHooks(), key, std::move(hook));
}

// Hooks stay registered; only the state goes back to its start values.
void Application::Reset() {
    _quitRequested = false;
    _paused = false;
    _focused = true;
}

}  // namespace Engine
