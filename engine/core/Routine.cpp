/*
 * Keeps started routines as heap records in one static list and decides when each resumes.
 * StartCoroutine takes over the coroutine frame and runs it at once to its first co_await, which
 * writes the wait into the record through the detail functions. The routine phase resumes records
 * whose wait is over; EndOfFrame waits belong to the other phase. An ended routine loses its frame
 * but its flagged record stays listed until Sweep, so bodies can start and stop routines while a
 * phase walks the list.
 */
#include "engine/core/Routine.h"

#include <algorithm>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/HandlerCall.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"

namespace Engine {

enum class EWait { None, GameTime, RealTime, NextFrame, EndOfFrame, Predicate, Routine };

struct RoutineRecord {
    uint64_t id = 0;
    Routine::Handle handle;
    const Behaviour* owner = nullptr;
    Ref<Behaviour> ownerRef;
    EWait wait = EWait::None;
    double since = 0;
    double seconds = 0;
    int frame = 0;        // frame in which the current wait began
    uint64_t ticket = 0;  // order in which waits began, for end-of-frame waits
    std::function<bool()> predicate;
    bool negate = false;
    uint64_t awaited = 0;
    // True while the body is on the call stack, when its frame must not be destroyed nor its
    // record deleted.
    bool executing = false;
    bool finished = false;
    bool stopped = false;
};

namespace {
struct Scheduler {
    std::vector<RoutineRecord*> routines;  // in start order
    uint64_t nextId = 1;
    uint64_t nextTicket = 1;
    bool needsSweep = false;
};
Scheduler& S() {
    static Scheduler s;
    return s;
}

RoutineRecord* FindRecord(uint64_t id) {
    for (RoutineRecord* r : S().routines)
        if (r->id == id) return r;
    return nullptr;
}

bool IsLive(const RoutineRecord* r) { return !r->finished && !r->stopped; }

void DestroyFrame(RoutineRecord* r) {
    if (r->handle) {
        // The handle is cleared before destroy, since destructors of the body's locals run there
        // and may come back to this record.
        auto h = r->handle;
        r->handle = nullptr;
        h.destroy();
    }
}

void Stop(RoutineRecord* r) {
    if (!IsLive(r)) return;
    r->stopped = true;
    r->predicate = nullptr;
    S().needsSweep = true;
    // A routine that stops itself runs on to its next wait and ends there.
    if (!r->executing) DestroyFrame(r);
}

// The body runs until its next co_await, which fills in a new wait, or to its end. A routine
// stopped from within its own body is freed here once control is back.
void Resume(RoutineRecord* r) {
    r->executing = true;
    r->wait = EWait::None;
    r->handle.resume();
    r->executing = false;
    if (r->handle && r->handle.done()) {
        r->finished = true;
        S().needsSweep = true;
        DestroyFrame(r);
    } else if (r->stopped) {
        DestroyFrame(r);
    }
}

// Looks at the object's active state, not at whether the behaviour is enabled, so disabling alone
// ends nothing.
bool OwnerGone(const RoutineRecord* r) {
    const Behaviour* b = r->ownerRef.Get();
    return !b || !b->gameObject() || !b->gameObject()->activeInHierarchy();
}

bool Ready(RoutineRecord* r) {
    switch (r->wait) {
        case EWait::None:
        case EWait::NextFrame:
            return true;
        case EWait::GameTime:
            // The small tolerance absorbs rounding: sixty steps of 1/60 may add up to just under
            // 1.0.
            return Time::timeAsDouble() - r->since >= r->seconds - 1e-9;
        case EWait::RealTime:
            return Time::unscaledTimeAsDouble() - r->since >= r->seconds - 1e-9;
        case EWait::EndOfFrame:
            return false;
        case EWait::Predicate: {
            const bool v = r->predicate ? r->predicate() : true;
            return r->negate ? !v : v;
        }
        case EWait::Routine: {
            const RoutineRecord* other = FindRecord(r->awaited);
            // A missing record counts as ended, because Sweep deletes finished ones; awaiting an
            // empty handle (id 0) therefore passes too.
            return !other || !IsLive(other);
        }
    }
    return true;
}

void BeginWait(RoutineRecord* r, EWait kind) {
    r->wait = kind;
    r->frame = Time::frameCount();
    r->ticket = S().nextTicket++;
}
}  // namespace

Routine::~Routine() {
    if (_handle) _handle.destroy();
}

bool Coroutine::IsRunning() const {
    const RoutineRecord* r = _id ? FindRecord(_id) : nullptr;
    return r && IsLive(r);
}

namespace detail {
void WaitTime(RoutineRecord* r, double seconds, bool realTime) {
    BeginWait(r, realTime ? EWait::RealTime : EWait::GameTime);
    r->seconds = seconds;
    r->since = realTime ? Time::unscaledTimeAsDouble() : Time::timeAsDouble();
}
void WaitFrame(RoutineRecord* r, bool endOfFrame) { BeginWait(r, endOfFrame ? EWait::EndOfFrame : EWait::NextFrame); }
void WaitPredicate(RoutineRecord* r, std::function<bool()> p, bool negate) {
    BeginWait(r, EWait::Predicate);
    r->predicate = std::move(p);
    r->negate = negate;
}
void WaitRoutine(RoutineRecord* r, uint64_t id) {
    BeginWait(r, EWait::Routine);
    r->awaited = id;
}
// Runs inside the promise's exception handler; when it returns, the coroutine goes to its final
// suspend point, so Resume finds it done and ends it.
void RoutineFailed(RoutineRecord* r) {
    const std::string what = CurrentExceptionText();
    const std::string owner = r && r->ownerRef ? r->ownerRef->name() : std::string("?");
    Debug::LogError("Routine on '" + owner + "' failed: " + what);
}
}  // namespace detail

Coroutine Behaviour::StartCoroutine(Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    if (IsDestroyed() || !gameObject() || !gameObject()->activeInHierarchy()) {
        Debug::LogError("Coroutine couldn't be started because the game object '" + name() + "' is inactive!");
        // Release took the frame away from the Routine, so a refused start has to free it here.
        h.destroy();
        return {};
    }
    auto* r = new RoutineRecord();
    r->id = S().nextId++;
    r->handle = h;
    r->owner = this;
    r->ownerRef = Ref<Behaviour>(this);
    // The record must be linked and listed before Resume, as the first co_await writes through it
    // and a nested start lands after it in the list.
    h.promise().record = r;
    S().routines.push_back(r);
    const uint64_t id = r->id;
    Resume(r);
    return Coroutine(id);
}

void Behaviour::StopCoroutine(const Coroutine& handle) {
    if (!handle) return;
    RoutineRecord* r = FindRecord(handle.Id());
    if (r && r->owner == this) Stop(r);
}

void Behaviour::StopAllCoroutines() { Routines::StopOwnedBy(this); }

namespace Routines {

void RunRoutinePhase() {
    auto& list = S().routines;
    const int frame = Time::frameCount();
    // Routines started during this phase are first examined in the next frame.
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineRecord* r = list[i];
        if (!IsLive(r)) continue;
        if (OwnerGone(r)) {
            Stop(r);
            continue;
        }
        // A wait begun in frame 5 has r->frame 5 and is first tested in frame 6, even
        // WaitForSeconds(0).
        if (r->wait == EWait::EndOfFrame || r->frame >= frame) continue;
        if (Ready(r)) Resume(r);
    }
}

void RunEndOfFramePhase() {
    auto& list = S().routines;
    // Only waits that began before this phase resume now.
    const uint64_t ticket = S().nextTicket;
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineRecord* r = list[i];
        // If nextTicket was 8 on entry, a wait begun during this phase gets 8 or more and is left
        // for the next one.
        if (!IsLive(r) || r->wait != EWait::EndOfFrame || r->ticket >= ticket) continue;
        if (OwnerGone(r)) {
            Stop(r);
            continue;
        }
        Resume(r);
    }
}

void StopOwnedBy(const Behaviour* owner) {
    for (RoutineRecord* r : S().routines)
        if (r->owner == owner) Stop(r);
}

void Sweep() {
    auto& s = S();
    if (!s.needsSweep) return;
    s.needsSweep = false;
    auto& list = s.routines;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [](RoutineRecord* r) {
                                  // An executing record stays, because Resume still writes to it
                                  // after the body suspends.
                                  if (IsLive(r) || r->executing) return false;
                                  DestroyFrame(r);
                                  delete r;
                                  return true;
                              }),
               list.end());
}

void Reset() {
    auto& s = S();
    for (RoutineRecord* r : s.routines) {
        DestroyFrame(r);
        delete r;
    }
    // nextId is left running, so a handle from before the reset can't match a routine started
    // later.
    s.routines.clear();
    s.needsSweep = false;
}

int RunningCount() {
    int n = 0;
    for (const RoutineRecord* r : S().routines)
        if (IsLive(r)) ++n;
    return n;
}

}  // namespace Routines

}  // namespace Engine
