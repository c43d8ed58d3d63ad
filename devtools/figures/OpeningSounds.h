#pragma once

#include <string>
#include <vector>

#include "devtools/figures/FigureSet.h"
#include "devtools/figures/FigureSources.h"

namespace Figures {

// The sound tables of the openings and endings, every key they play for every cure, doctor and
// patient: Sound/Tables/HospitalOP.sound.json for the ordinary cures, EmergencyOpAndEd.sound.json
// for the emergency ones. A cure scene copies the rows of its stage name (category1) into its own
// table, or a test cure uses a table whole. The clips are listed in assets/clips.json.
std::vector<MadeFile> MakeOpeningSounds(const Sources& sources);
bool IsOpeningSoundTable(const std::string& path);

// The narration lines of the openings and endings: each is recorded once per doctor, so the line
// is its base plus the doctor's index.
inline constexpr int GREETING_LINE = 17;
inline constexpr int PRAISE_LINE = 19;
inline constexpr int ENDING_LINE = 21;

}  // namespace Figures
