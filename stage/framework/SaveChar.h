#pragma once

#include <cstdint>

// One place of the lobby's waiting room: which patient sits there with which ailment.
struct SaveChar {
    int32_t charId = -1;   // index into GameData::patientList
    int32_t disease = -1;  // cure index
};
