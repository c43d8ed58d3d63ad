/*
 * Turns the descriptions in the assets folder into a complete set of generated files in memory,
 * and compares such a set with the tree or writes it there. SetMaker reads the sources, has
 * FigureBuilder build one skeleton per figure and scene, and adds the looks, a sample scene and
 * the opening sound tables. Faults collect in one list, and a single one leaves the set without
 * files. Differences and WriteFigureSet share LeftOver, which relies on Owned to tell made files
 * from sources. Callers need to look at a set's errors before writing it, since an empty set makes
 * the owned files in the figures folder count as left over.
 */
#include "devtools/figures/FigureSet.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "devtools/figures/FigureBuilder.h"
#include "devtools/figures/FigureSources.h"
#include "devtools/figures/JsonLayout.h"
#include "devtools/figures/OpeningSounds.h"
#include "engine/assets/Resources.h"

namespace Figures {

namespace {

namespace fs = std::filesystem;

constexpr const char* SAMPLE_SCENE = "Scenes/FigureSample.scene.json";
constexpr const char* LOOK_EXTENSION = ".sprite.json";

// `value` with every token replaced, in member names too.
Json Substitute(const Json& value, const std::map<std::string, std::string>& tokens) {
    auto text = [&](std::string s) {
        // Tokens are replaced one after another in the map's order, {cure}, {figure}, {prefix},
        // each in the result of the one before. With the cold and bell, {prefix}/{figure} becomes
        // game01_cold/bell.
        for (const auto& [token, with] : tokens) s = ReplaceAll(s, token, with);
        return s;
    };
    if (value.is_string()) return text(value.get<std::string>());
    if (value.is_array()) {
        Json out = Json::array();
        for (const Json& item : value) out.push_back(Substitute(item, tokens));
        return out;
    }
    if (value.is_object()) {
        Json out = Json::object();
        for (const auto& [key, item] : value.items()) out[text(key)] = Substitute(item, tokens);
        return out;
    }
    return value;
}

// A cure's additions for everyone ("all") with one figure's own on top: lists joined, named
// entries of the figure replacing those of everyone.
Json Merge(const Json& all, const Json& own) {
    Json out = all.is_object() ? all : Json::object();
    if (!own.is_object()) return out;
    // Slots [a] for everyone and [b] for bell give [a, b]. An object is merged one level deep: if
    // both have an animation joy, bell's joy replaces the other entry whole and the remaining
    // names stay. A member only the figure has, or one whose kind differs, is taken from the
    // figure.
    for (const auto& [key, value] : own.items()) {
        if (value.is_array() && out.contains(key) && out[key].is_array()) {
            for (const Json& item : value) out[key].push_back(item);
        } else if (value.is_object() && out.contains(key) && out[key].is_object()) {
            for (const auto& [name, item] : value.items()) out[key][name] = item;
        } else {
            out[key] = value;
        }
    }
    return out;
}

std::string SkeletonText(const Json& file) {
    return LayOut(file, [](const std::string& key) {
        if (key == "skins" || key == "animations") return 4;
        return key == "skeleton" ? 0 : 1;
    });
}

std::string TwoDigits(int n) {
    char text[16];
    // Two is the least width: 3 gives 03, 12 stays 12 and 100 would give 100.
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

// The animation prefix of a cure's scene: "game" and the cure's number, two digits, then its
// name ("game01_cold"). Emergency cures name theirs in their description.
std::string CurePrefix(const Cure& cure, const Json* description) {
    // A prefix in the description wins, for an ordinary cure as well. Without one, index 2 and the
    // name virus give game03_virus, since index counts from 0. An emergency cure gets an empty
    // prefix, and then its description can only replace animations the file already has.
    if (description != nullptr && description->contains("prefix")) return description->value("prefix", "");
    if (cure.emergency) return "";
    return "game" + TwoDigits(cure.index + 1) + "_" + cure.name;
}

// Gathers one set of files. Building goes on after a fault and puts it in _errors, so one run can
// report several. Make moves the files out at its end, so an object is meant for a single call.
class SetMaker {
public:
    SetMaker(const std::string& assetsDir, const GameData& tables)
        : _sources(ReadSources(assetsDir, tables, _errors)) {}

    FigureSet Make() {
        if (!_errors.empty()) return {{}, _errors};
        for (const Cure& cure : _sources.cures) MakeCure(cure);
        for (const Figure& doctor : _sources.doctors) {
            Skeleton(doctor, "hospital", Object(Object(_sources.scenes, "hospital"), "doctor"), {}, nullptr);
            Skeleton(doctor, "emergency", Object(Object(_sources.scenes, "emergency"), "doctor"), {}, nullptr);
            Skeleton(doctor, "lobby", Object(Object(_sources.scenes, "lobby"), "doctor"), {}, nullptr);
        }
        for (const Figure& patient : _sources.patients)
            Skeleton(patient, "lobby", Object(Object(_sources.scenes, "lobby"), "patient"),
                     _sources.patientAilments[patient.name], nullptr);
        // Tables whose names are in CURE_SCENE_KINDS are passed over here; any other table in
        // scenes.json is a scene of its own, so adding one there is enough to get its files.
        if (_sources.scenes.is_object())
            for (const auto& [scene, table] : _sources.scenes.items())
                if (!std::count(std::begin(CURE_SCENE_KINDS), std::end(CURE_SCENE_KINDS), scene))
                    MakeScene(scene, table);
        // Looks wait until all skeletons are built, so a picture shown by several of them gives
        // one file. The region name is the path without its extension, such as
        // Figures/Looks/intro/cap.
        for (const auto& [region, look] : _looks) Add(region + LOOK_EXTENSION, look.dump() + "\n");
        Add(SAMPLE_SCENE, SampleScene());
        for (MadeFile& table : MakeOpeningSounds(_sources)) Add(table.path, table.text);
        std::sort(_files.begin(), _files.end(), [](const MadeFile& a, const MadeFile& b) { return a.path < b.path; });
        return {_errors.empty() ? std::move(_files) : std::vector<MadeFile>{}, _errors};
    }

private:
    // looks points into the description or at the local `none` of the method that made this, so a
    // CureAdditions must not outlive that call. section is a copy with its tokens already
    // replaced.
    struct CureAdditions {
        const Json* looks;
        std::string prefix;
        Json section;
    };

    // Patients of the cure get a skeleton with or without a description, doctors only when it has
    // a doctors member, even an empty one.
    void MakeCure(const Cure& cure) {
        const auto it = _sources.cureFiles.find(cure.name);
        const Json* description = it != _sources.cureFiles.end() ? &it->second : nullptr;
        const char* kind = cure.emergency ? "emergency" : "hospital";
        const std::string where = std::string(SOURCE_DIR) + "/cures/" + cure.name + ".json: ";
        const std::string prefix = CurePrefix(cure, description);
        // A mistyped member such as "patient" would otherwise be passed over, and its additions
        // would be absent from the files without a word.
        if (description != nullptr)
            for (const auto& [key, value] : description->items())
                if (key != "prefix" && key != "looks" && key != "patients" && key != "doctors")
                    _errors.push_back(where + "unknown member \"" + key + "\" (prefix, looks, patients, doctors)");
        const Json none = Json::object();
        const Json& looks = description != nullptr ? Object(*description, "looks") : none;
        if (description != nullptr) {
            for (const auto& [name, section] : Object(*description, "patients").items())
                if (name != "all" && !std::count(cure.patients.begin(), cure.patients.end(), name))
                    _errors.push_back(where + name + " is not one of this cure's patients");
            for (const auto& [name, section] : Object(*description, "doctors").items())
                if (name != "all" && (_sources.FindFigure(name) == nullptr || !_sources.FindFigure(name)->doctor))
                    _errors.push_back(where + name + " is not a doctor");
        }
        auto additions = [&](const char* group, const Figure& figure) -> std::optional<CureAdditions> {
            if (description == nullptr || !description->contains(group)) return std::nullopt;
            const Json& byName = (*description)[group];
            // Names are matched before tokens are replaced. An entry arm_band_{figure} for
            // everyone and one called arm_band_bell for bell are two names in Merge and meet only
            // in Substitute, where the one met later stays.
            const Json merged = Merge(Object(byName, "all"), Object(byName, figure.name));
            const std::map<std::string, std::string> tokens = {
                {"{figure}", figure.name}, {"{cure}", cure.name}, {"{prefix}", prefix}};
            return CureAdditions{&looks, prefix, Substitute(merged, tokens)};
        };
        for (const std::string& name : cure.patients) {
            const Figure* patient = _sources.FindFigure(name);
            if (patient == nullptr) continue;
            auto extra = additions("patients", *patient);
            Skeleton(*patient, cure.name, Object(Object(_sources.scenes, kind), "patient"), {cure.name},
                     extra ? &*extra : nullptr);
        }
        for (const Figure& doctor : _sources.doctors) {
            auto extra = additions("doctors", doctor);
            if (extra) Skeleton(doctor, cure.name, Object(Object(_sources.scenes, kind), "doctor"), {}, &*extra);
        }
    }

    // A scene that is no cure: every doctor (every patient) gets a file of its own when the scene's
    // table has animations for doctors (patients), with what its description adds on top.
    void MakeScene(const std::string& scene, const Json& table) {
        const auto it = _sources.sceneFiles.find(scene);
        const Json* description = it != _sources.sceneFiles.end() ? &it->second : nullptr;
        const std::string where = std::string(SOURCE_DIR) + "/scenes/" + scene + ".json: ";
        if (description != nullptr)
            for (const auto& [key, value] : description->items())
                if (key != "looks" && key != "patients" && key != "doctors")
                    _errors.push_back(where + "unknown member \"" + key + "\" (looks, patients, doctors)");
        const Json none = Json::object();
        const Json& looks = description != nullptr ? Object(*description, "looks") : none;
        // {prefix} is no token here and the prefix handed on is empty, so a scene's description
        // can replace animations of its table but not add new ones. {cure} gives the scene's name,
        // for example intro.
        auto additions = [&](const char* group, const Figure& figure) -> std::optional<CureAdditions> {
            if (description == nullptr || !description->contains(group)) return std::nullopt;
            const Json& byName = (*description)[group];
            const Json merged = Merge(Object(byName, "all"), Object(byName, figure.name));
            const std::map<std::string, std::string> tokens = {{"{figure}", figure.name}, {"{cure}", scene}};
            return CureAdditions{&looks, "", Substitute(merged, tokens)};
        };
        if (description != nullptr)
            for (const char* group : {"doctors", "patients"})
                for (const auto& [name, section] : Object(*description, group).items())
                    if (name != "all" && _sources.FindFigure(name) == nullptr)
                        _errors.push_back(where + name + " is no doctor or patient of the game");
        if (table.contains("doctor"))
            for (const Figure& doctor : _sources.doctors) {
                auto extra = additions("doctors", doctor);
                Skeleton(doctor, scene, Object(table, "doctor"), {}, extra ? &*extra : nullptr);
            }
        if (table.contains("patient"))
            for (const Figure& patient : _sources.patients) {
                auto extra = additions("patients", patient);
                Skeleton(patient, scene, Object(table, "patient"), {}, extra ? &*extra : nullptr);
            }
    }

    void Skeleton(const Figure& figure, const std::string& scene, const Json& animations,
                  const std::vector<std::string>& cures, const CureAdditions* extra) {
        const std::string label = figure.name + "_" + scene;
        FigureBuilder builder(_sources, figure, label);
        // The table's animations go in first, because AddCure accepts a name outside the prefix
        // only if the file already has it.
        builder.AddAnimations(animations, cures);
        if (extra != nullptr) builder.AddCure(extra->section, scene, *extra->looks, extra->prefix);
        auto file = builder.Finish(_errors);
        if (!file) return;
        Add(std::string(FIGURES_DIR) + "/" + figure.name + "/" + label + ".json", SkeletonText(*file));
        for (const auto& [region, look] : builder.looks()) {
            // emplace keeps the first description of a region. When bell_cold and rou_cold both
            // show runny_nose, the second finds it there with an equal description and nothing
            // happens. A different one would leave one of the skeletons with the wrong picture, so
            // it is a fault.
            auto [it, added] = _looks.emplace(region, look);
            if (!added && it->second != look) _errors.push_back(region + ": two different looks under one name");
        }
    }

    void Add(const std::string& path, std::string text) { _files.push_back({path, std::move(text)}); }

    // Every figure twice, side by side: above as the openings show it (the doctor at the desk, the
    // patient unwell), below as the endings do (the doctor pleased, the patient cured).
    std::string SampleScene() {
        struct Shown {
            std::string skeleton, above, below;
        };
        std::vector<Shown> shown;
        for (const Figure& doctor : _sources.doctors)
            shown.push_back({doctor.name + "/" + doctor.name + "_hospital", "common01_op/idle", "common01_ed/ending"});
        for (const Figure& patient : _sources.patients) {
            // The first cure the patient is one of the two patients of.
            const auto treats = [&](const Cure& c) {
                return std::count(c.patients.begin(), c.patients.end(), patient.name) > 0;
            };
            const auto cure = std::find_if(_sources.cures.begin(), _sources.cures.end(), treats);
            if (cure == _sources.cures.end()) continue;
            const std::string file = patient.name + "/" + patient.name + "_" + cure->name;
            if (cure->emergency)
                shown.push_back({file, "common03_emergency_op_" + cure->name + "/pain",
                                 "common03_emergency_ed_" + cure->name + "/ending"});
            else
                shown.push_back({file, "common01_op_" + cure->name + "/idle", "common01_ed_" + cure->name + "/ending"});
        }
        Json objects = Json::array();
        objects.push_back(
            {{"name", "Main Camera"},
             {"tag", "MainCamera"},
             {"transform", {{"position", {0, 0, -10}}}},
             {"components",
              {{{"type", "Camera"}, {"fields", {{"backgroundColor", "#e3f2fdff"}}}}, {{"type", "CameraAutoAspect"}}}}});
        // The figures are spread evenly from -5.85 to 5.85. With seven of them the step is 11.7 /
        // 6 = 1.95, giving -5.85, -3.9, -1.95 and so on. A single one stands at -5.85, and the
        // test for more than one avoids dividing by zero.
        const double left = -5.85, step = shown.size() > 1 ? 11.7 / static_cast<double>(shown.size() - 1) : 0;
        for (const auto& [row, y] : {std::pair{0, 0.45}, std::pair{1, -3.15}})
            for (size_t i = 0; i < shown.size(); ++i) {
                const Shown& s = shown[i];
                const std::string name = s.skeleton.substr(0, s.skeleton.find('/')) + (row == 0 ? "_before" : "_after");
                objects.push_back(
                    {{"name", name},
                     {"transform", {{"position", {Tidy(left + step * static_cast<double>(i)), y}}, {"scale", 0.75}}},
                     {"components",
                      {{{"type", "SkeletonAnimation"},
                        {"fields",
                         {{"skeletonDataAsset", std::string(FIGURES_DIR) + "/" + s.skeleton},
                          {"animationName", row == 0 ? s.above : s.below},
                          {"loop", true},
                          {"sortingOrder", static_cast<int>(i)}}}}}}});
            }
        return "// Every doctor and patient of the game, made by the figure maker (devtools/figures): above as\n"
               "// the openings show them, below as the endings do. Not on the game's road: --scene FigureSample.\n" +
               LayOut(Json{{"objects", objects}}, [](const std::string&) { return 1; });
    }

    // _errors has to be declared before _sources: members are initialised in order of declaration,
    // and the constructor passes _errors to ReadSources while it makes _sources.
    std::vector<std::string> _errors;
    Sources _sources;
    std::vector<MadeFile> _files;
    std::map<std::string, Json> _looks;
};

bool Owned(const std::string& path) {
    const std::string figures = std::string(FIGURES_DIR) + "/";
    // WriteFigureSet removes what is owned and not made, so a file added by hand in the figures
    // folder is deleted by the next write unless it is under the sources or is README.md. The
    // slash at the end of each prefix keeps out a neighbour with a longer name, such as Figures2.
    if (path.starts_with(figures))
        return !path.starts_with(std::string(SOURCE_DIR) + "/") && path != figures + "README.md";
    return path == SAMPLE_SCENE || IsOpeningSoundTable(path);
}

// The files under the maker's folders that it did not make this time.
std::vector<std::string> LeftOver(const FigureSet& set, const std::string& assetsDir) {
    std::set<std::string> made;
    for (const MadeFile& f : set.files) made.insert(f.path);
    std::vector<std::string> out;
    const fs::path figures = fs::path(assetsDir) / FIGURES_DIR;
    // Without the folder nothing can be left over, and the iterator below would throw.
    if (!fs::is_directory(figures)) return out;
    for (const auto& entry : fs::recursive_directory_iterator(figures)) {
        if (!entry.is_regular_file()) continue;
        // The paths in the set are relative to the assets folder and use forward slashes, so the
        // one found here is brought to that form on every platform before it is looked up.
        const std::string path = entry.path().lexically_relative(assetsDir).generic_string();
        if (Owned(path) && !made.contains(path)) out.push_back(path);
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

FigureSet MakeFigureSet(const std::string& assetsDir, const GameData& tables) {
    // The constructor reads the sources, so both reading and building are covered. An exception
    // takes the faults gathered so far with it, and the set returned has this one only.
    try {
        return SetMaker(assetsDir, tables).Make();
    } catch (const Json::exception& e) {
        // A member of the wrong kind somewhere in the descriptions (a number for a name, ...).
        return {{}, {std::string(SOURCE_DIR) + ": a value of the wrong kind (" + e.what() + ")"}};
    }
}

bool MadeByFigureMaker(const std::string& path) { return Owned(path); }

std::vector<std::string> Differences(const FigureSet& set, const std::string& assetsDir) {
    std::vector<std::string> out;
    for (const MadeFile& f : set.files) {
        auto text = Engine::ReadWholeFile((fs::path(assetsDir) / f.path).string());
        if (!text) {
            out.push_back("missing " + f.path);
        } else if (*text != f.text) {
            out.push_back("differs " + f.path);
        }
    }
    for (const std::string& path : LeftOver(set, assetsDir)) out.push_back("left over " + path);
    return out;
}

bool WriteFigureSet(const FigureSet& set, const std::string& assetsDir, std::vector<std::string>& errors) {
    for (const MadeFile& f : set.files) {
        const fs::path file = fs::path(assetsDir) / f.path;
        // A missing file gives no text, which equals no string, so it is written. A file that
        // already has the right text is not touched and keeps its time stamp.
        if (Engine::ReadWholeFile(file.string()) == f.text) continue;
        std::error_code ec;
        // A folder that cannot be made is not reported here: the stream then fails to open, and
        // the check after the write names the file.
        fs::create_directories(file.parent_path(), ec);
        // Binary mode keeps each newline as one byte on every platform, so the file equals its
        // text when it is compared later.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << f.text;
        if (!out) errors.push_back(f.path + ": cannot be written");
    }
    for (const std::string& path : LeftOver(set, assetsDir)) {
        std::error_code ec;
        if (!fs::remove(fs::path(assetsDir) / path, ec)) errors.push_back(path + ": cannot be removed");
    }
    // errors is the caller's list: entries it held before the call make the result false as well.
    return errors.empty();
}

}  // namespace Figures
