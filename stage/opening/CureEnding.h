#pragma once

#include <cstdint>

namespace Engine {
class Behaviour;
class SkeletonAnimation;
}  // namespace Engine

// What every cure's ending does whichever opening class plays it: it dresses the patient with the
// look the treatment left on the stage manager, pays the lobby through the stored "resultExp",
// celebrates and goes back to the lobby.
namespace CureEnding {

constexpr int32_t HOSPITAL_EXP = 5;
constexpr int32_t EMERGENCY_EXP = 7;
constexpr int CELEBRATION_EFFECT = 1;
constexpr float CELEBRATION_AGAIN = 2;
constexpr float LEAVE_DELAY = 2;

// The skin named by StageManager.endingSkin, with the slots back at their set-up, then each
// (slot, attachment) pair of endingSlot ("slot,attachment,slot,attachment,") in order.
void Dress(Engine::SkeletonAnimation* patient);
// Empties the ending look, so one left by an earlier scene never reaches this scene's ending.
void ClearLook();
// Stored and saved at once: the lobby is paid even if the app is closed before it loads.
void Pay(int32_t exp);
// The celebration at the world origin, and again 2 s later.
void Celebrate();
// 2 s later the lobby, behind the loading picture; nothing once `owner` is gone.
void LeaveForLobby(Engine::Behaviour* owner);

}  // namespace CureEnding
