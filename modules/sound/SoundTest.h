#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSettings.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Action.h"
#include "engine/testing/EngineTest.h"
#include "modules/sound/Extension.h"
#include "modules/sound/SoundManager.h"
#include "modules/sound/SoundSourceData.h"

namespace Tovix::Module::Sound::Testing {

// One step of the headless clock.
inline constexpr double FRAME = 1.0 / 60;

// How often and when (audio clock) a callback ran.
struct Calls {
    int count = 0;
    double at = -1;
};

// A callback that counts into `calls`, which must outlive it.
inline Engine::Action<> Count(Calls& calls) {
    return Engine::Action<>::Unowned([&calls] {
        ++calls.count;
        calls.at = Engine::AudioSettings::dspTime();
    });
}

// Headless engine with audio and the sound module's types; tables are built in code from
// generated clips, and a stand-in language bundle serves localized clips by name.
class SoundTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override;

    static SoundManager* Manager() { return SoundManager::Instance(); }
    static Sound::Extension* Sound() { return SoundManager::Instance()->Extension(); }
    // The sounds below a channel's root, in creation order, and the audio source of one.
    static std::vector<SourceObject*> Sounds(ESoundType channel) { return Manager()->GetSounds(channel); }
    static Engine::AudioSource* SourceOf(SourceObject* sound) { return sound->GetComponent<Engine::AudioSource>(); }

    // A clip of exactly that length, named as given (the play record's file name).
    static std::shared_ptr<Engine::AudioClip> Clip(const std::string& name, double seconds);
    // A row with one clip "<key>.clip": volume 1, no overlap limit, no delay.
    static SoundSource Row(ESoundType type, const std::string& key, double clipSeconds);
    static std::shared_ptr<SoundSourceData> Table(const std::vector<SoundSource>& rows);
    // Makes a table of these rows current.
    std::shared_ptr<SoundSourceData> UseTable(const std::vector<SoundSource>& rows);

    // The stand-in bundle: these clip names exist in it from now on.
    void PutInBundle(const std::vector<std::string>& names, double seconds = 1.0);

    // Steps until the clock reads `seconds` (whole frames).
    void StepTo(double seconds);
    static double Now();

    std::map<std::string, std::shared_ptr<Engine::AudioClip>> bundle;
};

}  // namespace Tovix::Module::Sound::Testing
