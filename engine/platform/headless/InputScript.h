#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector2.h"

namespace Engine::Headless {

// A play script: a child's touches in time, which may wait for what the child would see before
// going on. One line each, '#' starts a comment:
//   SECONDS ACTION    at SECONDS of the run, though never before the wait above it is over
//   +SECONDS ACTION   SECONDS after the wait above it was over (after the start when none is)
//   wait KIND WORDS... [within SECONDS]
//                     the lines below wait until what KIND WORDS names has come; when it has not
//                     within SECONDS (20 unless told) the script fails, naming the wait and its line
// ACTION: press|move|release X Y (screen pixels, origin top left), press|move|release NAME (where
// the named object is on screen in the frame the touch is fed), tap X Y | tap NAME (a press and
// its release 0.1 s later), drag FROM TO [SECONDS] (a press on FROM, moves toward where TO is,
// frame by frame for SECONDS, 0.5 unless told, and the release on TO), wheel N, key|keydown|keyup
// NAME, back, pause, resume, mouse on|off, end (the run ends here). Between two waits, lines run in
// the order of their times. A name with spaces is written in double quotes.
//
// What a wait can wait for and where a name is on screen are the game's to say (AddWaitKind,
// SetAim); the script only asks.
class InputScript {
public:
    using WaitCheck = std::function<bool()>;
    // Makes the check of "wait KIND WORDS..." from WORDS, or says what is wrong with them.
    using WaitKind = std::function<std::optional<WaitCheck>(const std::vector<std::string>& words, std::string& error)>;
    // Where the named object is on screen now (pixels, origin bottom left), or none when it isn't.
    using Aim = std::function<std::optional<Vector2>(const std::string& name)>;

    static constexpr double DEFAULT_WAIT_SECONDS = 20;
    static constexpr double TAP_SECONDS = 0.1;
    static constexpr double DRAG_SECONDS = 0.5;

    // Both last until the engine is reset.
    static void AddWaitKind(const std::string& kind, WaitKind make);
    static void SetAim(Aim aim);

    // Every line, or none with `error` naming the first bad line.
    static std::optional<InputScript> Parse(std::string_view text, std::string& error);

    // Runs the lines that fell due by `now` (real seconds of the run) and checks the wait in front
    // of the next ones; their touches are queued on the headless input.
    void Step(double now);
    // The time of the latest line, were every wait met at once.
    double lastTime() const;
    bool ended() const;
    // Empty while all goes well; else what went wrong, with its line.
    const std::string& failure() const;

    struct State;

private:
    std::shared_ptr<State> _state;
};

}  // namespace Engine::Headless
