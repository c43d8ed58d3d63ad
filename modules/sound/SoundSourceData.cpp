/*
 * Keeps a sound table as an ordered list of rows plus an index from key to row, and carries the
 * table out to its file and to the spreadsheet form. Lookups go through the index, which Init
 * builds from the list on first need or on request; the remaining methods work on the list itself.
 * List and index share the same row objects, so changing a row's settings shows in both. Writing
 * to disk happens only while the process-wide authoring switch is on.
 */
#include "modules/sound/SoundSourceData.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/assets/Resources.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/FrameLoop.h"
#include "modules/sound/BundleClips.h"
#include "modules/sound/SoundTableFile.h"
#include "modules/sound/Util.h"

namespace Tovix::Module::Sound {

namespace {
bool g_authoring = false;
}  // namespace

// Starts from an empty index each time, so running it again reloads the clips of localized rows.
// Null rows are skipped, and a repeated key is skipped before its clips are loaded.
void SoundSourceData::Init() {
    _soundDict.clear();
    for (const auto& row : soundSourceList) {
        if (!row) continue;
        if (_soundDict.count(row->key)) {
            // The first row of a key wins; the later ones are never played.
            Engine::Debug::LogError("중복키가 사용되었습니다. " + row->key);
            continue;
        }
        if (row->localize) LoadFromBundleSound(*row);
        _soundDict.emplace(row->key, row);
    }
}

// An empty index counts as not built yet, so the first lookup builds it without an explicit Init.
const SoundSourceData::Index& SoundSourceData::GetSoundSourcesDic() {
    if (_soundDict.empty()) Init();
    return _soundDict;
}

std::shared_ptr<SoundSource> SoundSourceData::GetSoundSourceByKey(const std::string& key) {
    const Index& index = GetSoundSourcesDic();
    auto it = index.find(key);
    return it == index.end() ? nullptr : it->second;
}

// Replaces the row's clips as a whole, even when the name cannot be read, so none from an earlier
// language stay behind. A name the bundle has no clip for is left out, so a range may yield fewer
// clips than names.
void SoundSourceData::LoadFromBundleSound(SoundSource& row) const {
    std::vector<std::shared_ptr<Engine::AudioClip>> clips;
    const auto names = Util::ExpandFileName(row.fileName);
    if (!names) {
        Engine::Debug::LogError(Engine::Format(
            "{0}: the range \"{1}\" of the key {2} cannot be read; it gets no clips.", name, row.fileName, row.key));
    } else {
        for (const std::string& clipName : *names)
            if (auto clip = BundleClips::GetAudioClipByName(clipName)) clips.push_back(std::move(clip));
    }
    row.clips = std::move(clips);
}

// Changes only the list; an index already built learns of the row at the next Init.
void SoundSourceData::Add(std::shared_ptr<SoundSource> row) { soundSourceList.push_back(std::move(row)); }

void SoundSourceData::Clear() { soundSourceList.clear(); }

// True also means there was nothing to do: authoring is off, no source file is set, or a relative
// path has no resource root to start from. With root "/data", the file "sound/a" is written to
// "/data/sound/a".
bool SoundSourceData::Save() const {
    if (!g_authoring || sourceFile.empty()) return true;
    const bool absolute = !sourceFile.empty() && sourceFile.front() == '/';
    if (!absolute && Engine::Resources::root().empty()) return true;
    const std::string path = absolute ? sourceFile : Engine::Resources::root() + "/" + sourceFile;
    // Written beside the table and renamed over it, so a failed or cut-off write never leaves
    // half a table where a good one was.
    const std::string temporary = path + ".saving";
    bool written = false;
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << SoundTableFile::Write(*this);
        // Pushes buffered text out now, so that a full disk shows in the stream state read next.
        out.flush();
        written = static_cast<bool>(out);
    }
    std::error_code error;
    // The stream was closed at the end of the block above, so the complete file is what gets
    // renamed.
    if (written) std::filesystem::rename(temporary, path, error);
    if (!written || error) {
        std::filesystem::remove(temporary, error);
        Engine::Debug::LogError("Could not write the sound table " + path);
        return false;
    }
    return true;
}

// Walks the list, not the index, so rows with a repeated key are exported too, in list order.
SoundSheet SoundSourceData::ToSoundSheet() const {
    SoundSheet sheet;
    for (const auto& row : soundSourceList) {
        if (!row) continue;
        SoundSheetRow out;
        out.category1 = row->category1;
        out.category2 = row->category2;
        out.type = ToString(row->type);
        out.localize = row->localize;
        out.file_name = row->fileName;
        out.ext = row->ext;
        out.delay = row->delay;
        out.loop = row->loop;
        out.interval = row->interval;
        out.volume = row->volume;
        out.overlap = row->overlap;
        out.key = row->key;
        sheet.datas.push_back(std::move(out));
    }
    return sheet;
}

void SoundSourceData::PlayStateForEditor(const std::shared_ptr<SoundSource>& row) {
    if (!row) return;
    row->playing = true;
    // Takes out every entry pointing to this row before putting it in front, so it is listed once.
    // Being first, it also wins over other rows of its key at the next Init.
    soundSourceList.erase(std::remove(soundSourceList.begin(), soundSourceList.end(), row), soundSourceList.end());
    soundSourceList.insert(soundSourceList.begin(), row);
    Engine::Debug::Log(Engine::Format(
        "<color={0}>Play Sound.</color>  type:<b>{1}</b> : key:<b>{2}</b>  fileName:<b>{3}</b>  ext:<b>{4}</b>  "
        "delay:<b>{5}</b>  interval:<b>{6}</b> localize:<b>{7}</b>  loop:<b>{8}</b>  clipCount:<b>{9}</b>",
        row->HasClip() ? "green" : "red", ToString(row->type), row->key, row->fileName, row->ext, row->delay,
        row->interval, row->localize, row->loop, static_cast<int>(row->clips.size())));
}

void SoundSourceData::ResetPlayStateForEditor() {
    for (const auto& row : soundSourceList)
        if (row) row->playing = false;
}

void SoundSourceData::SetAuthoring(bool on) {
    // A local static is initialized once, so the reset is registered on the first call only,
    // however often the switch is flipped.
    static const bool resetRegistered = [] {
        Engine::RegisterReset("sound.authoring", [] { g_authoring = false; });
        return true;
    }();
    (void)resetRegistered;
    g_authoring = on;
}

bool SoundSourceData::authoring() { return g_authoring; }

}  // namespace Tovix::Module::Sound
