#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/TrackEntry.h"

namespace Engine {

class Behaviour;
class Object;
class Skeleton;

enum class ETrackNotification : uint8_t { Start, Interrupt, End, Complete, Event };

// Animations on tracks, and the notifications they raise. Cross-fades are always 0 s: a set
// entry shows at once and a queued entry starts exactly at the end of the one before it.
//
// Per frame the owner calls Update (advance by its delta; notifications are queued), Apply (pose
// the skeleton), then DrainNotifications (listeners run). A listener may set or queue
// animations; what it starts is posed from the next Apply.
//
// Properties an entry keyed go back to the setup pose when code replaces that entry (with
// another animation or the empty one) unless the new animation keys them too; clearing a track
// leaves the pose as last applied. Properties no animation keys keep what code wrote.
class AnimationState {
public:
    // Times closer than this count as the same instant: frame steps of 1/60 s summed in floating
    // point land a hair either side of a key.
    static constexpr double TIME_EPSILON = 1e-6;

    explicit AnimationState(std::shared_ptr<const SkeletonData> data);
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    const SkeletonData& data() const { return *_data; }
    // Names the skeleton in warnings.
    std::string label;

    // Replaces the track's current entry (it is interrupted and ends) and drops the entries
    // queued behind it, which never start. None, with a warning, for an unknown name.
    TrackEntryPtr SetAnimation(int track, std::string_view animationName, bool loop);
    TrackEntryPtr SetAnimation(int track, const Animation& animation, bool loop);
    // Queues after the last entry of the track; on an empty track it is a set (postponed by
    // `delay`). delay <= 0: starts when the previous entry ends (a looping one: at the end of
    // the loop it is in), plus `delay`. delay > 0: that many seconds after the previous entry
    // started.
    TrackEntryPtr AddAnimation(int track, std::string_view animationName, bool loop, float delay);
    TrackEntryPtr AddAnimation(int track, const Animation& animation, bool loop, float delay);
    // The empty animation ("<empty>") at once: the replaced entry's properties go back to setup.
    TrackEntryPtr SetEmptyAnimation(int track, float mixDuration);
    TrackEntryPtr AddEmptyAnimation(int track, float mixDuration, float delay);
    // The track has no entry afterwards; the current one ends; the pose stays as last applied.
    void ClearTrack(int track);
    void ClearTracks();

    // None on an empty track.
    TrackEntryPtr GetCurrent(int track) const;
    int trackCount() const { return static_cast<int>(_tracks.size()); }
    // Duration in seconds of the named animation; 0 with a warning when unknown.
    float GetAnimationDuration(std::string_view animationName) const;

    // Advances every track by `delta` seconds (already scaled). Negative runs backwards down to
    // track time 0, with no completion, event or chaining on the way.
    void Update(double delta);
    // Poses the skeleton from the current entries.
    void Apply(Skeleton& skeleton);
    // Runs the listeners of every notification queued so far, in the order they happened.
    void DrainNotifications();
    // Drops the notifications not yet delivered.
    void ClearNotifications();

    // Back to no tracks and no pending notifications for new data; listeners stay.
    void Reset(std::shared_ptr<const SkeletonData> data);
    // Delivery stops for good once the owner is destroyed (a listener may destroy it), and
    // pauses while an owning behaviour is disabled or inactive.
    void SetOwner(Object* owner);

    // Hear every entry of every track; multicast, duplicates allowed.
    Event<TrackEntry*> onStart;
    Event<TrackEntry*> onInterrupt;
    Event<TrackEntry*> onEnd;
    Event<TrackEntry*> onComplete;
    Event<TrackEntry*, const SkeletonEvent&> onEvent;

private:
    struct Notification {
        ETrackNotification type;
        TrackEntryPtr entry;
        SkeletonEvent event;
    };
    struct Track {
        TrackEntryPtr current;
        std::vector<PropertyKey> toSetup;  // keyed by entries replaced since the last Apply
    };

    // The animation of that name ("<empty>" included); none, with a warning, when there is none.
    const Animation* Find(std::string_view animationName) const;
    Track* TrackAt(int track, bool create);
    TrackEntryPtr NewEntry(int track, const Animation& animation, bool loop);
    void SetCurrent(Track& track, TrackEntryPtr entry, bool cutOff);
    void AdvanceTrack(Track& track, double delta);
    // Moves `entry` forward by `delta`, queueing the events and completions passed on the way.
    void Advance(const TrackEntryPtr& entry, double delta);
    void Queue(ETrackNotification type, const TrackEntryPtr& entry, const SkeletonEvent* event = nullptr);
    void Deliver(const Notification& n);
    void Warn(const std::string& what) const;

    std::shared_ptr<const SkeletonData> _data;
    std::vector<Track> _tracks;
    std::vector<Notification> _queue;
    size_t _drainAt = 0;
    bool _draining = false;
    Ref<Object> _owner;
    bool _hasOwner = false;
    const Behaviour* _gate = nullptr;  // the owner, when it is a behaviour; read only while _owner lives
};

}  // namespace Engine
