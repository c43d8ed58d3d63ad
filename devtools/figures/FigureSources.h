#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

class GameData;

namespace Figures {

using Json = nlohmann::ordered_json;

// Where the descriptions live and where the made files go, inside the assets folder.
inline constexpr const char* SOURCE_DIR = "Figures/Source";
inline constexpr const char* FIGURES_DIR = "Figures";
inline constexpr const char* LOOKS_DIR = "Figures/Looks";
// The tables of scenes.json that the cure scenes and the lobby take; any other table is a scene of
// its own (the intro), whose figures get a file named after it.
inline constexpr const char* CURE_SCENE_KINDS[] = {"hospital", "emergency", "lobby"};
// The owner of the looks every figure shares.
inline constexpr const char* SHARED_LOOKS = "common";

// One doctor or patient: its glyph (the figure table's) and its entry of people.json.
struct Figure {
    std::string name;
    bool doctor = false;
    std::string glyph;
    Json person;
};

// The game's tables as the figures need them.
struct Cure {
    int index = 0;
    std::string name;  // also the stage name of its scene
    bool emergency = false;
    std::vector<std::string> patients;
};

// Everything the figures are made from: the descriptions under SOURCE_DIR, the glyph table
// (looks/figures.json) and the game's cure and patient tables.
struct Sources {
    Json body, looks, motions, moods, scenes;
    // Each ailment's face and, where it is not the face itself, its sign; in cure order.
    struct Ailment {
        std::string face;
        std::string sign;  // empty: the face shows it
    };
    std::map<std::string, Ailment> ailments;
    std::vector<Figure> doctors, patients;  // in the figure table's order (a doctor's place is its index)
    std::vector<Cure> cures;
    // Each patient's ailments, by patient name, in the order of its row.
    std::map<std::string, std::vector<std::string>> patientAilments;
    // A cure's own description (cures/<name>.json), where there is one.
    std::map<std::string, Json> cureFiles;
    // The description of a scene that is no cure (scenes/<name>.json, the intro's dressing), in the
    // form of a cure's; its name is a table of scenes.json beside the three of the cure scenes.
    std::map<std::string, Json> sceneFiles;

    const Figure* FindFigure(const std::string& name) const;
    const Cure* FindCure(const std::string& name) const;
    // The shared looks by name: looks.json "shared", then the ailments' "face_{cure}" and
    // "sign_{cure}", in that order.
    std::vector<std::pair<std::string, Json>> SharedLooks() const;
};

// `j[key]` where `j` has it, else an empty object (list): a reference that is safe to iterate.
const Json& Object(const Json& j, const std::string& key);
const Json& List(const Json& j, const std::string& key);

// `text` with every `token` in it replaced by `value`.
std::string ReplaceAll(std::string text, const std::string& token, const std::string& value);

// A JSON file of the assets folder, comments allowed; none (with a line in `errors`) when it is
// missing or broken.
std::optional<Json> ReadJsonFile(const std::string& assetsDir, const std::string& path,
                                 std::vector<std::string>& errors);

// Reads and cross-checks the sources; every fault goes to `errors`.
Sources ReadSources(const std::string& assetsDir, const GameData& tables, std::vector<std::string>& errors);

}  // namespace Figures
