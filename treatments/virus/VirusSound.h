#pragma once

#include <string>

namespace VirusSound {

// Plays a key of the scene's sound table, for the sounds nothing waits for.
void Play(const std::string& key);

}  // namespace VirusSound
