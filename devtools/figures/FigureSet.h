#pragma once

#include <string>
#include <vector>

class GameData;

namespace Figures {

// A file the figure maker writes, by its path inside the assets folder.
struct MadeFile {
    std::string path;
    std::string text;
};

// Everything the figure maker makes from the descriptions under Figures/Source, the glyph table
// and the game's tables: a skeleton file per figure and scene (Figures/<figure>/<figure>_<scene>.json),
// the looks of their regions (Figures/Looks/<owner>/<look>.sprite.json), the sample scene that
// shows every figure, and the sound tables of the openings and endings.
struct FigureSet {
    std::vector<MadeFile> files;
    std::vector<std::string> errors;
};

FigureSet MakeFigureSet(const std::string& assetsDir, const GameData& tables);

// Whether the maker owns the file at `path` (inside the assets folder): it writes it, and a file
// there it did not make is left over from an earlier set.
bool MadeByFigureMaker(const std::string& path);

// How the assets folder differs from the set: "missing P", "differs P", "left over P".
std::vector<std::string> Differences(const FigureSet& set, const std::string& assetsDir);
// Writes the set and removes what is left over; false (with lines in `errors`) on a failure.
bool WriteFigureSet(const FigureSet& set, const std::string& assetsDir, std::vector<std::string>& errors);

}  // namespace Figures
