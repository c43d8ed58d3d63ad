/*
 * Passes the key to the sound manager and returns nothing, so callers cannot wait on the sound.
 */
#include "treatments/virus/VirusSound.h"

#include "modules/sound/Extension.h"
#include "modules/sound/SoundManager.h"

namespace VirusSound {

void Play(const std::string& key) { Tovix::Module::Sound::SoundManager::Instance()->Extension()->Play(key); }

}  // namespace VirusSound
