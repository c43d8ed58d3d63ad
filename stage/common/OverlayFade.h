#pragma once

#include "engine/core/Action.h"
#include "engine/math/Color.h"

// The stage's own fades on the screen-effect module's overlay: they last 0.8 s, where the
// module's own last 1 s.
namespace OverlayFade {

constexpr float DURATION = 0.8f;

// Colours the overlay (keeping its alpha) and fades it to `alpha`, linear, then runs `then`. The
// fade carries the module's fade id, so a scene change that kills the other tweens spares it.
// Without an overlay `then` runs at once, so no flow waits for a fade that cannot come.
void To(const Engine::Color& color, float alpha, Engine::Action<> then);

}  // namespace OverlayFade
