/*
 * Finds sound rows by key and turns a row's file name into clip names. The lookup over several
 * tables runs the single-table one on each and logs an error unless exactly one holds the key.
 * Expansion splits a range at its tilde, reads both numbers strictly and builds the names between
 * them.
 */
#include "modules/sound/Util.h"

#include <charconv>

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "modules/sound/SoundSourceData.h"

namespace Tovix::Module::Sound {

namespace {

// Compares characters directly, so the result depends on no locale and negative char values are
// fine.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The digit check comes first because from_chars would accept a leading minus and stop quietly at
// a trailing letter. A number too large for int gives none.
std::optional<int> ParseDecimal(std::string_view text) {
    if (text.empty()) return std::nullopt;
    for (char c : text)
        if (!IsDigit(c)) return std::nullopt;
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::shared_ptr<SoundSource> Util::GetSoundSourceNull(SoundSourceData* table, const std::string& key) {
    if (!table) return nullptr;
    const auto& index = table->GetSoundSourcesDic();
    auto it = index.find(key);
    return it == index.end() ? nullptr : it->second;
}

std::shared_ptr<SoundSource> Util::GetSoundSourceNull(const std::vector<std::shared_ptr<SoundSourceData>>& tables,
                                                      const std::string& key) {
    // The search goes on after a hit, since a second one voids the result and the error reports
    // the count.
    int hits = 0;
    std::shared_ptr<SoundSource> found;
    for (const auto& table : tables) {
        if (auto row = GetSoundSourceNull(table.get(), key)) {
            ++hits;
            found = std::move(row);
        }
    }
    if (hits == 1) return found;
    if (hits > 1) {
        Engine::Debug::LogError(Engine::Format("duplicated key (SoundSourceDataCount :: {0} key count :: {1})",
                                               static_cast<int>(tables.size()), hits));
    } else {
        Engine::Debug::LogError(key + " :: not exist key");
    }
    return nullptr;
}

std::optional<std::vector<std::string>> Util::ExpandFileName(const std::string& fileName) {
    // Splits at the first tilde; another one lands in the end part, which then fails to parse.
    const size_t tilde = fileName.find('~');
    if (tilde == std::string::npos) return std::vector<std::string>{fileName};
    const std::string_view first(fileName.data(), tilde);
    const std::string_view second = std::string_view(fileName).substr(tilde + 1);

    // Walks back over the trailing digits: "hit_08~11" gives base "hit_" and start text "08".
    size_t digitsFrom = first.size();
    while (digitsFrom > 0 && IsDigit(first[digitsFrom - 1])) --digitsFrom;
    const std::string_view base = first.substr(0, digitsFrom);
    const std::string_view startText = first.substr(digitsFrom);
    const std::optional<int> start = ParseDecimal(startText);
    const std::optional<int> end = ParseDecimal(second);
    if (!start || !end) return std::nullopt;

    std::vector<std::string> names;
    // The start's length is a minimum width: from "08", 9 becomes "09" while 10 is left as it is.
    const size_t width = startText.size();
    for (int n = *start; n <= *end; ++n) {
        std::string number = std::to_string(n);
        if (number.size() < width) number.insert(0, width - number.size(), '0');
        names.push_back(std::string(base) + number);
        if (n == *end) break;  // no overflow past INT_MAX
    }
    return names;
}

}  // namespace Tovix::Module::Sound
