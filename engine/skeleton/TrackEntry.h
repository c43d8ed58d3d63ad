#pragma once

#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/SkeletonData.h"

namespace Engine {

class TrackEntry;
using TrackEntryPtr = std::shared_ptr<TrackEntry>;

// One animation played on a track: current, or queued behind the current one. Handed out as a
// shared handle, so code may keep it after the entry has ended; an ended entry just never
// changes or notifies again.
class TrackEntry {
public:
    TrackEntry(std::shared_ptr<const SkeletonData> data, const Animation& animation, int trackIndex, bool loop);

    const Animation& animation() const { return *_animation; }
    const std::string& animationName() const { return _animation->name; }
    float AnimationDuration() const { return _animation->duration; }
    int trackIndex() const { return _trackIndex; }

    bool loop = false;
    // Current entry: seconds left before its track time starts to run. Queued entry: the
    // previous entry's track time at which this one becomes current.
    double delay = 0;
    // Seconds this entry has played (past the end for a non-looping entry that holds its last
    // frame). Writable: code freezes an animation at a chosen frame this way.
    double trackTime = 0;
    // Cross-fades are always 0 s long; these are kept so code can set and read them.
    double mixTime = 0;
    double mixDuration = 0;
    // Multiplies the skeleton's delta for this entry alone.
    float timeScale = 1;

    // Time inside the animation: wrapped for a looping entry, held at the end otherwise.
    double AnimationTime() const;
    // The entry queued to follow this one, if any.
    TrackEntry* next() const { return _next.get(); }

    // Listeners that hear this entry only (a chain's callback sits on its last entry).
    Event<TrackEntry*> onStart;
    Event<TrackEntry*> onInterrupt;
    Event<TrackEntry*> onEnd;
    Event<TrackEntry*> onComplete;
    Event<TrackEntry*, const SkeletonEvent&> onEvent;

private:
    friend class AnimationState;

    std::shared_ptr<const SkeletonData> _data;  // keeps the animation alive with the handle
    const Animation* _animation;
    int _trackIndex;
    TrackEntryPtr _next;
    bool _advanced = false;  // its time has moved forward at least once
    bool _silenced = false;  // cut off by code: its completions and events not yet heard are dropped
};

}  // namespace Engine
