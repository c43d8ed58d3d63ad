#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Action.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "modules/sound/ESoundType.h"
#include "modules/sound/SoundSourceData.h"

namespace Engine {
class TypeRegistry;
}

// Keeps a sound table and the sound designers' shared spreadsheet in step, through the web
// script published from the spreadsheet: a download rebuilds a table from one tab's rows and
// finds each row's clips in the resource folders; an upload sends a table's rows back. A
// developer starts either by hand (or with `hospital --sound-sheet`); each reports through its
// callback and the log. Every field is set in the scene data.
class GoogleSheetManager : public Engine::Behaviour {
public:
    // A reply's text, or none when no reply came (no connection, unreachable host).
    using ReplyAction = Engine::Action<std::optional<std::string>>;

    // The spreadsheet's sharing address: only the document identifier in it is used.
    std::string GOOGLE_SHEET_URL;
    // What comes before the document identifier in a sharing address, removed wherever it occurs.
    std::string GOOGLE_SHEET_URL_PREFIX = "https://docs.example/spreadsheets/d/";
    // The web script: the base of every request.
    std::string GOOGLE_SCRIPT_APP_URL;
    std::string sheetName;
    std::string category1;
    std::string category2;
    std::shared_ptr<Tovix::Module::Sound::SoundSourceData> data;
    // Download(): request i asks for categoryTop[i] and rebuilds dataTop[i].
    std::vector<std::string> categoryTop;
    std::vector<std::shared_ptr<Tovix::Module::Sound::SoundSourceData>> dataTop;
    std::string BGM_PATH_ROOT = "Sound/BGM";
    std::string EFFECT_PATH_ROOT = "Sound/Effect";
    std::string NARRATION_PATH_ROOT = "Sound/Narration";
    std::string UI_PATH_ROOT = "Sound/UI";
    // Seconds a request may take; a reply that is later counts as none.
    double requestTimeout = 30;

    // Rebuilds every table of dataTop, logging each reply's outcome.
    void Download();
    // One request per entry of `name`; each reply rebuilds its own table, then calls onEnded.
    void DownloadSheetData(Engine::Action<bool> onEnded, std::vector<std::string> name,
                           std::vector<std::shared_ptr<Tovix::Module::Sound::SoundSourceData>> soundData);
    // Rebuilds `data` from the rows of the configured categories.
    void DownloadSheetData(Engine::Action<bool> onEnded);
    // Puts `data` in sheet order and sends its rows; onEnded tells whether the script took them.
    void UploadSheetData(Engine::Action<bool> onEnded);
    // Uploads start with UploadSheetData.
    void Upload();
    // Looks up the clips of every row of `data` again.
    void FindAudioFile();

    // The clips a row names, from its channel's folder: one name, or a numbered range
    // ("step1~4": step1 to step4). Missing clips are left out.
    std::vector<std::shared_ptr<Engine::AudioClip>> GetClipsByName(Tovix::Module::Sound::ESoundType type,
                                                                   const std::string& fileName) const;
    // The folder a channel's clips are looked up in, ending with "/" (empty when none is set).
    std::string RootOf(Tovix::Module::Sound::ESoundType type) const;
    std::string MakeURL() const;
    std::string MakeURL(const std::string& str) const;
    // The quick test a reply must pass to be read at all: text that starts with "{" and ends with "}".
    static bool ValidJson(const std::string& json);

    Engine::Routine CWebGetRequest(ReplyAction cbResult);
    Engine::Routine CWebGetRequest(std::string str, ReplyAction cbResult);
    Engine::Routine CWebPostRequest(std::shared_ptr<Tovix::Module::Sound::SoundSourceData> soundSourceData,
                                    ReplyAction cbResult);

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    void RequestTable(const std::string& category, std::shared_ptr<Tovix::Module::Sound::SoundSourceData> table,
                      Engine::Action<bool> onEnded);
    // False, with the table untouched, for a reply that is not the sheet form.
    bool Rebuild(Tovix::Module::Sound::SoundSourceData& table, const std::string& reply);
    void LogResponse(const std::string& reply) const;
};
