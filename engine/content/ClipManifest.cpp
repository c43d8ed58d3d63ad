/*
 * Reads a JSON table of clip names, with lengths and kinds of sound, and makes generated clips
 * from it. Read takes each key through ReadEntry for its value, SplitKey for its placeholders and,
 * for a pattern, Expand for the names it stands for; faults are collected as texts, and the
 * remaining keys are still read. Current keeps one manifest in a static state together with the
 * assets root it came from, and reloads when that root changes. MakeListedClip looks names up in
 * that shared manifest.
 */
#include "engine/content/ClipManifest.h"

#include <algorithm>
#include <cstdint>

#include "engine/assets/CodecContext.h"
#include "engine/assets/Resources.h"
#include "engine/core/Debug.h"

namespace Engine {

using nlohmann::json;

namespace {

// One part of a key: a literal text, or a placeholder with its index and least digit count.
struct KeyPart {
    std::string text;
    // Stays -1 for literal text; Expand and Read tell placeholders from text by this.
    int index = -1;
    int digits = 0;
};

// Cuts a key at its braces. For "step_{0:D2}" it yields the text "step_" and a placeholder with
// index 0 and two digits. On failure the parts found so far stay in the list, and the caller has
// to discard them.
bool SplitKey(const std::string& key, std::vector<KeyPart>& parts, std::string& error) {
    size_t i = 0;
    while (i < key.size()) {
        const size_t open = key.find_first_of("{}", i);
        if (open == std::string::npos) {
            parts.push_back({key.substr(i)});
            break;
        }
        if (key[open] == '}') {
            error = "a '}' without its '{'";
            return false;
        }
        if (open > i) parts.push_back({key.substr(i, open - i)});
        const size_t close = key.find('}', open);
        if (close == std::string::npos) {
            error = "a '{' without its '}'";
            return false;
        }
        const std::string inside = key.substr(open + 1, close - open - 1);
        const size_t colon = inside.find(':');
        const std::string index = inside.substr(0, colon);
        const std::string format = colon == std::string::npos ? "" : inside.substr(colon + 1);
        // At most two digits are accepted, so an index or width is at most 99 and std::stoi below
        // can neither throw nor overflow.
        auto digitsOnly = [](const std::string& s) {
            return !s.empty() && s.size() <= 2 &&
                   std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
        };
        KeyPart part;
        if (!digitsOnly(index) ||
            (colon != std::string::npos && (format.size() < 2 || format[0] != 'D' || !digitsOnly(format.substr(1))))) {
            error = "placeholder {" + inside + "}: expected {n} or {n:Dk}";
            return false;
        }
        part.index = std::stoi(index);
        if (!format.empty()) part.digits = std::stoi(format.substr(1));
        parts.push_back(part);
        i = close + 1;
    }
    return true;
}

// The values of one placeholder: every number of [from, to], or the texts of a list.
bool PlaceholderValues(const json& v, std::vector<std::string>& texts, std::vector<long long>& numbers) {
    if (!v.is_array() || v.empty()) return false;
    // Two integers are always read as a range with both ends included: [3, 7] gives 3, 4, 5, 6 and
    // 7. Integers in a list of any other length are refused, because the other form takes texts
    // only.
    if (v.size() == 2 && v[0].is_number_integer() && v[1].is_number_integer()) {
        const long long from = v[0].get<long long>(), to = v[1].get<long long>();
        // Limits the range before it is filled, so a huge one never allocates its numbers.
        if (from > to || to - from >= static_cast<long long>(ClipManifest::MAX_NAMES_PER_KEY)) return false;
        for (long long n = from; n <= to; ++n) numbers.push_back(n);
        return true;
    }
    for (const json& t : v) {
        if (!t.is_string()) return false;
        texts.push_back(t.get<std::string>());
    }
    return true;
}

// Pads the magnitude only and puts the sign in front, so -5 with three digits becomes "-005". A
// longer number is not cut.
std::string Format(long long n, int digits) {
    std::string s = std::to_string(n < 0 ? -n : n);
    if (static_cast<int>(s.size()) < digits) s.insert(0, static_cast<size_t>(digits) - s.size(), '0');
    return n < 0 ? "-" + s : s;
}

// Every name a key with placeholders stands for.
bool Expand(const std::vector<KeyPart>& parts, const json& values, std::vector<std::string>& names,
            std::string& error) {
    int count = 0;
    // The highest index decides how many value lists are needed: {0} used twice needs one list,
    // while {2} alone needs three.
    for (const KeyPart& p : parts) count = std::max(count, p.index + 1);
    if (!values.is_array() || static_cast<int>(values.size()) != count) {
        error = "\"values\": expected a list of " + std::to_string(count) + " value lists, one per placeholder";
        return false;
    }
    // Each placeholder's values as texts, formatted per use since {0} and {0:D3} may both appear.
    std::vector<std::vector<std::string>> texts(static_cast<size_t>(count));
    std::vector<std::vector<long long>> numbers(static_cast<size_t>(count));
    size_t total = 1;
    for (int i = 0; i < count; ++i) {
        const auto k = static_cast<size_t>(i);
        if (!PlaceholderValues(values[k], texts[k], numbers[k])) {
            error =
                "\"values\"[" + std::to_string(i) + "]: expected [from, to] (integers, from <= to) or a list of texts";
            return false;
        }
        // PlaceholderValues fills only one of the two vectors, so the sum is the number of choices
        // for this placeholder. The product is checked here, before any name is built.
        total *= texts[k].size() + numbers[k].size();
        if (total > ClipManifest::MAX_NAMES_PER_KEY) {
            error = "makes more than " + std::to_string(ClipManifest::MAX_NAMES_PER_KEY) + " names";
            return false;
        }
    }
    // Holds the current choice for each placeholder and counts like an odometer, the last one
    // turning fastest. With "{0}_{1:D2}" and the values [["a", "b"], [1, 2]], the names come out
    // as a_01, a_02, b_01, b_02.
    std::vector<size_t> pick(static_cast<size_t>(count), 0);
    for (size_t n = 0; n < total; ++n) {
        std::string name;
        for (const KeyPart& p : parts) {
            if (p.index < 0) {
                name += p.text;
                continue;
            }
            const auto k = static_cast<size_t>(p.index);
            name += numbers[k].empty() ? texts[k][pick[k]] : Format(numbers[k][pick[k]], p.digits);
        }
        names.push_back(std::move(name));
        for (size_t k = static_cast<size_t>(count); k-- > 0;) {
            const size_t size = texts[k].size() + numbers[k].size();
            // Stops at the first position that still has a value left; otherwise that position
            // returns to 0 and the one before it advances.
            if (++pick[k] < size) break;
            pick[k] = 0;
        }
    }
    return true;
}

// The sound of a listed clip, by the channel it suits.
constexpr std::pair<const char*, EGeneratedTone> SOUNDS[] = {
    {"silence", EGeneratedTone::Silence}, {"music", EGeneratedTone::Tune}, {"narration", EGeneratedTone::Babble},
    {"effect", EGeneratedTone::Tone},     {"ui", EGeneratedTone::Click},
};

bool ReadSound(const json& v, EGeneratedTone& tone, std::string& error) {
    // A value that is not a string equals none of the names and so ends in the error below.
    for (const auto& [name, value] : SOUNDS)
        if (v == name) {
            tone = value;
            return true;
        }
    error = "\"sound\": expected \"music\", \"narration\", \"effect\", \"ui\" or \"silence\", got " +
            ReadContext::Describe(v);
    return false;
}

// Accepts a bare number of seconds or an object. On success, values points into v or is null, so
// the JSON must outlive its use. Nothing is expanded here, because only the key shows whether
// values are allowed.
bool ReadEntry(const json& v, ClipEntry& entry, const json*& values, std::string& error) {
    values = nullptr;
    if (v.is_number()) {
        entry.seconds = v.get<double>();
    } else if (v.is_object()) {
        if (!v.contains("seconds") || !v["seconds"].is_number()) {
            error = "\"seconds\": expected a number";
            return false;
        }
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (it.key() == "seconds") {
                entry.seconds = it->get<double>();
            } else if (it.key() == "tone") {
                if (!it->is_boolean()) {
                    error = "\"tone\": expected true or false, got " + ReadContext::Describe(*it);
                    return false;
                }
                // The JSON object iterates its keys in sorted order, so "tone" comes after "sound"
                // and wins when both are given.
                entry.tone = it->get<bool>() ? EGeneratedTone::Tone : EGeneratedTone::Silence;
            } else if (it.key() == "sound") {
                if (!ReadSound(*it, entry.tone, error)) return false;
            } else if (it.key() == "values") {
                values = &*it;
            } else {
                error = "unknown key '" + it.key() + "' (seconds, sound, tone, values)";
                return false;
            }
        }
    } else {
        error = "expected seconds or {\"seconds\": s, \"sound\": \"effect\"}, got " + ReadContext::Describe(v);
        return false;
    }
    // Written as a negated comparison so that NaN is refused as well as negative numbers.
    if (!(entry.seconds >= 0)) {
        error = "the length must not be negative";
        return false;
    }
    return true;
}

// An empty root means that nothing has been loaded, which makes the next call of Current read the
// file.
struct ManifestState {
    std::optional<std::string> root;  // the assets folder the manifest was read from
    ClipManifest manifest;
};

ManifestState& State() {
    static ManifestState state;
    return state;
}

}  // namespace

ClipManifest ClipManifest::Read(const json& table, const std::string& file, std::vector<std::string>& errors) {
    ClipManifest out;
    if (!table.is_object()) {
        errors.push_back(file + ": expected an object of clip names, got " + ReadContext::Describe(table));
        return out;
    }
    for (auto it = table.begin(); it != table.end(); ++it) {
        const std::string& key = it.key();
        auto fault = [&](const std::string& what) { errors.push_back(file + ": " + key + ": " + what); };
        ClipEntry entry;
        const json* values = nullptr;
        std::string error;
        std::vector<KeyPart> parts;
        // Both steps report through the same error text, and the short circuit keeps the first
        // fault from being overwritten.
        if (!ReadEntry(*it, entry, values, error) || !SplitKey(key, parts, error)) {
            fault(error);
            continue;
        }
        const bool pattern = std::any_of(parts.begin(), parts.end(), [](const KeyPart& p) { return p.index >= 0; });
        std::vector<std::string> names;
        if (!pattern) {
            // Values without a placeholder would have nothing to fill, so the key is reported and
            // left out, just like a pattern without values.
            if (values) {
                fault("\"values\" belong to names with placeholders such as {0}");
                continue;
            }
            names.push_back(key);
        } else if (!values) {
            fault("a name with placeholders needs \"values\"");
            continue;
        } else if (!Expand(parts, *values, names, error)) {
            fault(error);
            continue;
        }
        for (std::string& name : names) {
            // The first listing of a name wins. Only the clashing name is skipped; the other names
            // of the same key are still added.
            if (out._entries.count(name)) {
                fault("'" + name + "' is listed twice");
                continue;
            }
            out._entries.emplace(std::move(name), entry);
        }
    }
    return out;
}

std::optional<ClipEntry> ClipManifest::Find(std::string_view name) const {
    auto it = _entries.find(name);
    if (it == _entries.end()) return std::nullopt;
    return it->second;
}

// The returned reference is to shared state: a later call under another root, or a Reset, replaces
// what it shows.
const ClipManifest& ClipManifest::Current() {
    ManifestState& state = State();
    if (state.root == Resources::root()) return state.manifest;
    // Recorded before reading, so a missing or malformed file leaves an empty manifest and is not
    // tried again on every call.
    state.root = Resources::root();
    state.manifest = ClipManifest();
    auto text = Resources::ReadAssetFile(FILE_NAME);
    if (!text) return state.manifest;
    // Parses without exceptions and allows comments; a syntax error shows up as a discarded value.
    const json table = json::parse(*text, nullptr, false, true);
    if (table.is_discarded()) {
        Debug::LogError(std::string(FILE_NAME) + ": not valid JSON.");
        return state.manifest;
    }
    std::vector<std::string> errors;
    state.manifest = Read(table, FILE_NAME, errors);
    for (const std::string& e : errors) Debug::LogError(e);
    return state.manifest;
}

// Forgetting the root forces a fresh read on the next Current, even when the assets folder is the
// same.
void ClipManifest::Reset() {
    State().root.reset();
    State().manifest = ClipManifest();
}

// Returns null for an unlisted name. The lookup uses the full name, while the clip receives only
// its last path part.
std::unique_ptr<AudioClip> ClipManifest::MakeListedClip(const std::string& name) {
    auto entry = Current().Find(name);
    if (!entry) return nullptr;
    return AudioClip::Generated(LastPathPart(name), entry->seconds, entry->tone);
}

}  // namespace Engine
