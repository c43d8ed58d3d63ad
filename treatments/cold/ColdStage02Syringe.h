#pragma once

#include "engine/core/Action.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Sequence.h"

namespace Engine {
class TypeRegistry;
}

// The syringe plunger, on the object that carries its touch target. The child pushes it by
// dragging: each drag event moves it toward `goalPos` by the share of the drag that points there,
// never farther than `speed`; on the drag event after it comes within 0.01 it calls `callback`,
// snaps onto the goal and takes no more touches. A nudge to the left and back guides the child.
//
// Owners follow one protocol: set `callback` before switching the plunger's touch on; nudge once
// with SetFirstGaudiAni when the syringe has reached the arm; on a press stop their own guide and
// call StopGuide and keep the pointer's screen position; on each drag call SetDistance with the
// kept and the current position and keep the current one; on release call SetGaudiAni.
class ColdStage02Syringe : public Engine::Behaviour {
public:
    static constexpr float ARRIVED = 0.01f;
    static constexpr float NUDGE = -0.1f;
    static constexpr float NUDGE_LEG = 0.2f;
    static constexpr float GUIDE_WAIT = 4;
    static constexpr const char* INJECT_KEY = "cold_needle_inject";

    // In the parent's local coordinates.
    Engine::Vector3 goalPos;
    // The longest step of one drag event, in local units.
    float speed = 0.02f;
    Engine::Sequence seq;
    Engine::Action<> callback;

    // One nudge, then `callback`; also builds the looping guide into `seq` (a new sequence when
    // none lives).
    void SetFirstGaudiAni(Engine::Action<> callback);
    // A new looping guide in `seq`; the one before is forgotten, not stopped.
    void SetGaudiAni();
    void StopGuide();
    // `start` and `end`: the previous and the current pointer position, in screen pixels.
    void SetDistance(const Engine::Vector3& start, const Engine::Vector3& end);
    // `goal`: the unit direction toward goalPos; `ratio`: the share of the drag along it.
    void Move(const Engine::Vector3& goal, float ratio);

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    Engine::Tween Nudge();
    void LoopGuide(Engine::Sequence guide);
};
