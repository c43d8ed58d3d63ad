/*
 * Gives the sound tests a headless engine with audio, tables built in code and clips served by
 * name from the fixture's own map. SetUp has to run first, since it installs audio and registers
 * the types. A test then makes a table of rows current and steps frames until the audio clock
 * reaches the moment to check.
 */
#include "modules/sound/SoundTest.h"

#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSettings.h"
#include "engine/core/TypeRegistry.h"
#include "modules/sound/BundleClips.h"
#include "modules/sound/SoundTypes.h"

namespace Tovix::Module::Sound::Testing {

void SoundTest::SetUp() {
    EngineTest::SetUp();
    Engine::InstallAudio();
    Engine::RegisterAudioTypes(Engine::TypeRegistry::Instance());
    RegisterSoundTypes(Engine::TypeRegistry::Instance());
    // Reads `bundle` at each call, so clips put in after SetUp are found too; an unlisted name
    // gives null.
    BundleClips::SetLookup([this](const std::string& name) -> std::shared_ptr<Engine::AudioClip> {
        auto it = bundle.find(name);
        return it == bundle.end() ? nullptr : it->second;
    });
}

std::shared_ptr<Engine::AudioClip> SoundTest::Clip(const std::string& name, double seconds) {
    return Engine::AudioClip::Generated(name, seconds);
}

SoundSource SoundTest::Row(ESoundType type, const std::string& key, double clipSeconds) {
    SoundSource row;
    row.type = type;
    row.key = key;
    // The file name is the bare key, not the clip's name: key "a" holds the clip "a.clip".
    row.fileName = key;
    row.volume = 1;
    row.overlap = -1;
    row.clips.push_back(Clip(key + ".clip", clipSeconds));
    return row;
}

std::shared_ptr<SoundSourceData> SoundTest::Table(const std::vector<SoundSource>& rows) {
    auto table = std::make_shared<SoundSourceData>();
    table->name = "test";
    // Each row is copied into its own shared object, so later changes to the caller's rows don't
    // reach the table.
    for (const SoundSource& row : rows) table->Add(std::make_shared<SoundSource>(row));
    return table;
}

std::shared_ptr<SoundSourceData> SoundTest::UseTable(const std::vector<SoundSource>& rows) {
    auto table = Table(rows);
    Manager()->InitSoundSourceData(table);
    return table;
}

void SoundTest::PutInBundle(const std::vector<std::string>& names, double seconds) {
    for (const std::string& name : names) bundle[name] = Clip(name, seconds);
}

// The 1e-9 slack absorbs rounding in the clock, which could otherwise cost an extra frame. A time
// already reached steps nothing.
void SoundTest::StepTo(double seconds) {
    while (Now() < seconds - 1e-9) StepFrames(1);
}

double SoundTest::Now() { return Engine::AudioSettings::dspTime(); }

}  // namespace Tovix::Module::Sound::Testing
