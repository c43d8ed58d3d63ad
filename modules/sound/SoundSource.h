#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "modules/sound/ESoundType.h"

namespace Tovix::Module::Sound {

// One row of a sound table: what a key plays, on which channel and how. Every field starts zero
// or empty; the table file or the sheet tool fills it in.
struct SoundSource {
    std::string category1;  // grouping labels, for the sheet and authoring only
    std::string category2;
    ESoundType type = ESoundType::Bgm;
    // The clips depend on the language: they come from the language bundle whenever the table is indexed.
    bool localize = false;
    // The clip asset's name; for localized rows a bundle name or a numbered range ("hi1~3").
    std::string fileName;
    std::string ext;     // for the sheet and authoring only
    float delay = 0;     // seconds before every play of the key starts
    bool loop = false;   // effect channel only: music always repeats, narration and UI never do
    float interval = 0;  // a looping effect with an interval above 0 is replayed after this pause
    float volume = 0;    // multiplied by the channel volume when a play starts
    int overlap = 0;     // effect channel: plays of the key that may sound at once; below 0 no limit
    std::string key;
    // Each play picks one at random.
    std::vector<std::shared_ptr<Engine::AudioClip>> clips;
    int idx = 0;           // the row's place in the spreadsheet; playback ignores it
    bool playing = false;  // preview mark of authoring tools; playback ignores it

    bool HasClip() const { return !clips.empty(); }
};

}  // namespace Tovix::Module::Sound
