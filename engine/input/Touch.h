#pragma once

#include "engine/math/Vector2.h"

namespace Engine {

enum class ETouchPhase {
    Began,       // the finger touched down this frame
    Moved,       // its position differs from the last frame's, by any amount
    Stationary,  // down, not moved
    Ended,       // lifted this frame
    Canceled,    // taken away by the system (a call, the app leaving)
};

// One finger in one frame. Positions are pixels with the origin at the bottom left.
struct Touch {
    int fingerId = 0;
    ETouchPhase phase = ETouchPhase::Began;
    Vector2 position;
    Vector2 deltaPosition;  // since the last frame; zero when it began
};

}  // namespace Engine
