/*
 * Builds a track entry and turns its track time into a time inside the animation.
 */
#include "engine/skeleton/TrackEntry.h"

#include <algorithm>
#include <cmath>

#include "engine/skeleton/AnimationState.h"

namespace Engine {

TrackEntry::TrackEntry(std::shared_ptr<const SkeletonData> data, const Animation& animation, int trackIndex, bool loop_)
    : loop(loop_), _data(std::move(data)), _animation(&animation), _trackIndex(trackIndex) {}

double TrackEntry::AnimationTime() const {
    const double duration = _animation->duration;
    const double t = std::max(0.0, trackTime);
    if (!loop) return std::min(t, duration);
    if (duration <= 0) return 0;
    // The epsilon counts a time just short of a loop's end as the next loop; the remainder is then
    // slightly negative and clamps to 0.
    const double loops = std::floor((t + AnimationState::TIME_EPSILON) / duration);
    return std::clamp(t - loops * duration, 0.0, duration);
}

}  // namespace Engine
