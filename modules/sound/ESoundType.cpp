/*
 * Converts sound types to their two spellings and parses the mixed-case one, comparing against
 * ToString so that both directions stay in step.
 */
#include "modules/sound/ESoundType.h"

namespace Tovix::Module::Sound {

std::string ToString(ESoundType type) {
    switch (type) {
        case ESoundType::Bgm:
            return "Bgm";
        case ESoundType::Narration:
            return "Narration";
        case ESoundType::Effect:
            return "Effect";
        case ESoundType::UI:
            return "UI";
    }
    // Reached only by a value outside the four enumerators: a cast 7 gives "7", which
    // ParseSoundType does not turn back into a type.
    return std::to_string(static_cast<int32_t>(type));
}

std::string ToUpperName(ESoundType type) {
    switch (type) {
        case ESoundType::Bgm:
            return "BGM";
        case ESoundType::Narration:
            return "NARRATION";
        case ESoundType::Effect:
            return "EFFECT";
        case ESoundType::UI:
            return "UI";
    }
    return std::to_string(static_cast<int32_t>(type));
}

std::optional<ESoundType> ParseSoundType(std::string_view name) {
    for (ESoundType type : SOUND_TYPES)
        if (ToString(type) == name) return type;
    return std::nullopt;
}

}  // namespace Tovix::Module::Sound
