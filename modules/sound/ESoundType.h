#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Tovix::Module::Sound {

// The channel of a table row and of a playing sound.
enum class ESoundType : int32_t {
    Bgm = 0,
    Narration = 1,
    Effect = 2,
    UI = 3,
};

inline constexpr ESoundType SOUND_TYPES[] = {ESoundType::Bgm, ESoundType::Narration, ESoundType::Effect,
                                             ESoundType::UI};

// "Bgm", "Narration", "Effect", "UI": channel roots' names, the sheet's `type` column and the table files.
std::string ToString(ESoundType type);
// "BGM", "NARRATION", "EFFECT", "UI": the names of playing sounds.
std::string ToUpperName(ESoundType type);
// Exactly one of the four member names (case counts, as the sheet is strict about it).
std::optional<ESoundType> ParseSoundType(std::string_view name);

}  // namespace Tovix::Module::Sound
