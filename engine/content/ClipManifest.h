#pragma once

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace Engine {

// What a listed clip without a file is made of.
struct ClipEntry {
    double seconds = 0;
    EGeneratedTone tone = EGeneratedTone::Silence;
};

// `clips.json` at the top of the assets folder: the sounds we have no recording of yet, by
// resource path or bundle asset name, so that timing behaves as in the real game:
//   {"PopupResources/Sound/DefaultButton": {"seconds": 0.2, "sound": "ui"},
//    "bgm_home": {"seconds": 64, "sound": "music"},
//    "narr_hospital_{0:D3}_{1}": {"seconds": 3.5, "sound": "narration", "values": [[17, 42], ["cold", "stomach"]]}}
// A number is the length in seconds (silence). "sound" makes what suits the clip's channel, drawn
// from its name: "music" a looping tune, "narration" a voice-like babble, "effect" a short blip
// ("tone": true says the same), "ui" a click; "silence" is the default. A name with placeholders ({0}, or {0:D3} for at
// least three digits) stands for every name its "values" make, one list per placeholder in order: [from, to], two
// integers, for every number in between (both ends included), or a list of texts. A file of the name always wins over
// the manifest.
class ClipManifest {
public:
    // Reads a manifest; every fault goes to `errors` (named after `file`) and its entry is left out.
    static ClipManifest Read(const nlohmann::json& table, const std::string& file, std::vector<std::string>& errors);

    std::optional<ClipEntry> Find(std::string_view name) const;
    size_t size() const { return _entries.size(); }

    // The manifest of the assets folder, read on first use after the folder changes; a fault in it
    // is logged once.
    static const ClipManifest& Current();
    static void Reset();
    // A generated clip for a listed name (named after its last part), or null when it is not listed.
    // Resources and language bundles both ask this for clips they have no file of.
    static std::unique_ptr<AudioClip> MakeListedClip(const std::string& name);

    static constexpr const char* FILE_NAME = "clips.json";
    // One placeholder name must not turn into millions of clips by a slip of the keyboard.
    static constexpr size_t MAX_NAMES_PER_KEY = 100000;

private:
    std::map<std::string, ClipEntry, std::less<>> _entries;
};

}  // namespace Engine
