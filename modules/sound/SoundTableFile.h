#pragma once

#include <memory>
#include <string>

#include "modules/sound/SoundSourceData.h"

namespace Tovix::Module::Sound {

// The sound-table file under assets/ ("Sound/Tables/Lobby.sound.json", loaded as the resource
// "Sound/Tables/Lobby"): one object with `soundSourceList`, one row per entry in list order. A row
// carries every column of the sheet form (category1, category2, type by member name, localize,
// fileName, ext, delay, loop, interval, volume, overlap, key), optionally its sheet position
// `idx`, and `clips`, the resource paths of its clips. Localized rows list no clips: theirs come
// from the language bundle.
//
//   {"soundSourceList": [
//     {"category1": "lobby", "category2": "bgm", "type": "Bgm", "localize": false, "fileName": "bgm_contents",
//      "ext": "ogg", "delay": 0, "loop": true, "interval": 0, "volume": 1, "overlap": -1, "key": "bgm_contents",
//      "idx": 0, "clips": ["Sound/BGM/bgm_contents"]}
//   ]}
class SoundTableFile {
public:
    static constexpr const char* EXTENSION = ".sound.json";

    // None after logging what is wrong, naming the file and the row. A clip path that loads no
    // clip is logged and left out; the row stays.
    static std::shared_ptr<SoundSourceData> Read(const std::string& text, const std::string& file,
                                                 const std::string& name);
    // Rows one a line, members in the order above; clips by the resource path they were loaded from.
    static std::string Write(const SoundSourceData& table);

    // Makes Resources::Load<SoundSourceData>(path) read table files, and the asset checker check
    // them. Calling it again changes nothing.
    static void RegisterLoader();
};

}  // namespace Tovix::Module::Sound
