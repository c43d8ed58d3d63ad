#pragma once

// The cold patients' animations and the event their nose blow raises.
namespace ColdAnimations {

constexpr const char* IDLE = "game01_cold/idle";
constexpr const char* NOSE = "game01_cold/nose";
constexpr const char* CLOSE_EYES = "game01_cold/closeeyes";
constexpr const char* OPEN_MOUTH = "game01_cold/openmouth";
constexpr const char* EAT = "game01_cold/eat";
constexpr const char* JOY = "game01_cold/joy";
constexpr const char* NOSE_EVENT = "nose";

}  // namespace ColdAnimations
