#pragma once

#include <concepts>
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

namespace Engine {

class Behaviour;
struct RoutineRecord;

// What a timed routine returns: `Routine CWaitForResponse() { co_await WaitForSeconds(1); }`.
// It does nothing until handed to Behaviour::StartCoroutine, which owns it from then on.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& o) noexcept : _handle(o._handle) { o._handle = nullptr; }
    Routine& operator=(Routine&&) = delete;
    Routine(const Routine&) = delete;
    ~Routine();

    Handle Release() {
        Handle h = _handle;
        _handle = nullptr;
        return h;
    }

private:
    explicit Routine(Handle h) : _handle(h) {}
    Handle _handle;
};

// Handle to a started routine. Stopping through a finished or empty handle does nothing.
class Coroutine {
public:
    Coroutine() = default;
    explicit Coroutine(uint64_t id) : _id(id) {}
    bool IsRunning() const;
    explicit operator bool() const { return _id != 0; }
    uint64_t Id() const { return _id; }

private:
    uint64_t _id = 0;
};

// Waits. Timed waits resume in the first routine phase in which their clock has advanced by at
// least the wait; nothing resumes in the frame it began waiting except an end-of-frame wait.
struct WaitForSeconds {
    explicit WaitForSeconds(double s) : seconds(s) {}
    double seconds;
};
struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(double s) : seconds(s) {}
    double seconds;
};
struct WaitForEndOfFrame {};
// The next frame's routine phase (a bare "yield" of the frame).
struct WaitForNextFrame {};
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
};
struct WaitWhile {
    explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
};

// Anything that reports completion (a scene load, a web request, an asset-delivery operation).
template <class T>
concept Completable = requires(const T& t) {
    { t.IsDone() } -> std::convertible_to<bool>;
};

namespace detail {
struct Suspend {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept {}
};
void WaitTime(RoutineRecord* r, double seconds, bool realTime);
void WaitFrame(RoutineRecord* r, bool endOfFrame);
void WaitPredicate(RoutineRecord* r, std::function<bool()> p, bool negate);
void WaitRoutine(RoutineRecord* r, uint64_t id);
void RoutineFailed(RoutineRecord* r);
}  // namespace detail

struct Routine::promise_type {
    RoutineRecord* record = nullptr;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() const noexcept { return {}; }
    std::suspend_always final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception() { detail::RoutineFailed(record); }

    detail::Suspend await_transform(WaitForSeconds w) {
        detail::WaitTime(record, w.seconds, false);
        return {};
    }
    detail::Suspend await_transform(WaitForSecondsRealtime w) {
        detail::WaitTime(record, w.seconds, true);
        return {};
    }
    detail::Suspend await_transform(WaitForEndOfFrame) {
        detail::WaitFrame(record, true);
        return {};
    }
    detail::Suspend await_transform(WaitForNextFrame) {
        detail::WaitFrame(record, false);
        return {};
    }
    detail::Suspend await_transform(WaitUntil w) {
        detail::WaitPredicate(record, std::move(w.predicate), false);
        return {};
    }
    detail::Suspend await_transform(WaitWhile w) {
        detail::WaitPredicate(record, std::move(w.predicate), true);
        return {};
    }
    // Waits for another started routine to end.
    detail::Suspend await_transform(Coroutine c) {
        detail::WaitRoutine(record, c.Id());
        return {};
    }
    template <Completable T>
    detail::Suspend await_transform(const std::shared_ptr<T>& op) {
        detail::WaitPredicate(record, [op] { return !op || op->IsDone(); }, false);
        return {};
    }
    // The operation must outlive the wait (a local of the routine does).
    template <Completable T>
    detail::Suspend await_transform(T& op) {
        detail::WaitPredicate(record, [p = &op] { return p->IsDone(); }, false);
        return {};
    }
};

// The scheduler, driven by the frame loop.
namespace Routines {
void RunRoutinePhase();
void RunEndOfFramePhase();
// Ends every routine owned by this behaviour.
void StopOwnedBy(const Behaviour* owner);
// Frees routines that ended; called at the end of each frame.
void Sweep();
void Reset();
int RunningCount();
}  // namespace Routines

}  // namespace Engine
