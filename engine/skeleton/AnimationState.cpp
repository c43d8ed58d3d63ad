/*
 * Advances animation entries along numbered tracks, turns the keys and ends they pass into
 * notifications, and poses a skeleton from the tracks' current entries. Update only moves time and
 * appends to _queue, Apply writes the pose, and DrainNotifications then runs the listeners, so no
 * listener runs while the tracks are being walked. Replacements and hand-overs go through
 * SetCurrent, which queues the notifications and records the old entry's properties in toSetup for
 * the next Apply. An entry that is cut off or cleared is marked _silenced, and Deliver uses that
 * mark to drop its completions and events still waiting in the queue.
 */
#include "engine/skeleton/AnimationState.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/Object.h"
#include "engine/skeleton/Skeleton.h"

namespace Engine {

namespace {
// Tracks are few; a track number past this is a slip in the calling code, not a wish.
constexpr int MAX_TRACKS = 64;
// A huge step over a very short looping animation completes at most this many loops at once.
constexpr long long MAX_LOOPS_PER_STEP = 1000;

// Used in pairs, reached at `to` but not at `from`, this picks the keys a step passes. A forward
// step begins where the last one ended, so a key is raised once. If 30 steps of 1/60 s sum to
// 0.4999999999, a key at 0.5 still counts as reached.
bool Reached(double at, double time) { return time >= at - AnimationState::TIME_EPSILON; }
}  // namespace

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data)
    : _data(data ? std::move(data) : SkeletonData::Empty()) {
    // Reads _data, not the parameter, which has been moved from by now when it was not null.
    label = _data->name;
}

void AnimationState::SetOwner(Object* owner) {
    _owner = owner;
    _hasOwner = owner != nullptr;
    // The cast gives null for no owner or an owner that is not a behaviour; delivery then has no
    // on/off switch to obey.
    _gate = dynamic_cast<Behaviour*>(owner);
}

void AnimationState::Warn(const std::string& what) const { Debug::LogWarning("Skeleton \"" + label + "\": " + what); }

const Animation* AnimationState::Find(std::string_view animationName) const {
    // Tested before the data lookup, so "<empty>" works with any skeleton data and raises no
    // warning.
    if (animationName == Animation::EMPTY_NAME) return &Animation::Empty();
    const Animation* animation = _data->FindAnimation(animationName);
    if (animation == nullptr) Warn("no animation named \"" + std::string(animationName) + "\"");
    return animation;
}

// Growing _tracks may move its elements, so the returned pointer is good only until a higher track
// is created. Asking for track 3 on a state with no tracks makes 0 to 3, the lower ones without an
// entry.
AnimationState::Track* AnimationState::TrackAt(int track, bool create) {
    if (track < 0 || track >= MAX_TRACKS) {
        Warn("no track " + std::to_string(track));
        return nullptr;
    }
    if (static_cast<size_t>(track) >= _tracks.size()) {
        if (!create) return nullptr;
        _tracks.resize(static_cast<size_t>(track) + 1);
    }
    return &_tracks[static_cast<size_t>(track)];
}

TrackEntryPtr AnimationState::NewEntry(int track, const Animation& animation, bool loop) {
    return std::make_shared<TrackEntry>(_data, animation, track, loop);
}

TrackEntryPtr AnimationState::SetAnimation(int track, std::string_view animationName, bool loop) {
    const Animation* animation = Find(animationName);
    // Leaves before TrackAt, so an unknown name neither creates the track nor interrupts what
    // plays on it.
    if (animation == nullptr) return nullptr;
    return SetAnimation(track, *animation, loop);
}

TrackEntryPtr AnimationState::SetAnimation(int track, const Animation& animation, bool loop) {
    Track* t = TrackAt(track, true);
    if (t == nullptr) return nullptr;
    // The old entry can live on in the notification queue or with a caller; unlinking here lets go
    // of the entries lined up behind it.
    if (t->current) t->current->_next.reset();
    TrackEntryPtr entry = NewEntry(track, animation, loop);
    SetCurrent(*t, entry, true);
    return entry;
}

TrackEntryPtr AnimationState::AddAnimation(int track, std::string_view animationName, bool loop, float delay) {
    const Animation* animation = Find(animationName);
    if (animation == nullptr) return nullptr;
    return AddAnimation(track, *animation, loop, delay);
}

TrackEntryPtr AnimationState::AddAnimation(int track, const Animation& animation, bool loop, float delay) {
    Track* t = TrackAt(track, true);
    if (t == nullptr) return nullptr;
    TrackEntryPtr entry = NewEntry(track, animation, loop);
    if (!t->current) {
        // With no previous entry to count back from, a negative delay becomes 0. Start is queued
        // at once even when the delay still holds the entry's time.
        entry->delay = std::max(0.0f, delay);
        SetCurrent(*t, entry, false);
        return entry;
    }
    TrackEntry* last = t->current.get();
    while (last->_next) last = last->_next.get();
    // An entry's delay behind another is a point on that other entry's track time. Here it is
    // worked out from where the previous entry ends.
    if (delay <= 0) {
        const double d = last->animation().duration;
        double end;
        if (last->loop && d > 0) {
            // For a 1 s loop at track time 1.3 this gives 1 * (1 + 1) = 2, the end of the running
            // loop. The epsilon makes a time a hair under 2 count as the third loop, giving 3.
            end = d * (1.0 + std::floor((std::max(0.0, last->trackTime) + TIME_EPSILON) / d));
        } else {
            // A finished entry goes on counting: at track time 2.0 with a length of 0.8 the
            // follower is placed at 2.0, not in the past.
            end = std::max(d, last->trackTime);
        }
        entry->delay = std::max(0.0, end + delay);
    } else {
        entry->delay = delay;
    }
    last->_next = entry;
    return entry;
}

TrackEntryPtr AnimationState::SetEmptyAnimation(int track, float mixDuration) {
    TrackEntryPtr entry = SetAnimation(track, Animation::Empty(), false);
    if (entry) entry->mixDuration = mixDuration;
    return entry;
}

TrackEntryPtr AnimationState::AddEmptyAnimation(int track, float mixDuration, float delay) {
    TrackEntryPtr entry = AddAnimation(track, Animation::Empty(), false, delay);
    if (entry) entry->mixDuration = mixDuration;
    return entry;
}

void AnimationState::ClearTrack(int track) {
    if (track < 0 || static_cast<size_t>(track) >= _tracks.size()) return;
    Track& t = _tracks[static_cast<size_t>(track)];
    // Forgetting the pending resets is what leaves the pose as it is; the next Apply would
    // otherwise put those properties back to setup.
    t.toSetup.clear();
    if (!t.current) return;
    TrackEntryPtr old = std::move(t.current);
    t.current = nullptr;
    old->_silenced = true;
    old->_next.reset();
    Queue(ETrackNotification::End, old);
}

void AnimationState::ClearTracks() {
    for (size_t i = 0; i < _tracks.size(); ++i) ClearTrack(static_cast<int>(i));
}

TrackEntryPtr AnimationState::GetCurrent(int track) const {
    if (track < 0 || static_cast<size_t>(track) >= _tracks.size()) return nullptr;
    return _tracks[static_cast<size_t>(track)].current;
}

float AnimationState::GetAnimationDuration(std::string_view animationName) const {
    const Animation* animation = Find(animationName);
    if (animation == nullptr) return 0;
    return animation->duration;
}

// The queue order is Interrupt (only when cut off), End, Start. Without cutOff the old entry is
// not silenced, so a Complete queued for it earlier in the same step is still delivered.
void AnimationState::SetCurrent(Track& track, TrackEntryPtr entry, bool cutOff) {
    if (TrackEntryPtr old = std::move(track.current)) {
        if (cutOff) {
            old->_silenced = true;
            Queue(ETrackNotification::Interrupt, old);
        }
        Queue(ETrackNotification::End, old);
        const auto& keyed = old->animation().keyed;
        // Appended rather than assigned, because several entries may be replaced before the next
        // Apply and the resets of each are owed.
        track.toSetup.insert(track.toSetup.end(), keyed.begin(), keyed.end());
    }
    track.current = std::move(entry);
    Queue(ETrackNotification::Start, track.current);
}

// The references into _tracks stay valid because advancing only queues notifications; a listener
// run here could add a track and move them.
void AnimationState::Update(double delta) {
    for (Track& t : _tracks)
        if (t.current) AdvanceTrack(t, delta);
}

void AnimationState::AdvanceTrack(Track& track, double delta) {
    double d = delta * track.current->timeScale;
    if (d < 0) {
        // Backwards: down to the first frame and no further; nothing is raised on the way.
        track.current->trackTime = std::max(0.0, track.current->trackTime + d);
        return;
    }
    if (d == 0) return;
    // Each pass either finishes or moves to the next queued entry, so this ends; the bound
    // only guards against a pathological chain of zero-length entries.
    for (int pass = 0; pass < 10000; ++pass) {
        // Holds its own share, since SetCurrent takes the entry off the track while this pass is
        // still using it.
        TrackEntryPtr current = track.current;
        if (current->delay > 0) {
            current->delay -= d;
            if (current->delay > TIME_EPSILON) return;
            // Time beyond the delay is played, not lost: 0.010 s of delay against a step of 0.016
            // s leaves 0.006 s for the entry.
            d = std::max(0.0, -current->delay);
            current->delay = 0;
        }
        TrackEntryPtr next = current->_next;
        if (next && Reached(next->delay, current->trackTime + d)) {
            // Splits the step at the hand-over. With the current entry at 0.49, a step of 0.03 and
            // the next one due at 0.5, the old entry gets 0.01 and the new one 0.02.
            const double step = std::max(0.0, next->delay - current->trackTime);
            Advance(current, step);
            d = std::max(0.0, d - step);
            // The delay was a point on the old entry's time; left in place, the next pass would
            // count it down as a fresh wait.
            next->delay = 0;
            current->_next.reset();
            SetCurrent(track, next, false);
            continue;
        }
        Advance(current, d);
        return;
    }
}

void AnimationState::Advance(const TrackEntryPtr& entry, double delta) {
    TrackEntry& e = *entry;
    // A fresh entry still raises what sits at its very first instant, even on a zero step.
    if (delta <= 0 && e._advanced) return;
    const double duration = e.animation().duration;
    // A fresh entry starts two epsilons early, so a key at time 0 is not yet reached at `from` and
    // is raised by the first step.
    const double from = e._advanced ? e.trackTime : e.trackTime - 2 * TIME_EPSILON;
    const double to = e.trackTime + std::max(0.0, delta);
    const auto& events = e.animation().events;

    if (!e.loop || duration <= 0) {
        for (const EventKey& key : events)
            if (Reached(key.time, to) && !Reached(key.time, from)) {
                const SkeletonEvent ev{key.data, key.time, key.intValue, key.floatValue, key.stringValue};
                Queue(ETrackNotification::Event, entry, &ev);
            }
        if (Reached(duration, to) && !Reached(duration, from)) {
            Queue(ETrackNotification::Complete, entry);
        } else if (e.loop && delta > 0) {
            Queue(ETrackNotification::Complete, entry);  // a zero-length loop ends on every step
        }
    } else {
        // Walks the loops the step touches. From 0.9 to 1.6 in a 1 s loop, first is 0 and last is
        // 1: loop 0 raises its end at 1.0, then loop 1 a key at 1.5. The lower bound of 0 covers
        // the slightly negative `from` of a fresh entry.
        long long first = std::max(0LL, static_cast<long long>(std::floor((from + TIME_EPSILON) / duration)));
        const long long last = static_cast<long long>(std::floor((to + TIME_EPSILON) / duration));
        first = std::max(first, last - MAX_LOOPS_PER_STEP);
        for (long long loop = first; loop <= last; ++loop) {
            const double base = static_cast<double>(loop) * duration;
            for (const EventKey& key : events) {
                const double at = base + key.time;
                if (Reached(at, to) && !Reached(at, from)) {
                    const SkeletonEvent ev{key.data, key.time, key.intValue, key.floatValue, key.stringValue};
                    Queue(ETrackNotification::Event, entry, &ev);
                }
            }
            const double end = base + duration;
            if (Reached(end, to) && !Reached(end, from)) Queue(ETrackNotification::Complete, entry);
        }
    }
    e.trackTime = to;
    e.mixTime += std::max(0.0, delta);
    e._advanced = true;
}

void AnimationState::Apply(Skeleton& skeleton) {
    // Bone and slot indices belong to this state's data.
    if (&skeleton.data() != _data.get()) return;
    // All resets come before any posing; done track by track, a later track's reset could wipe
    // what an earlier one had just posed.
    for (Track& t : _tracks) {
        for (const PropertyKey& key : t.toSetup) ResetPropertyToSetup(skeleton, key);
        t.toSetup.clear();
    }
    for (Track& t : _tracks) {
        if (!t.current || t.current->delay > 0) continue;
        // Tracks are applied in rising order, so where two key the same property the higher track
        // has the last word.
        t.current->animation().Apply(skeleton, static_cast<float>(t.current->AnimationTime()));
    }
}

void AnimationState::Queue(ETrackNotification type, const TrackEntryPtr& entry, const SkeletonEvent* event) {
    _queue.push_back({type, entry, event != nullptr ? *event : SkeletonEvent{}});
}

void AnimationState::DrainNotifications() {
    if (_draining) return;  // a listener's own changes are heard later in this same drain
    _draining = true;
    while (_drainAt < _queue.size()) {
        if (_hasOwner && !_owner) {
            _drainAt = _queue.size();  // destroyed: nothing more is heard
            break;
        }
        // Switched off by a listener: the rest is heard when the skeleton runs again.
        if (_gate != nullptr && !_gate->isActiveAndEnabled()) break;
        // Copied, because a listener may queue more and reallocate _queue. The index moves on
        // before delivery, so a listener calling ClearNotifications can set it back to 0
        // undisturbed.
        const Notification n = _queue[_drainAt++];
        Deliver(n);
    }
    // Only the delivered front is removed; what a switched-off owner has not heard stays for the
    // next drain.
    _queue.erase(_queue.begin(), _queue.begin() + static_cast<std::ptrdiff_t>(_drainAt));
    _drainAt = 0;
    _draining = false;
}

void AnimationState::ClearNotifications() {
    _queue.clear();
    _drainAt = 0;
}

// The entry's own listeners run before the state's. The silenced test comes once, ahead of both,
// so an entry listener that replaces the entry does not hide the same completion from the state's
// listeners.
void AnimationState::Deliver(const Notification& n) {
    TrackEntry* e = n.entry.get();
    switch (n.type) {
        case ETrackNotification::Start:
            e->onStart.Invoke(e);
            onStart.Invoke(e);
            break;
        case ETrackNotification::Interrupt:
            e->onInterrupt.Invoke(e);
            onInterrupt.Invoke(e);
            break;
        case ETrackNotification::End:
            e->onEnd.Invoke(e);
            onEnd.Invoke(e);
            break;
        case ETrackNotification::Complete:
            // A replaced or cleared entry completes nothing: flows wait on real completions.
            if (e->_silenced) return;
            e->onComplete.Invoke(e);
            onComplete.Invoke(e);
            break;
        case ETrackNotification::Event:
            if (e->_silenced) return;
            e->onEvent.Invoke(e, n.event);
            onEvent.Invoke(e, n.event);
            break;
    }
}

// The old entries go without an End notification, and the owner set earlier stays in force.
void AnimationState::Reset(std::shared_ptr<const SkeletonData> data) {
    _data = data ? std::move(data) : SkeletonData::Empty();
    label = _data->name;
    _tracks.clear();
    ClearNotifications();
}

}  // namespace Engine
