#pragma once

#include <functional>
#include <string>

namespace Engine {

class Application {
public:
    // Ends the run at the end of the frame. Headless runs only record it and stop their loop.
    static void Quit();
    static bool isQuitRequested() { return _quitRequested; }

    // Platform side: the app went to the background (true) or came back (false).
    static void NotifyPause(bool paused);
    static bool isPaused() { return _paused; }
    // Platform side: the app's window gained (true) or lost (false) the input focus.
    static void NotifyFocus(bool focused);
    static bool isFocused() { return _focused; }

    // Called on pause / resume and just before quitting (stored settings commit there).
    static void AddPauseHook(const std::string& key, std::function<void(bool)> hook);
    static void AddQuitHook(const std::string& key, std::function<void()> hook);

    static void Reset();

private:
    static inline bool _quitRequested = false;
    static inline bool _paused = false;
    static inline bool _focused = true;
};

}  // namespace Engine
