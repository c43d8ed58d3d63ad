#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "modules/sound/SoundSheet.h"
#include "modules/sound/SoundSource.h"

namespace Tovix::Module::Sound {

// The sound table of a scene or area: the authored rows and, once indexed, the key index the
// sound manager plays from. Loaded as a resource from a table file (SoundTableFile.h) and named
// by a field of the scene object that owns it.
class SoundSourceData {
public:
    using Index = std::map<std::string, std::shared_ptr<SoundSource>>;

    std::string name;  // the asset's name, for messages
    std::vector<std::shared_ptr<SoundSource>> soundSourceList;

    // Rebuilds the key index from the list and fetches the clips of localized rows again.
    void Init();
    // The key index; indexes the table first while the index is empty.
    const Index& GetSoundSourcesDic();
    std::shared_ptr<SoundSource> GetSoundSourceByKey(const std::string& key);
    // Replaces the row's clips with those the language bundle holds for its file name.
    void LoadFromBundleSound(SoundSource& row) const;

    // Neither touches the key index; the next Init does.
    void Add(std::shared_ptr<SoundSource> row);
    void Clear();
    // Writes the table back to its file while authoring (see SetAuthoring); in the game it does
    // nothing. The file is replaced whole or not at all; false when it could not be written.
    bool Save() const;
    SoundSheet ToSoundSheet() const;

    // Preview marks for authoring tools.
    void PlayStateForEditor(const std::shared_ptr<SoundSource>& row);
    void ResetPlayStateForEditor();

    // Authoring tools (the sheet tool) switch Save on; the engine reset switches it off again.
    static void SetAuthoring(bool on);
    static bool authoring();
    // The file the table was read from (under the assets folder, or an absolute path), empty for
    // tables made in code.
    std::string sourceFile;

private:
    Index _soundDict;
};

}  // namespace Tovix::Module::Sound
