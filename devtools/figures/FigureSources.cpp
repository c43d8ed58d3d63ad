/*
 * Reads the figure descriptions and the glyph table and combines them with the game's cure and
 * patient tables into one Sources value. ReadSources drives the work in a fixed order: cures come
 * first, because cure files are accepted only under a name FindCure knows, and doctors and
 * patients come before people.json is searched for names that belong to neither. Faults found in
 * the entries become lines in `errors` instead of stopping at the first, so the returned value can
 * be partial. Object, List and Text answer a missing key with an empty value, which lets nested
 * lookups be chained without checks between them.
 */
#include "devtools/figures/FigureSources.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "engine/assets/Resources.h"
#include "stage/framework/GameData.h"

namespace Figures {

namespace {

namespace fs = std::filesystem;

// The reference points into `j` or at one static empty string, so it must not outlive `j`. A
// missing key and a value of another type look the same to the caller.
const std::string& Text(const Json& j, const char* key) {
    static const std::string none;
    auto it = j.find(key);
    return (it != j.end() && it->is_string()) ? it->get_ref<const std::string&>() : none;
}

// Writes `out` only once the checks have passed, and stops at the first failure, so a figure gets
// at most one line from here.
bool ReadFigure(const Json& person, const std::string& name, bool doctor, const Json& glyphs, Figure& out,
                std::vector<std::string>& errors) {
    const Json& look = Object(Object(glyphs, doctor ? "doctors" : "patients"), name);
    if (Text(look, "glyph").empty()) {
        errors.push_back("looks/figures.json: no glyph for " + name);
        return false;
    }
    // A name without an entry in people.json arrives as null and fails here too, with the same
    // message as a wrong kind.
    if (!person.is_object() || Text(person, "kind") != (doctor ? "doctor" : "patient")) {
        errors.push_back(std::string(SOURCE_DIR) + "/people.json: " + name + " should be a " +
                         (doctor ? "doctor" : "patient"));
        return false;
    }
    // A missing "face" comes back from List as an empty array and is caught by the size test.
    const Json& face = List(person, "face");
    if (!face.is_array() || face.size() != 3 ||
        !std::all_of(face.begin(), face.end(), [](const Json& v) { return v.is_number(); })) {
        errors.push_back(std::string(SOURCE_DIR) + "/people.json: " + name + ": \"face\" should be [x, y, size]");
        return false;
    }
    out = Figure{name, doctor, Text(look, "glyph"), person};
    return true;
}

}  // namespace

// A found object is returned by reference into `j`, so do not pass a temporary whose result is
// used later. The static fallback stays valid for the whole run.
const Json& Object(const Json& j, const std::string& key) {
    static const Json empty = Json::object();
    auto it = j.is_object() ? j.find(key) : j.end();
    return (it != j.end() && it->is_object()) ? *it : empty;
}

const Json& List(const Json& j, const std::string& key) {
    static const Json empty = Json::array();
    auto it = j.is_object() ? j.find(key) : j.end();
    return (it != j.end() && it->is_array()) ? *it : empty;
}

// The search resumes behind the inserted value, so a value that contains the token is not expanded
// again: "a" to "aa" in "aba" gives "aabaa". `token` must not be empty, as an empty one is found
// at any position and the loop would not end.
std::string ReplaceAll(std::string text, const std::string& token, const std::string& value) {
    for (size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + value.size()))
        text.replace(at, token.size(), value);
    return text;
}

// The pointer goes into `doctors` or `patients`, so adding to those lists can invalidate it.
const Figure* Sources::FindFigure(const std::string& name) const {
    for (const auto* list : {&doctors, &patients})
        for (const Figure& f : *list)
            if (f.name == name) return &f;
    return nullptr;
}

const Cure* Sources::FindCure(const std::string& name) const {
    for (const Cure& c : cures)
        if (c.name == name) return &c;
    return nullptr;
}

std::vector<std::pair<std::string, Json>> Sources::SharedLooks() const {
    std::vector<std::pair<std::string, Json>> out;
    if (looks.contains("shared"))
        for (const auto& [name, look] : Object(looks, "shared").items()) out.emplace_back(name, look);
    // Walks `cures` and not `ailments`, because the map is sorted by name and the looks should
    // come in cure order. A cure whose face or sign was faulty has no ailment and is skipped.
    for (const Cure& c : cures) {
        auto it = ailments.find(c.name);
        if (it == ailments.end()) continue;
        out.emplace_back("face_" + c.name, Json{{"glyph", it->second.face}, {"size", {96, 96}}});
    }
    // A second pass, so that the signs follow after the last face. An ailment whose face is its
    // own sign adds only a "face_" look.
    for (const Cure& c : cures) {
        auto it = ailments.find(c.name);
        if (it == ailments.end() || it->second.sign.empty()) continue;
        out.emplace_back("sign_" + c.name, Json{{"glyph", it->second.sign}, {"size", {80, 80}}});
    }
    return out;
}

std::optional<Json> ReadJsonFile(const std::string& assetsDir, const std::string& path,
                                 std::vector<std::string>& errors) {
    const auto text = Engine::ReadWholeFile((fs::path(assetsDir) / path).string());
    if (!text) {
        errors.push_back(path + ": cannot be opened");
        return std::nullopt;
    }
    // The last two arguments turn exceptions off, so broken text gives a discarded value, and let
    // comments through.
    Json j = Json::parse(*text, nullptr, false, true);
    if (j.is_discarded() || !j.is_object()) {
        errors.push_back(path + ": not a JSON object");
        return std::nullopt;
    }
    return j;
}

Sources ReadSources(const std::string& assetsDir, const GameData& tables, std::vector<std::string>& errors) {
    Sources s;
    const std::string src = SOURCE_DIR;
    // A failed read leaves null here; its error line has been added by then.
    auto read = [&](const char* file) { return ReadJsonFile(assetsDir, src + "/" + file, errors).value_or(Json()); };
    s.body = read("body.json");
    s.looks = read("looks.json");
    s.motions = read("motions.json");
    s.moods = read("moods.json");
    s.scenes = read("scenes.json");
    const Json people = read("people.json");
    const Json faces = read("ailments.json");
    const Json glyphs = ReadJsonFile(assetsDir, "looks/figures.json", errors).value_or(Json());

    std::set<int> emergency;
    for (const auto& row : tables.emergencyList) emergency.insert(row[0]);
    for (size_t d = 0; d < tables.cureName.size(); ++d) {
        Cure c;
        c.index = static_cast<int>(d);
        c.name = tables.cureName[d];
        c.emergency = emergency.contains(c.index);
        // The patient pairs may be a shorter list than the cures; a cure beyond its end keeps no
        // patients.
        if (d < tables.curePati.size()) c.patients = {tables.curePati[d][0], tables.curePati[d][1]};
        s.cures.push_back(c);
        const Json& sign = Object(Object(Object(glyphs, "ailments"), c.name), "sign");
        if (!faces.contains(c.name) || !faces[c.name].is_string()) {
            errors.push_back(src + "/ailments.json: no face for " + c.name);
        } else if (Text(sign, "glyph").empty()) {
            errors.push_back("looks/figures.json: no sign for " + c.name);
        } else {
            const std::string face = faces[c.name];
            const std::string& mark = Text(sign, "glyph");
            // An ailment is stored only when both glyphs are known. A sign equal to the face is
            // stored as empty, so it is not drawn twice.
            s.ailments[c.name] = {face, mark == face ? "" : mark};
        }
    }

    // The ordered JSON type keeps the order of the file, and a doctor's place in it is the number
    // MakeOpeningSounds adds to its line bases.
    for (const auto& [name, look] : Object(glyphs, "doctors").items()) {
        Figure f;
        if (ReadFigure(people.value(name, Json()), name, true, glyphs, f, errors)) s.doctors.push_back(f);
    }
    for (size_t p = 0; p < tables.patientList.size(); ++p) {
        const std::string& name = tables.patientList[p];
        Figure f;
        if (ReadFigure(people.value(name, Json()), name, false, glyphs, f, errors)) s.patients.push_back(f);
        // Indexing creates the entry, so a patient without cures still has an empty list.
        std::vector<std::string>& ailments = s.patientAilments[name];
        if (p < tables.patientCureList.size())
            for (int32_t cure : tables.patientCureList[p]) {
                if (cure < 0) continue;
                // Numbers from 100 up name the cure 100 lower: 105 and 5 both give index 5.
                // Negative entries were skipped above, so the cast cannot wrap.
                const size_t d = static_cast<size_t>(cure >= 100 ? cure - 100 : cure);
                if (d < tables.cureName.size()) ailments.push_back(tables.cureName[d]);
            }
    }
    if (s.doctors.size() != 2) errors.push_back("looks/figures.json: expected two doctors");
    for (const auto& [name, person] : people.items())
        if (s.FindFigure(name) == nullptr && person.is_object())
            errors.push_back(src + "/people.json: " + name + " is no doctor or patient of the game");

    // Each description of a folder, read when `wanted` (a fault otherwise) allows its name.
    auto descriptions = [&](const std::string& folder, auto wanted, std::map<std::string, Json>& into) {
        const fs::path dir = fs::path(assetsDir) / src / folder;
        // A folder that is not there is no fault; descriptions of this kind are optional.
        if (!fs::is_directory(dir)) return;
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.path().extension() == ".json") files.push_back(entry.path());
        // Directory order is unspecified; sorting keeps the order of the error lines the same from
        // run to run.
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            const std::string name = file.stem().string();
            const std::string rel = src + "/" + folder + "/" + file.filename().string();
            if (const std::string fault = wanted(name); !fault.empty()) {
                errors.push_back(rel + ": " + fault);
                continue;
            }
            if (auto j = ReadJsonFile(assetsDir, rel, errors)) into[name] = std::move(*j);
        }
    };
    descriptions(
        "cures", [&](const std::string& cure) { return s.FindCure(cure) ? "" : "no cure is called " + cure; },
        s.cureFiles);
    descriptions(
        "scenes",
        [&](const std::string& scene) -> std::string {
            // The three cure scene tables are in scenes.json as well, but a file named after one
            // of them is refused.
            const bool cureKind = std::count(std::begin(CURE_SCENE_KINDS), std::end(CURE_SCENE_KINDS), scene) > 0;
            if (cureKind || !s.scenes.is_object() || !s.scenes.contains(scene))
                return "scenes.json has no scene of its own called " + scene;
            return "";
        },
        s.sceneFiles);
    return s;
}

}  // namespace Figures
