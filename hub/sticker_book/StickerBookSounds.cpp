/*
 * Plays a sound by its key through the sound manager's shared instance, fetched anew on each call.
 */
#include "hub/sticker_book/StickerBookSounds.h"

#include "modules/sound/Extension.h"
#include "modules/sound/SoundManager.h"

namespace Tovix::Module::StickerBook::Scripts {

void StickerBookSounds::Play(const char* key) { Sound::SoundManager::Instance()->Extension()->Play(key); }

}  // namespace Tovix::Module::StickerBook::Scripts
