#pragma once

#include <string>
#include <string_view>

namespace Engine {

// Percent-encodes a value for an address or a form body: letters, digits and "-._~" stay, every
// other byte (space and UTF-8 included) becomes %XX with upper-case hex digits.
std::string EscapeUrl(std::string_view value);

// Reverses EscapeUrl; with `plusIsSpace` a "+" reads as a space, as form bodies allow. A "%"
// that is not followed by two hex digits is kept as it is.
std::string UnescapeUrl(std::string_view text, bool plusIsSpace = false);

}  // namespace Engine
