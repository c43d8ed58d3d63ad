/*
 * Plays the drag demonstration as one coroutine that changes sprite, opacity, trail and position
 * in turn. PlayFingerMove starts it and keeps the handle that StopFingerMove needs; the callback
 * runs only when the coroutine reaches its end. Start leaves the finger transparent until then.
 */
#include "stage/tools/TutorialFinger.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Color.h"
#include "engine/path/BezierPath.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "stage/common/SpriteFade.h"

namespace {
// As long as PAUSE, so at normal time scale a fade is over when the pause after it ends.
constexpr double FADE_TIME = 0.3;
constexpr double PAUSE = 0.3;
}  // namespace

void TutorialFinger::Start() {
    if (render) render->color = Engine::Color(1, 1, 1, 0);
    SetTrail(false);
}

void TutorialFinger::SetTrail(bool on) {
    if (trail) trail->SetEnabled(on);
}

void TutorialFinger::PlayFingerMove(float time, Engine::Action<> act, float backDelay) {
    myCoroutine = StartCoroutine(CFingerMove(time, std::move(act), backDelay));
}

void TutorialFinger::StopFingerMove() {
    if (myCoroutine) StopCoroutine(myCoroutine);
}

void TutorialFinger::SetFingerSprite(int index) {
    if (render && index >= 0 && index < static_cast<int>(sprites.size())) render->sprite = sprites[index];
}

void TutorialFinger::SetFingerPosition(float ratio) {
    if (bezier) transform()->SetPosition(bezier->GetPointAtFraction(ratio, PATH_RESOLUTION));
}

Engine::Routine TutorialFinger::CFingerMove(float time, Engine::Action<> act, float backDelay) {
    // Drops what is left of an earlier trail before the finger jumps back to the start.
    if (trail) trail->Clear();
    SetFingerPosition(0);
    SetFingerSprite(LIFTED);
    FadeSprite(render.Get(), 1, FADE_TIME);
    co_await Engine::WaitForSecondsRealtime(PAUSE);

    SetFingerSprite(PRESSED);
    co_await Engine::WaitForSecondsRealtime(PAUSE);

    SetTrail(true);
    float elapsed = 0;
    for (;;) {
        // Time is added before the first move, so the slide's first frame already leaves the
        // start.
        elapsed += Engine::Time::deltaTime();
        // A zero or negative time ends the slide at once and is never divided by.
        if (time <= 0 || elapsed / time >= 1) break;
        SetFingerPosition(elapsed / time);
        co_await Engine::WaitForNextFrame();
    }
    // The loop breaks before placing the finger at the end, so the last step is set here.
    SetFingerPosition(1);
    co_await Engine::WaitForSecondsRealtime(PAUSE);

    SetFingerSprite(LIFTED);
    co_await Engine::WaitForSecondsRealtime(PAUSE);

    FadeSprite(render.Get(), 0, FADE_TIME);
    co_await Engine::WaitForSecondsRealtime(PAUSE);

    // Turned off only after the fade out, so the trail stays visible while the finger lifts.
    SetTrail(false);
    co_await Engine::WaitForSecondsRealtime(backDelay);
    act.Invoke();
}

void TutorialFinger::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<TutorialFinger>("TutorialFinger")
        .Base<Engine::Behaviour>()
        .Field("sprites", &TutorialFinger::sprites)
        .Field("render", &TutorialFinger::render)
        .Field("bezier", &TutorialFinger::bezier)
        .Field("trail", &TutorialFinger::trail);
}
