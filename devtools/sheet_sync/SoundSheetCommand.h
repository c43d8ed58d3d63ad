#pragma once

#include <cstdio>
#include <string>

// `hospital --sound-sheet download|upload ...`: one download or upload of a sound-table file,
// run from a shell on the headless engine.
struct SoundSheetSettings {
    std::string action;  // "download" or "upload"; empty: no command
    std::string tab;     // the spreadsheet tab
    std::string tablePath;
    std::string sheetUrl;        // the spreadsheet's sharing address
    std::string scriptUrl;       // the web script
    std::string sheetUrlPrefix;  // empty: the tool's own
    std::string category1;
    std::string category2;
    double timeoutSeconds = 30;
};

// What is missing or wrong in the settings of a requested command; empty when it can run.
std::string CheckSoundSheetSettings(const SoundSheetSettings& settings);

// Runs the command on an engine whose modules are installed (headless clock, net, assets): a
// download rebuilds the table file from the tab and replaces the file only when the whole table
// was rebuilt; an upload sends the file's rows. Says what it did on `out`; 0 on success, 1 when
// the spreadsheet did not give or take the rows, 2 when the table file cannot be used.
int RunSoundSheetCommand(const SoundSheetSettings& settings, std::FILE* out);
