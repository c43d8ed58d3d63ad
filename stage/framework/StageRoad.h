#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Event.h"

namespace Engine {
class GameObject;
}

// How far a cure got: the stage manager raises stageEntered at every stage entry (index and the
// stage's object name) and every step holder raises stepBegun as each step begins (its number and
// object). The headless road prints both.
namespace StageRoad {

Engine::Event<int32_t, std::string>& stageEntered();
Engine::Event<int32_t, std::string>& stepBegun();
// What a holder calls as it starts step `step`, carried by `object`.
void AnnounceStep(int32_t step, const Engine::GameObject* object);

}  // namespace StageRoad
