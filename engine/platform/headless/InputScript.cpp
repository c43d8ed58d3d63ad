/*
 * Reads play scripts and runs them against the engine's unscaled time, turning their lines into
 * HeadlessInput calls. Parse makes a list of timed actions and waits, expanding taps and drags
 * into several actions. Step runs the actions that are due before the next wait, then polls that
 * wait and opens the following segment once it is met. Pointer actions queue a lookup that finds
 * the target when the touch is fed, so a script can fail after the line itself has run. Wait kinds
 * must be registered before Parse, while the aim is looked up at feed time.
 */
#include "engine/platform/headless/InputScript.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Screen.h"
#include "engine/input/KeyCode.h"
#include "engine/platform/headless/HeadlessInput.h"
#include "engine/platform/headless/HeadlessPlatform.h"

namespace Engine::Headless {

namespace {

// Time comparisons allow for the step count's rounding: 1.0 is reached at frame 60 of 60 fps.
constexpr double TIME_SLACK = 1e-9;

struct Hooks {
    std::map<std::string, InputScript::WaitKind> kinds;
    InputScript::Aim aim;
};

// The first call registers a reset that empties both hooks, so wait kinds and the aim have to be
// set again after it. Lines parsed earlier keep their checks, which are stored in the lines
// themselves.
Hooks& H() {
    static Hooks hooks;
    static const bool resetRegistered = [] {
        RegisterReset("headless.script", [] { hooks = {}; });
        return true;
    }();
    (void)resetRegistered;
    return hooks;
}

// A finite number: "nan" and "inf" are refused, so a line can't stall the lines after it.
bool ParseNumber(const std::string& token, double& out) {
    const char* end = token.data() + token.size();
    auto [ptr, ec] = std::from_chars(token.data(), end, out);
    // The whole token must be used up, so "1.5s" is refused. from_chars takes no leading plus
    // either, which is why Parse strips it from relative times.
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

bool IsNumber(const std::string& token) {
    double ignored = 0;
    return ParseNumber(token, ignored);
}

std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", seconds);
    return text;
}

// The words of a line; a word in double quotes may hold spaces. False when a quote is not closed.
bool SplitWords(const std::string& line, std::vector<std::string>& words) {
    size_t i = 0;
    while (i < line.size()) {
        // The cast is needed because isspace doesn't accept the negative values a plain char may
        // have. A carriage return counts as space, so CRLF line ends do no harm.
        if (std::isspace(static_cast<unsigned char>(line[i]))) {
            ++i;
            continue;
        }
        // A quote opens a word only where a word starts; inside one it is an ordinary character.
        // Two quotes in a row give an empty word.
        if (line[i] == '"') {
            const size_t close = line.find('"', i + 1);
            if (close == std::string::npos) return false;
            words.push_back(line.substr(i + 1, close - i - 1));
            i = close + 1;
            continue;
        }
        size_t end = i;
        while (end < line.size() && !std::isspace(static_cast<unsigned char>(line[end]))) ++end;
        words.push_back(line.substr(i, end - i));
        i = end;
    }
    return true;
}

// How a word reads back in a message: quoted when it holds a space.
std::string Quoted(const std::string& word) {
    return word.find(' ') == std::string::npos && !word.empty() ? word : "\"" + word + "\"";
}

std::string Joined(const std::vector<std::string>& words, size_t from = 0) {
    std::string out;
    // Quoted turns an empty word into two quote marks, so `out` is empty for the first word alone
    // and the separators stay right.
    for (size_t i = from; i < words.size(); ++i) out += (out.empty() ? "" : " ") + Quoted(words[i]);
    return out;
}

}  // namespace

// Held by a shared_ptr so that queued touches can keep a weak_ptr and notice when the script was
// replaced or reset. Once `due` has run out, `next` is either past the last line or on a wait;
// Step relies on that.
struct InputScript::State {
    // One line as it runs: an action at its time, or a wait.
    struct Line {
        int number = 0;
        bool wait = false;
        double time = 0;
        bool relative = false;
        // Gets the State as an argument instead of capturing it: a shared_ptr stored in here would
        // sit inside the State it owns, and neither would be freed.
        std::function<void(const std::shared_ptr<State>&)> run;
        WaitCheck check;
        double within = DEFAULT_WAIT_SECONDS;
        std::string what;  // the wait as written
    };
    std::vector<Line> lines;
    // The actions before the next wait, in the order they fall due: (time, line).
    std::vector<std::pair<double, size_t>> due;
    size_t dueNext = 0;
    size_t next = 0;  // the first line not yet in `due`
    // When the last wait was met, the zero point of relative times. It is 0 before the first wait,
    // so there "+1" and "1" mean the same.
    double anchor = 0;
    bool waiting = false;
    double waitingSince = 0;
    bool ended = false;
    std::string failure;

    void Fail(int number, const std::string& why) {
        // The first failure stays, so the message names the line that stopped the script.
        if (!failure.empty()) return;
        failure = "input script line " + std::to_string(number) + ": " + why;
        Debug::LogError(failure);
    }

    // Collects the lines up to the next wait and leaves `next` on it. With the anchor at 5, "+0.5"
    // falls due at 5.5, while an absolute 2 is already past and runs at once.
    void TakeSegment() {
        due.clear();
        dueNext = 0;
        for (; next < lines.size() && !lines[next].wait; ++next)
            due.emplace_back(lines[next].relative ? anchor + lines[next].time : lines[next].time, next);
        // Taps and drags add later times ahead of the lines written after them, so file order
        // isn't time order. Being stable, the sort keeps lines with equal times as written.
        std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    }
};

namespace {

using State = InputScript::State;
using Line = State::Line;
using Run = std::function<void(const std::shared_ptr<State>&)>;
using EPointerAction = HeadlessInput::EPointerAction;

// A point of a line: pixels, or a named object found when the touch is fed.
struct Target {
    bool named = false;
    std::string name;
    Vector2 pixels;  // origin top left
};

// Where the target is in the frame that feeds it (origin bottom left); a named one that is not on
// screen fails the script.
std::optional<Vector2> Locate(const Target& target, State& state, int number, const std::string& verb) {
    if (!target.named) return Vector2{target.pixels.x, static_cast<float>(Screen::height()) - target.pixels.y};
    // With no aim set, a named target fails just like one that is off screen.
    std::optional<Vector2> at = H().aim ? H().aim(target.name) : std::nullopt;
    if (!at) state.Fail(number, verb + " " + Quoted(target.name) + ": it is not on screen");
    return at;
}

// The outer closure runs when the line is due, the inner one when the queue reaches the touch. By
// then the script may be gone or have failed, and the touch is dropped.
Run PointerLine(EPointerAction action, Target target, int number, std::string verb) {
    return [action, target = std::move(target), number, verb = std::move(verb)](const std::shared_ptr<State>& state) {
        std::weak_ptr<State> weak = state;
        HeadlessInput::PointerAt(action, [weak, target, number, verb]() -> std::optional<Vector2> {
            auto alive = weak.lock();
            if (!alive || !alive->failure.empty()) return std::nullopt;
            return Locate(target, *alive, number, verb);
        });
    };
}

// "drag FROM TO SECONDS": the press on FROM, then one move a frame along the line from where the
// press was to where TO is in that frame, and the release on TO.
void AddDrag(std::vector<Line>& out, const Line& base, Target from, Target to, double seconds) {
    // Filled when the press is fed and read by the moves after it. It stays empty when FROM isn't
    // found, and the moves then feed nothing.
    const auto pressed = std::make_shared<std::optional<Vector2>>();
    const int number = base.number;
    Line press = base;
    press.run = [pressed, from, number](const std::shared_ptr<State>& state) {
        std::weak_ptr<State> weak = state;
        HeadlessInput::PointerAt(EPointerAction::Press, [weak, pressed, from, number]() -> std::optional<Vector2> {
            auto alive = weak.lock();
            if (!alive || !alive->failure.empty()) return std::nullopt;
            *pressed = Locate(from, *alive, number, "drag from");
            return *pressed;
        });
    };
    out.push_back(press);
    // 0.5 s gives 30 moves; at least one is made however short the drag, so it reaches TO. In such
    // a drag from time 2, move 15 is due at 2.25.
    const int frames = std::max(1, static_cast<int>(std::lround(seconds * HeadlessPlatform::DEFAULT_STEPS_PER_SECOND)));
    for (int i = 1; i <= frames; ++i) {
        Line move = base;
        move.time = base.time + seconds * i / frames;
        const float along = static_cast<float>(i) / static_cast<float>(frames);
        move.run = [pressed, to, number, along](const std::shared_ptr<State>& state) {
            std::weak_ptr<State> weak = state;
            HeadlessInput::PointerAt(
                EPointerAction::Move, [weak, pressed, to, number, along]() -> std::optional<Vector2> {
                    auto alive = weak.lock();
                    if (!alive || !alive->failure.empty() || !*pressed) return std::nullopt;
                    const std::optional<Vector2> end = Locate(to, *alive, number, "drag to");
                    if (!end) return std::nullopt;
                    const Vector2 start = **pressed;
                    // TO is looked up again for each move, so the path bends with a moving object.
                    // From (100, 200) to (300, 200), a quarter along is (150, 200).
                    return Vector2{start.x + (end->x - start.x) * along, start.y + (end->y - start.y) * along};
                });
        };
        out.push_back(move);
    }
    Line release = base;
    release.time = base.time + seconds + 1.0 / HeadlessPlatform::DEFAULT_STEPS_PER_SECOND;
    release.run = PointerLine(EPointerAction::Release, std::move(to), number, "drag to");
    out.push_back(release);
}

// The action of a line after its time, as one or more timed lines; false with `error` set.
bool ParseAction(const std::vector<std::string>& words, const Line& base, std::vector<Line>& out, std::string& error) {
    const std::string verb = words.empty() ? "" : words[0];
    const std::vector<std::string> args(words.begin() + (words.empty() ? 0 : 1), words.end());
    // `out` is the script's own list, so a line is added only after its words have been accepted.
    auto add = [&](Run run) {
        Line line = base;
        line.run = std::move(run);
        out.push_back(std::move(line));
        return true;
    };
    // Two words must both be numbers and a single one must not be, so "tap 100" is an error rather
    // than a search for an object named 100.
    auto target = [&](size_t from, size_t count, Target& t) {
        if (count == 2 && from + 2 <= args.size()) {
            double x = 0, y = 0;
            if (!ParseNumber(args[from], x) || !ParseNumber(args[from + 1], y)) return false;
            t.pixels = {static_cast<float>(x), static_cast<float>(y)};
            return true;
        }
        if (count == 1 && from < args.size() && !args[from].empty() && !IsNumber(args[from])) {
            t.named = true;
            t.name = args[from];
            return true;
        }
        return false;
    };
    // X Y, or a name.
    auto point = [&](Target& t) {
        if (target(0, args.size(), t)) return true;
        error = "\"" + verb + "\" needs X Y or an object's name";
        return false;
    };
    auto key = [&](EKeyCode& k) {
        std::optional<EKeyCode> found = args.size() == 1 ? KeyCodeFromName(args[0]) : std::nullopt;
        if (!found) {
            error = "\"" + verb + "\" needs a key name";
            return false;
        }
        k = *found;
        return true;
    };
    auto none = [&] {
        if (args.empty()) return true;
        error = "\"" + verb + "\" takes nothing more";
        return false;
    };
    const int number = base.number;
    Target t;
    EKeyCode k = EKeyCode::None;
    // When a helper refuses the words it sets `error` and the chain runs on to the end, where the
    // unknown-action message gives way to the error already set.
    if (verb == "press" && point(t)) return add(PointerLine(EPointerAction::Press, t, number, verb));
    if (verb == "move" && point(t)) return add(PointerLine(EPointerAction::Move, t, number, verb));
    if (verb == "release" && point(t)) return add(PointerLine(EPointerAction::Release, t, number, verb));
    if (verb == "tap" && point(t)) {
        add(PointerLine(EPointerAction::Press, t, number, verb));
        // The copy keeps `relative`, so press and release count from the same anchor. The target
        // is looked up for both, so the release follows an object that has moved.
        Line release = base;
        release.time += InputScript::TAP_SECONDS;
        release.run = PointerLine(EPointerAction::Release, t, number, verb);
        out.push_back(std::move(release));
        return true;
    }
    if (verb == "key" && key(k)) return add([k](const auto&) { HeadlessInput::KeyPress(k); });
    if (verb == "keydown" && key(k)) return add([k](const auto&) { HeadlessInput::KeyDown(k); });
    if (verb == "keyup" && key(k)) return add([k](const auto&) { HeadlessInput::KeyUp(k); });
    if (verb == "back" && none()) return add([](const auto&) { HeadlessInput::Back(); });
    if (verb == "pause" && none()) return add([](const auto&) { HeadlessInput::Pause(); });
    if (verb == "resume" && none()) return add([](const auto&) { HeadlessInput::Resume(); });
    // Takes effect as the line runs, not through the queue, so touches queued earlier are still
    // fed.
    if (verb == "end" && none()) return add([](const std::shared_ptr<State>& state) { state->ended = true; });
    if (verb == "drag") {
        Target from, to;
        double seconds = InputScript::DRAG_SECONDS;
        // A third word must be a number above 0. Each target gets one word, so a drag can't be
        // given in pixels.
        const bool timed = args.size() == 3 && ParseNumber(args[2], seconds) && seconds > 0;
        if ((args.size() == 2 || timed) && target(0, 1, from) && target(1, 1, to)) {
            AddDrag(out, base, std::move(from), std::move(to), seconds);
            return true;
        }
        error = "\"drag\" needs two objects' names and may take a number of seconds above 0";
    } else if (verb == "wheel") {
        double n = 0;
        if (args.size() == 1 && ParseNumber(args[0], n))
            return add([n](const auto&) { HeadlessInput::Wheel(static_cast<float>(n)); });
        error = "\"wheel\" needs a number of notches";
    } else if (verb == "mouse") {
        if (args.size() == 1 && (args[0] == "on" || args[0] == "off")) {
            const bool on = args[0] == "on";
            // Not queued: pointer lines run after it go to the other device, while touches already
            // queued keep theirs.
            return add([on](const auto&) { HeadlessInput::SetMousePresent(on); });
        }
        error = "\"mouse\" needs on or off";
    } else if (error.empty()) {
        error = verb.empty() ? "no action after the time" : "unknown action \"" + verb + "\"";
    }
    return false;
}

// "wait KIND WORDS... [within SECONDS]".
bool ParseWait(const std::vector<std::string>& words, Line& line, std::string& error) {
    std::vector<std::string> rest(words.begin() + 1, words.end());
    // The limit is recognised by "within" standing second to last and is cut off before the kind
    // sees its words. "wait KIND A within 5" gives a limit of 5 and passes A to the kind.
    if (rest.size() >= 2 && rest[rest.size() - 2] == "within") {
        double seconds = 0;
        if (!ParseNumber(rest.back(), seconds) || seconds <= 0) {
            error = "\"within\" needs a number of seconds above 0, got \"" + rest.back() + "\"";
            return false;
        }
        line.within = seconds;
        rest.resize(rest.size() - 2);
    }
    if (rest.empty()) {
        error = "\"wait\" needs what to wait for";
        return false;
    }
    const auto kind = H().kinds.find(rest[0]);
    if (kind == H().kinds.end()) {
        error = "unknown wait \"" + rest[0] + "\"";
        return false;
    }
    std::string why;
    // The kind checks its words here, so a mistake is reported on load with its line number
    // instead of in the middle of a run.
    std::optional<InputScript::WaitCheck> check = kind->second({rest.begin() + 1, rest.end()}, why);
    if (!check) {
        error = "\"wait " + rest[0] + "\" " + (why.empty() ? "cannot use those words" : why);
        return false;
    }
    line.wait = true;
    line.check = std::move(*check);
    line.what = "wait " + Joined(rest);
    return true;
}

}  // namespace

void InputScript::AddWaitKind(const std::string& kind, WaitKind make) { H().kinds[kind] = std::move(make); }

void InputScript::SetAim(Aim aim) { H().aim = std::move(aim); }

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string& error) {
    auto state = std::make_shared<State>();
    std::istringstream all{std::string(text)};
    int number = 0;
    for (std::string raw; std::getline(all, raw);) {
        // Blank and comment lines are counted too, so the number in a message matches the text.
        ++number;
        std::vector<std::string> words;
        std::string why;
        // The text from the first # on is dropped before quotes are looked at, so a quoted word
        // can't hold one.
        if (!SplitWords(raw.substr(0, raw.find('#')), words)) {
            why = "a double quote is not closed";
        } else if (words.empty()) {
            continue;
        } else if (words[0] == "wait") {
            Line line;
            line.number = number;
            if (ParseWait(words, line, why)) {
                state->lines.push_back(std::move(line));
                continue;
            }
        } else {
            Line base;
            base.number = number;
            base.relative = words[0].starts_with('+');
            const std::string time = base.relative ? words[0].substr(1) : words[0];
            if (!ParseNumber(time, base.time) || base.time < 0) {
                why = "expected a time in seconds, got \"" + words[0] + "\"";
            } else if (ParseAction({words.begin() + 1, words.end()}, base, state->lines, why)) {
                continue;
            }
        }
        error = "input script line " + std::to_string(number) + ": " + why;
        return std::nullopt;
    }
    // Step looks at `due` before it looks at waits, so the first segment has to be ready by then.
    state->TakeSegment();
    InputScript script;
    script._state = std::move(state);
    return script;
}

// Loops so that a met wait, the lines it lets through and even the next wait can be handled in one
// frame. It stops at an action still to come, an unmet wait, the end line or a failure.
void InputScript::Step(double now) {
    State& s = *_state;
    while (s.failure.empty() && !s.ended) {
        while (s.dueNext < s.due.size() && s.due[s.dueNext].first <= now + TIME_SLACK) {
            // The index moves on before the line runs, so a line runs once.
            s.lines[s.due[s.dueNext++].second].run(_state);
            if (!s.failure.empty() || s.ended) return;
        }
        if (s.dueNext < s.due.size() || s.next >= s.lines.size()) return;
        const Line& wait = s.lines[s.next];
        // The limit counts from the frame in which the wait is reached, not from the time of the
        // line before it.
        if (!s.waiting) {
            s.waiting = true;
            s.waitingSince = now;
        }
        // The check comes before the limit, so a wait met in the very frame its time runs out
        // still passes.
        if (!wait.check()) {
            if (now - s.waitingSince >= wait.within - TIME_SLACK)
                s.Fail(wait.number, "gave up on \"" + wait.what + "\" after " + Seconds(now - s.waitingSince));
            return;
        }
        s.waiting = false;
        s.anchor = now;
        ++s.next;
        s.TakeSegment();
    }
}

// Treats waits as taking no time, so a real run can last longer. For "1 back", a wait and "+2
// back", the wait puts the anchor at 1 and the result is 3.
double InputScript::lastTime() const {
    double anchor = 0, segment = 0, last = 0;
    for (const Line& line : _state->lines) {
        if (line.wait) {
            anchor = segment = std::max(anchor, segment);
            continue;
        }
        const double at = line.relative ? anchor + line.time : line.time;
        segment = std::max(segment, at);
        last = std::max(last, at);
    }
    return last;
}

bool InputScript::ended() const { return _state->ended; }

const std::string& InputScript::failure() const { return _state->failure; }

}  // namespace Engine::Headless
