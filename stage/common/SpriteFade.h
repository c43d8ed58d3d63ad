#pragma once

#include "engine/tween/Tween.h"

namespace Engine {
class SpriteRenderer;
}

// The alpha of a sprite renderer to `alpha` over `duration` game seconds, colour kept; the
// renderer is the tween's target, so killing its tweens stops the fade. None for no renderer.
Engine::Tween FadeSprite(Engine::SpriteRenderer* renderer, float alpha, double duration);
