#pragma once

#include <string>
#include <vector>

namespace Tovix::Module::Sound {

// One row of a sound table as the sound designers' spreadsheet holds it: no clips, no sheet
// position, no preview mark. Members in the order the sheet tool writes them.
struct SoundSheetRow {
    std::string category1;
    std::string category2;
    std::string type;  // "Bgm", "Narration", "Effect" or "UI"
    bool localize = false;
    std::string file_name;
    std::string ext;
    float delay = 0;
    bool loop = false;
    float interval = 0;
    float volume = 0;
    int overlap = 0;
    std::string key;

    // For the engine's JSON records (engine/net/Json.h).
    template <class V>
    void Describe(V& v) {
        v.Field("category1", category1);
        v.Field("category2", category2);
        v.Field("type", type);
        v.Field("localize", localize);
        v.Field("file_name", file_name);
        v.Field("ext", ext);
        v.Field("delay", delay);
        v.Field("loop", loop);
        v.Field("interval", interval);
        v.Field("volume", volume);
        v.Field("overlap", overlap);
        v.Field("key", key);
    }
};

// The exchange form of a whole table between the game and the spreadsheet.
struct SoundSheet {
    std::vector<SoundSheetRow> datas;

    template <class V>
    void Describe(V& v) {
        v.Field("datas", datas);
    }
};

}  // namespace Tovix::Module::Sound
