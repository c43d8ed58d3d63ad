// Sound tables as the sound module reads them (clip paths resolve in the game's folder).
#include "fuzz/FuzzSetup.h"
#include "modules/sound/SoundTableFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Tovix::Module::Sound::SoundTableFile::Read(Fuzz::Text(data, size), "Sound/Tables/Fuzz.sound.json", "Fuzz");
    return 0;
}
