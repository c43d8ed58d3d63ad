#pragma once

#include <memory>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace Engine {
class BezierPath;
class Sprite;
class SpriteRenderer;
class TrailRenderer;
class TypeRegistry;
}  // namespace Engine

// A finger that shows the child a drag: it fades in at the start of a path, presses, slides
// along the path leaving a trail, lifts and fades out. The pauses count real seconds and the
// slide game time.
class TutorialFinger : public Engine::Behaviour {
public:
    static constexpr int PATH_RESOLUTION = 500;
    static constexpr int LIFTED = 0;
    static constexpr int PRESSED = 1;

    // [0] lifted, [1] pressed.
    std::vector<std::shared_ptr<Engine::Sprite>> sprites;
    Engine::Ref<Engine::SpriteRenderer> render;
    Engine::Ref<Engine::BezierPath> bezier;
    Engine::Ref<Engine::TrailRenderer> trail;
    // The last demonstration started; an earlier one still running is no longer stoppable.
    Engine::Coroutine myCoroutine;

    void Start() override;

    // Slides along the path in `time` seconds, then waits `backDelay` after fading out and calls `act`.
    void PlayFingerMove(float time, Engine::Action<> act = {}, float backDelay = 0);
    // Leaves the finger as it is at this moment.
    void StopFingerMove();
    void SetFingerSprite(int index);
    void SetFingerPosition(float ratio);

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    Engine::Routine CFingerMove(float time, Engine::Action<> act, float backDelay);
    void SetTrail(bool on);
};
