#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Random.h"

namespace Tovix::Module::Sound {

struct SoundSource;
class SoundSourceData;

// The small lookups of the sound module.
class Util {
public:
    // The row of that key in the table's index (built on demand), or none. Logs nothing.
    static std::shared_ptr<SoundSource> GetSoundSourceNull(SoundSourceData* table, const std::string& key);
    // The row when exactly one of the tables holds the key; otherwise none, with a logged error.
    static std::shared_ptr<SoundSource> GetSoundSourceNull(const std::vector<std::shared_ptr<SoundSourceData>>& tables,
                                                           const std::string& key);

    // One element of a non-empty list, uniformly, from the engine's random source.
    template <class T>
    static const T& SelectRandom(const std::vector<T>& list) {
        return list[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(list.size())))];
    }

    // The clip names a row's file name stands for: itself, or for a numbered range "base{start}~{end}"
    // every name from start to end inclusive ("hi1~3": hi1, hi2, hi3; "pop3~12": pop3 .. pop12).
    // The start is every digit that ends the first part, so "pop10~12" is pop10, pop11, pop12, and a
    // zero-padded start keeps its width ("hit_01~12": hit_01 .. hit_12). A start above the end gives
    // no name. None for a range that cannot be read (no start digits, an end that is not a number).
    static std::optional<std::vector<std::string>> ExpandFileName(const std::string& fileName);
};

}  // namespace Tovix::Module::Sound
