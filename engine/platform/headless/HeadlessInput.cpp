#include "engine/platform/headless/HeadlessInput.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputBackend.h"
#include "engine/input/InputModule.h"

namespace Engine::Headless {

namespace {

// What a queued change is about; one change per channel per frame.
struct Channel {
    enum EKind { Mouse, Finger, Key, Wheel, App } kind;
    int id = 0;
    bool operator==(const Channel&) const = default;
};

struct Item {
    Channel channel;
    std::function<void()> run;
};

struct QueuedFrame {
    std::vector<Item> items;
    bool sealed = false;  // an idle frame: nothing joins it
};

struct ScriptLine {
    double time;
    std::function<void()> run;
};

struct HeadlessInputState {
    std::deque<QueuedFrame> queue;
    QueuedFrame current;  // taken off the queue at this frame's platform step
    std::vector<ScriptLine> script;
    size_t scriptNext = 0;
    std::function<Vector2(const Vector3&)> worldToScreen;
};

HeadlessInputState& S() {
    static HeadlessInputState state;
    return state;
}

// Time comparisons allow for the step count's rounding: 1.0 is reached at frame 60 of 60 fps.
constexpr double TIME_SLACK = 1e-9;

void Enqueue(Channel channel, std::function<void()> run) {
    auto& q = S().queue;
    const bool fits =
        !q.empty() && !q.back().sealed &&
        std::none_of(q.back().items.begin(), q.back().items.end(), [&](const Item& i) { return i.channel == channel; });
    if (!fits) q.emplace_back();
    q.back().items.push_back({channel, std::move(run)});
}

Vector2 FromTopLeft(Vector2 p) { return {p.x, static_cast<float>(Screen::height()) - p.y}; }

bool IsApp(const Item& i) { return i.channel.kind == Channel::App; }

void PlatformStep() {
    HeadlessInputState& s = S();
    const double now = Time::unscaledTimeAsDouble();
    while (s.scriptNext < s.script.size() && s.script[s.scriptNext].time <= now + TIME_SLACK)
        s.script[s.scriptNext++].run();
    s.current = {};
    if (!s.queue.empty()) {
        s.current = std::move(s.queue.front());
        s.queue.pop_front();
    }
    for (const Item& i : s.current.items)
        if (IsApp(i)) i.run();
}

void FeedFrame() {
    HeadlessInputState& s = S();
    for (const Item& i : s.current.items)
        if (!IsApp(i)) i.run();
    s.current = {};
}

enum class EPointer { Press, Move, Release };

void Pointer(EPointer what, Vector2 bottomLeft) {
    if (Input::mousePresent()) {
        Enqueue({Channel::Mouse}, [what, bottomLeft] {
            InputBackend::MouseMove(bottomLeft);
            if (what != EPointer::Move) InputBackend::MouseButton(0, what == EPointer::Press);
        });
        return;
    }
    Enqueue({Channel::Finger, 0}, [what, bottomLeft] {
        switch (what) {
            case EPointer::Press:
                InputBackend::TouchDown(0, bottomLeft);
                break;
            case EPointer::Move:
                InputBackend::TouchMove(0, bottomLeft);
                break;
            case EPointer::Release:
                InputBackend::TouchUp(0, bottomLeft);
                break;
        }
    });
}

void PointerWorld(EPointer what, const Vector3& world) {
    if (!S().worldToScreen) {
        Debug::LogError("HeadlessInput: no world-to-screen conversion set; world point ignored");
        return;
    }
    Pointer(what, S().worldToScreen(world));
}

// A finite number: "nan" and "inf" are refused, so a line can't stall the lines after it.
bool ParseNumber(const std::string& token, double& out) {
    const char* end = token.data() + token.size();
    auto [ptr, ec] = std::from_chars(token.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// One line of a script: the action it queues, or an error text.
std::optional<std::function<void()>> ParseAction(std::istringstream& in, std::string& error) {
    std::string verb;
    in >> verb;
    std::vector<std::string> args;
    for (std::string a; in >> a;) args.push_back(a);
    auto point = [&](Vector2& p) {
        double x = 0, y = 0;
        if (args.size() != 2 || !ParseNumber(args[0], x) || !ParseNumber(args[1], y)) {
            error = "\"" + verb + "\" needs X Y";
            return false;
        }
        p = {static_cast<float>(x), static_cast<float>(y)};
        return true;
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
    Vector2 p;
    EKeyCode k = EKeyCode::None;
    if (verb == "press" && point(p)) return [p] { HeadlessInput::Press(p); };
    if (verb == "move" && point(p)) return [p] { HeadlessInput::Move(p); };
    if (verb == "release" && point(p)) return [p] { HeadlessInput::Release(p); };
    if (verb == "key" && key(k)) return [k] { HeadlessInput::KeyPress(k); };
    if (verb == "keydown" && key(k)) return [k] { HeadlessInput::KeyDown(k); };
    if (verb == "keyup" && key(k)) return [k] { HeadlessInput::KeyUp(k); };
    if (verb == "back" && none()) return [] { HeadlessInput::Back(); };
    if (verb == "pause" && none()) return [] { HeadlessInput::Pause(); };
    if (verb == "resume" && none()) return [] { HeadlessInput::Resume(); };
    if (verb == "wheel") {
        double n = 0;
        if (args.size() == 1 && ParseNumber(args[0], n)) return [n] { HeadlessInput::Wheel(static_cast<float>(n)); };
        error = "\"wheel\" needs a number of notches";
    } else if (verb == "mouse") {
        if (args.size() == 1 && (args[0] == "on" || args[0] == "off")) {
            const bool on = args[0] == "on";
            return [on] { HeadlessInput::SetMousePresent(on); };
        }
        error = "\"mouse\" needs on or off";
    } else if (error.empty()) {
        error = verb.empty() ? "no action after the time" : "unknown action \"" + verb + "\"";
    }
    return std::nullopt;
}

}  // namespace

void HeadlessInput::Install() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    InstallInput();
    InputBackend::SetFrameSource(FeedFrame);
    FrameLoop::AddHook(EFramePhase::Platform, HookPlace::HEADLESS_INPUT, "headless.input", PlatformStep);
    RegisterReset("headless.input", Reset);
}

void HeadlessInput::Press(Vector2 screenPoint) { Pointer(EPointer::Press, FromTopLeft(screenPoint)); }
void HeadlessInput::Move(Vector2 screenPoint) { Pointer(EPointer::Move, FromTopLeft(screenPoint)); }
void HeadlessInput::Release(Vector2 screenPoint) { Pointer(EPointer::Release, FromTopLeft(screenPoint)); }
void HeadlessInput::PressWorld(const Vector3& worldPoint) { PointerWorld(EPointer::Press, worldPoint); }
void HeadlessInput::MoveWorld(const Vector3& worldPoint) { PointerWorld(EPointer::Move, worldPoint); }
void HeadlessInput::ReleaseWorld(const Vector3& worldPoint) { PointerWorld(EPointer::Release, worldPoint); }

void HeadlessInput::SetWorldToScreen(std::function<Vector2(const Vector3&)> worldToScreen) {
    S().worldToScreen = std::move(worldToScreen);
}

void HeadlessInput::MousePress(Vector2 screenPoint, int button) {
    const Vector2 p = FromTopLeft(screenPoint);
    Enqueue({Channel::Mouse}, [p, button] {
        InputBackend::MouseMove(p);
        InputBackend::MouseButton(button, true);
    });
}

void HeadlessInput::MouseMove(Vector2 screenPoint) {
    const Vector2 p = FromTopLeft(screenPoint);
    Enqueue({Channel::Mouse}, [p] { InputBackend::MouseMove(p); });
}

void HeadlessInput::MouseRelease(Vector2 screenPoint, int button) {
    const Vector2 p = FromTopLeft(screenPoint);
    Enqueue({Channel::Mouse}, [p, button] {
        InputBackend::MouseMove(p);
        InputBackend::MouseButton(button, false);
    });
}

void HeadlessInput::Wheel(float notches, float notchesRight) {
    Enqueue({Channel::Wheel}, [notches, notchesRight] { InputBackend::MouseWheel(notches, notchesRight); });
}

void HeadlessInput::SetMousePresent(bool present) { InputBackend::SetMousePresent(present); }

void HeadlessInput::TouchBegin(int fingerId, Vector2 screenPoint) {
    const Vector2 p = FromTopLeft(screenPoint);
    Enqueue({Channel::Finger, fingerId}, [fingerId, p] { InputBackend::TouchDown(fingerId, p); });
}

void HeadlessInput::TouchMove(int fingerId, Vector2 screenPoint) {
    const Vector2 p = FromTopLeft(screenPoint);
    Enqueue({Channel::Finger, fingerId}, [fingerId, p] { InputBackend::TouchMove(fingerId, p); });
}

void HeadlessInput::TouchEnd(int fingerId, Vector2 screenPoint) {
    const Vector2 p = FromTopLeft(screenPoint);
    Enqueue({Channel::Finger, fingerId}, [fingerId, p] { InputBackend::TouchUp(fingerId, p); });
}

void HeadlessInput::TouchCancel(int fingerId) {
    Enqueue({Channel::Finger, fingerId}, [fingerId] { InputBackend::TouchCancel(fingerId); });
}

void HeadlessInput::KeyDown(EKeyCode key) {
    Enqueue({Channel::Key, static_cast<int>(key)}, [key] { InputBackend::Key(key, true); });
}

void HeadlessInput::KeyUp(EKeyCode key) {
    Enqueue({Channel::Key, static_cast<int>(key)}, [key] { InputBackend::Key(key, false); });
}

void HeadlessInput::KeyPress(EKeyCode key) {
    KeyDown(key);
    KeyUp(key);
}

void HeadlessInput::Pause() {
    Enqueue({Channel::App}, [] { Application::NotifyPause(true); });
}

void HeadlessInput::Resume() {
    Enqueue({Channel::App}, [] { Application::NotifyPause(false); });
}

void HeadlessInput::Idle(int frames) {
    for (int i = 0; i < frames; ++i) S().queue.push_back({{}, true});
}

int HeadlessInput::queuedFrames() { return static_cast<int>(S().queue.size()); }

namespace {
// Every line of a script, in time order; on the first bad line none, and `error` names it.
std::optional<std::vector<ScriptLine>> ParseScript(std::string_view text, std::string& error) {
    std::vector<ScriptLine> lines;
    std::istringstream all{std::string(text)};
    int number = 0;
    for (std::string line; std::getline(all, line);) {
        ++number;
        line = line.substr(0, line.find('#'));
        std::istringstream in(line);
        std::string first;
        if (!(in >> first)) continue;
        std::string why;
        double seconds = 0;
        if (!ParseNumber(first, seconds) || seconds < 0) {
            why = "expected a time in seconds, got \"" + first + "\"";
        } else if (auto action = ParseAction(in, why)) {
            lines.push_back({seconds, std::move(*action)});
            continue;
        }
        error = "input script line " + std::to_string(number) + ": " + why;
        return std::nullopt;
    }
    std::stable_sort(lines.begin(), lines.end(),
                     [](const ScriptLine& a, const ScriptLine& b) { return a.time < b.time; });
    return lines;
}
}  // namespace

bool HeadlessInput::LoadScript(std::string_view text, std::string* error) {
    std::string why;
    auto lines = ParseScript(text, why);
    if (!lines) {
        Debug::LogError(why);
        if (error) *error = why;
        return false;
    }
    S().script = std::move(*lines);
    S().scriptNext = 0;
    return true;
}

double HeadlessInput::scriptEnd() {
    double end = 0;
    for (const ScriptLine& line : S().script) end = std::max(end, line.time);
    return end;
}

bool HeadlessInput::CheckScript(std::string_view text, std::string* error) {
    std::string why;
    const bool good = ParseScript(text, why).has_value();
    if (error) *error = why;
    return good;
}

bool HeadlessInput::LoadScriptFile(const std::string& path, std::string* error) {
    std::error_code ec;
    std::ifstream in;
    std::string why;
    // A folder opens like a file and reads as an empty script.
    if (std::filesystem::is_directory(path, ec)) {
        why = "\"" + path + "\" is a folder, not a script";
    } else if (in.open(path); !in) {
        why = "cannot read \"" + path + "\"";
    }
    if (!why.empty()) {
        const std::string message = "input script: " + why;
        Debug::LogError(message);
        if (error) *error = message;
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return LoadScript(text.str(), error);
}

void HeadlessInput::Reset() {
    HeadlessInputState& s = S();
    s.queue.clear();
    s.current = {};
    s.script.clear();
    s.scriptNext = 0;
    s.worldToScreen = nullptr;
}

}  // namespace Engine::Headless
