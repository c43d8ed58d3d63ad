#pragma once

#include <cstdint>

namespace Tovix::Module::ScreenEffect {

// The scene-transition kind the module's samples pick; kept for the whole process so that a
// choice made in one scene is still there in the next.
class ScreenData {
public:
    enum class ScreenEffectType : int32_t {
        None = -1,
        Fade = 0,
        LoadingSpine = 1,
        LoadingProgress = 2,
        LoadingAnimation = 3,
        Length = 4,
    };

    static inline ScreenEffectType curScreenEffectType = ScreenEffectType::Fade;
};

}  // namespace Tovix::Module::ScreenEffect
