#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// Files of the assets folder and of bundles nest a few dozen levels at most (scenes about 25);
// past this a file is refused before any reader walks it, so none can run out of stack.
constexpr int MAX_JSON_NESTING = 256;

// Reads a JSON file the way every loader of outside data does: comments allowed, and every fault
// of the parser (bad syntax, a number out of range, nesting past MAX_JSON_NESTING) is a value,
// never a throw: none, and `error` says what is wrong ("parse error at line 3, column 5: ...").
std::optional<nlohmann::json> ParseJsonFile(std::string_view text, std::string& error);

}  // namespace Engine
