#pragma once

#include <string>

#include "engine/core/Action.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"

namespace Engine {
class Behaviour;
class Transform;
}  // namespace Engine

// What the lobby's pieces share: playing a key of the lobby's sound table, and the trail of
// sparkles that flies from where experience was earned to the gauge's icon.
namespace LobbyTail {

// The effect numbers of the lobby's effect list.
inline constexpr int BURST_EFFECT = 0;
inline constexpr int TRAIL_EFFECT = 1;
inline constexpr int LANDING_EFFECT = 2;
inline constexpr double FLIGHT_SECONDS = 0.7;
inline constexpr double AFTERGLOW_SECONDS = 2.0;

void Play(const std::string& key, Engine::Action<> onEnded = {});
void Stop(const std::string& key);

// A burst at `start`; with `withTrail`, a trail too, started on `owner` in place of the one
// `running` names, flying to `goal` (its position as it moves).
void Start(Engine::Behaviour* owner, Engine::Coroutine& running, const Engine::Vector3& start, Engine::Transform* goal,
           bool withTrail);

}  // namespace LobbyTail
