#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Utf8 {

// Text in the game is UTF-8 throughout; these helpers read it by code point. Broken sequences
// read as U+FFFD one byte at a time, so nothing here can run past the end of a text.

// Decodes the code point at `pos` and moves `pos` past it.
char32_t Next(std::string_view text, size_t& pos);
std::vector<char32_t> Decode(std::string_view text);
void Append(std::string& out, char32_t cp);
std::string Encode(const std::u32string& text);

// Number of code points.
size_t Length(std::string_view text);
// Length as UTF-16 counts it (a character beyond U+FFFF counts two), line feeds included: the
// length the player-facing counters and limits use.
size_t Utf16Length(std::string_view text);
size_t Utf16Units(char32_t cp);
// Byte offset of code point `index` (the text's size when past the end).
size_t ByteOffset(std::string_view text, size_t index);
// The longest prefix whose UTF-16 length is at most `units`, cut between code points.
std::string_view PrefixWithinUtf16(std::string_view text, size_t units);

}  // namespace Engine::Utf8
