#pragma once

#include "engine/math/Color32.h"

namespace Tovix::Module::Popup {

using Engine::Color32;

// The look constants of the popups and toasts.
struct Define {
    // The dim's own look comes from the canvas template; these two are kept for the art team.
    static constexpr float DIM_FADE_VALUE = 0.35f;
    static constexpr Color32 ACTIVE_TEXT_COLOR{72, 42, 20, 255};
    static constexpr Color32 INACTIVE_TEXT_COLOR{129, 129, 129, 255};
    static constexpr Color32 TOAST_TEXT_COLOR{255, 255, 255, 255};
    static constexpr Color32 TOAST_BACKGROUND_COLOR{0, 0, 0, 178};
    static constexpr float TOAST_DURATION = 2.0f;
    static constexpr float TOAST_FADEOUT_DURATION = 0.3f;
    static constexpr int TOAST_FONT_SIZE = 26;
    static constexpr float TOAST_BOTTOM_PADDING = 48.5f;
    static constexpr float ADVERTISEMENT_DIM_FADE_VALUE = 150.0f / 255.0f;
};

}  // namespace Tovix::Module::Popup
