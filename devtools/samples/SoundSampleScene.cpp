/*
 * Connects a sample scene's buttons to the shared SoundManager. Awake hands over the scene's sound
 * data, and after that each handler passes a single call on: starting a sound goes through the
 * manager's extension with a key held by the scene, while muting, pausing, resuming and stopping
 * act on a whole group of sounds at once. RegisterType makes the data, the keys and the handlers
 * known by name.
 */
#include "devtools/samples/SoundSampleScene.h"

#include "engine/core/TypeRegistry.h"
#include "modules/sound/Extension.h"
#include "modules/sound/SoundManager.h"
#include "modules/sound/SoundSourceData.h"

namespace Tovix::Module::Sound {

namespace {
SoundManager* Sounds() { return SoundManager::Instance(); }
}  // namespace

// Done in Awake so that the data is with the manager before a button can ask for one of its keys.
void SampleScene::Awake() { Sounds()->InitSoundSourceData(soundData); }

// The start handlers differ only in the key they pass. The key is a registered field, so another
// sound can be tried without changing code.
void SampleScene::OnStartBGM() { Sounds()->Extension()->Play(testBgmKey); }
void SampleScene::OnStartNarr() { Sounds()->Extension()->Play(testNarrKey); }
void SampleScene::OnStarEffect() { Sounds()->Extension()->Play(testEffKey); }
void SampleScene::OnStartUI() { Sounds()->Extension()->Play(testUiKey); }
// From here to OnStopUI the handlers take no key: each reaches all sounds of its group, including
// those this scene did not start.
void SampleScene::OnMuteBgm() { Sounds()->MuteOnAllBgm(); }
void SampleScene::OnMuteNarr() { Sounds()->MuteOnAllNarr(); }
void SampleScene::OnMuteEffect() { Sounds()->MuteOnAllEffect(); }
void SampleScene::OnMuteUI() { Sounds()->MuteOnAllUI(); }
void SampleScene::OffMuteBgm() { Sounds()->MuteOffAllBgm(); }
void SampleScene::OffMuteNarr() { Sounds()->MuteOffAllNarr(); }
void SampleScene::OffMuteEffect() { Sounds()->MuteOffAllEffect(); }
void SampleScene::OffMuteUI() { Sounds()->MuteOffAllUI(); }
void SampleScene::OnPauseBGM() { Sounds()->PauseAllBgm(); }
void SampleScene::OnPauseNarr() { Sounds()->PauseAllNarr(); }
void SampleScene::OnPauseEffect() { Sounds()->PauseAllEffect(); }
void SampleScene::OnPauseUI() { Sounds()->PauseAllUI(); }
void SampleScene::OnResumeBgm() { Sounds()->ResumeAllBgm(); }
void SampleScene::OnResumeNarr() { Sounds()->ResumeAllNarr(); }
void SampleScene::OnResumeEffect() { Sounds()->ResumeAllEffect(); }
void SampleScene::OnResumeUI() { Sounds()->ResumeAllUI(); }
void SampleScene::OnStopBgm() { Sounds()->StopAllBgm(); }
void SampleScene::OnStopNarr() { Sounds()->StopAllNarr(); }
void SampleScene::OnStopEffect() { Sounds()->StopAllEffect(); }
void SampleScene::OnStopUI() { Sounds()->StopAllUI(); }
void SampleScene::OnPlayEffectLoopWithInterval() { Sounds()->Extension()->Play(testIntervalKey); }
// Unlike the stop handlers above, this stops by key, so other effects play on. The key must be the
// one its start handler used.
void SampleScene::OnStopEffectLoopWithInterval() { Sounds()->Extension()->Stop(testIntervalKey); }

void SampleScene::RegisterType(Engine::TypeRegistry& registry) {
    // Registered with a prefix, as other modules have a SampleScene too. The result is kept in a
    // variable because the loop at the end adds the methods to it.
    auto type = registry.Register<SampleScene>("Sound.SampleScene");
    type.Base<Engine::Behaviour>()
        .Field("soundData", &SampleScene::soundData)
        .Field("testBgmKey", &SampleScene::testBgmKey)
        .Field("testNarrKey", &SampleScene::testNarrKey)
        .Field("testEffKey", &SampleScene::testEffKey)
        .Field("testUiKey", &SampleScene::testUiKey)
        .Field("testIntervalKey", &SampleScene::testIntervalKey);
    // Pairs a name with a pointer to a member function; all handlers take nothing and return
    // nothing, so one pointer type fits them all.
    struct Handler {
        const char* name;
        void (SampleScene::*method)();
    };
    // A new handler needs a row here, or it is not registered. The name is plain text that the
    // compiler does not compare with the method beside it, so a renamed method needs its string
    // looked at as well. Unusual spellings such as OnStarEffect are the same in both.
    static constexpr Handler HANDLERS[] = {
        {"OnStartBGM", &SampleScene::OnStartBGM},
        {"OnStartNarr", &SampleScene::OnStartNarr},
        {"OnStarEffect", &SampleScene::OnStarEffect},
        {"OnStartUI", &SampleScene::OnStartUI},
        {"OnMuteBgm", &SampleScene::OnMuteBgm},
        {"OnMuteNarr", &SampleScene::OnMuteNarr},
        {"OnMuteEffect", &SampleScene::OnMuteEffect},
        {"OnMuteUI", &SampleScene::OnMuteUI},
        {"OffMuteBgm", &SampleScene::OffMuteBgm},
        {"OffMuteNarr", &SampleScene::OffMuteNarr},
        {"OffMuteEffect", &SampleScene::OffMuteEffect},
        {"OffMuteUI", &SampleScene::OffMuteUI},
        {"OnPauseBGM", &SampleScene::OnPauseBGM},
        {"OnPauseNarr", &SampleScene::OnPauseNarr},
        {"OnPauseEffect", &SampleScene::OnPauseEffect},
        {"OnPauseUI", &SampleScene::OnPauseUI},
        {"OnResumeBgm", &SampleScene::OnResumeBgm},
        {"OnResumeNarr", &SampleScene::OnResumeNarr},
        {"OnResumeEffect", &SampleScene::OnResumeEffect},
        {"OnResumeUI", &SampleScene::OnResumeUI},
        {"OnStopBgm", &SampleScene::OnStopBgm},
        {"OnStopNarr", &SampleScene::OnStopNarr},
        {"OnStopEffect", &SampleScene::OnStopEffect},
        {"OnStopUI", &SampleScene::OnStopUI},
        {"OnPlayEffectLoopWithInterval", &SampleScene::OnPlayEffectLoopWithInterval},
        {"OnStopEffectLoopWithInterval", &SampleScene::OnStopEffectLoopWithInterval},
    };
    // Registers the rows one by one, in the order of the table.
    for (const Handler& h : HANDLERS) type.Method(h.name, h.method);
}

}  // namespace Tovix::Module::Sound
