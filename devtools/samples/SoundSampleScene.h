#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"

namespace Engine {
class TypeRegistry;
}

namespace Tovix::Module::Sound {

class SoundSourceData;

// The sound module's sample: buttons that start, mute, pause, resume and stop each channel, and
// an effect repeated at an interval.
class SampleScene : public Engine::Behaviour {
public:
    std::shared_ptr<SoundSourceData> soundData;
    std::string testBgmKey;
    std::string testNarrKey;
    std::string testEffKey;
    std::string testUiKey;
    // An effect row that loops with an interval.
    std::string testIntervalKey;

    void Awake() override;

    void OnStartBGM();
    void OnStartNarr();
    void OnStarEffect();
    void OnStartUI();
    void OnMuteBgm();
    void OnMuteNarr();
    void OnMuteEffect();
    void OnMuteUI();
    void OffMuteBgm();
    void OffMuteNarr();
    void OffMuteEffect();
    void OffMuteUI();
    void OnPauseBGM();
    void OnPauseNarr();
    void OnPauseEffect();
    void OnPauseUI();
    void OnResumeBgm();
    void OnResumeNarr();
    void OnResumeEffect();
    void OnResumeUI();
    void OnStopBgm();
    void OnStopNarr();
    void OnStopEffect();
    void OnStopUI();
    void OnPlayEffectLoopWithInterval();
    void OnStopEffectLoopWithInterval();

    static void RegisterType(Engine::TypeRegistry& registry);
};

}  // namespace Tovix::Module::Sound
