/*
 * Builds two sound tables from the cures, doctors and patients, choosing for each cure either the
 * hospital or the emergency table. MakeOpeningSounds derives the keys by joining cure, doctor and
 * patient names, and Table turns each new key into a row, numbers it and prints the result. Rows
 * keep the order in which they were first asked for, so reordering the calls changes the files.
 */
#include "devtools/figures/OpeningSounds.h"

#include <cstdio>
#include <set>

#include "devtools/figures/JsonLayout.h"

namespace Figures {

namespace {

constexpr const char* HOSPITAL_TABLE = "Sound/Tables/HospitalOP.sound.json";
constexpr const char* EMERGENCY_TABLE = "Sound/Tables/EmergencyOpAndEd.sound.json";

class Table {
public:
    // A voice: on the narration channel; spoken lines of the narrator ("narr") come from the
    // language bundle, the characters' own from Sound/Narration.
    void Voice(const std::string& category1, const std::string& category2, const std::string& key) {
        // The test is on the key alone: "cold_narr_pemo" is localized and gets an empty clip list,
        // while "cold_open_pemo_agree" names its clip under Sound/Narration.
        const bool localized = key.find("narr") != std::string::npos;
        Row(category1, category2, "Narration", localized, key, "ogg", -1,
            localized ? Json::array() : Json::array({"Sound/Narration/" + key}));
    }
    void Effect(const std::string& category1, const std::string& category2, const std::string& key) {
        Row(category1, category2, "Effect", false, key, "wav", 1, Json::array({"Sound/Effect/" + key}));
    }
    std::string Text() const {
        // Depth 1 breaks the list but not its members, so a row takes one line.
        return LayOut(Json{{"soundSourceList", _rows}}, [](const std::string&) { return 1; });
    }

private:
    void Row(const std::string& category1, const std::string& category2, const char* type, bool localize,
             const std::string& key, const char* ext, int overlap, Json clips) {
        // The first row for a key wins and later ones are dropped, even under other categories.
        // The callers count on this, since the emergency cures ask for the same effects again.
        if (!_keys.insert(key).second) return;
        _rows.push_back({{"category1", category1},
                         {"category2", category2},
                         {"type", type},
                         {"localize", localize},
                         {"fileName", key},
                         {"ext", ext},
                         {"delay", 0},
                         {"loop", false},
                         {"interval", 0},
                         {"volume", 1},
                         {"overlap", overlap},
                         {"key", key},
                         {"idx", static_cast<int>(_rows.size())},
                         {"clips", std::move(clips)}});
    }

    // Starts as an array, so that a table without rows prints an empty list and not null.
    Json _rows = Json::array();
    std::set<std::string> _keys;
};

// Pads the number to three digits: 17 and "cold" give "narr_hospital_017_cold". The stage name is
// added outside the buffer, so its length does not matter.
std::string Line(int number, const std::string& stage) {
    char text[64];
    std::snprintf(text, sizeof text, "narr_hospital_%03d_", number);
    return text + stage;
}

}  // namespace

std::vector<MadeFile> MakeOpeningSounds(const Sources& sources) {
    Table hospital, emergency;
    for (const Cure& cure : sources.cures) {
        const std::string& s = cure.name;
        if (!cure.emergency) {
            // The bases lie two apart, which leaves room for exactly two doctors: greetings 17 and
            // 18, praise 19 and 20, endings 21 and 22. A third would reach into the next group's
            // numbers, and Table would drop the repeated key.
            for (size_t d = 0; d < sources.doctors.size(); ++d)
                hospital.Voice(s, "opening", Line(GREETING_LINE + static_cast<int>(d), s));
            for (const Figure& doctor : sources.doctors)
                hospital.Voice(s, "opening", s + "_open_" + doctor.name + "_agree");
            // What the patient says is wrong; the opening waits as long as it lasts.
            for (const std::string& patient : cure.patients) hospital.Voice(s, "opening", s + "_open_" + patient);
            hospital.Effect(s, "opening", s + "_open_speech");
            for (size_t d = 0; d < sources.doctors.size(); ++d)
                hospital.Voice(s, "praise", Line(PRAISE_LINE + static_cast<int>(d), s));
            for (const std::string& patient : cure.patients) hospital.Voice(s, "ending", s + "_end_" + patient);
            for (size_t d = 0; d < sources.doctors.size(); ++d)
                hospital.Voice(s, "ending", Line(ENDING_LINE + static_cast<int>(d), s));
            for (const Figure& doctor : sources.doctors) hospital.Voice(s, "ending", s + "_end_" + doctor.name);
            continue;
        }
        // These effects and the intro voices below carry no cure name, so only the first emergency
        // cure that asks for them adds their rows.
        for (const char* key : {"car_go_back", "car_go_out", "character_select", "character_set", "character_put_01"})
            emergency.Effect("ambulance", "opening", key);
        // The empty part stands for the plain "intro_<patient>" key.
        for (const std::string& patient : cure.patients)
            for (const char* part : {"", "_scream", "_lay"})
                emergency.Voice("intro", "opening", "intro_" + patient + part);
        for (const Figure& doctor : sources.doctors) emergency.Voice(s, "opening", s + "_narr_" + doctor.name);
        for (const std::string& patient : cure.patients) emergency.Voice(s, "ending", s + "_end_" + patient);
        for (const Figure& doctor : sources.doctors) emergency.Voice(s, "ending", s + "_narr_ed_" + doctor.name);
        for (const Figure& doctor : sources.doctors) emergency.Voice(s, "ending", s + "_end_" + doctor.name);
    }
    return {{HOSPITAL_TABLE, hospital.Text()}, {EMERGENCY_TABLE, emergency.Text()}};
}

bool IsOpeningSoundTable(const std::string& path) { return path == HOSPITAL_TABLE || path == EMERGENCY_TABLE; }

}  // namespace Figures
