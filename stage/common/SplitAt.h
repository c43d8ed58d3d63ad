#pragma once

#include <string>
#include <vector>

// The pieces of `text` between separators, empty ones included: "a-b-" gives "a", "b", "".
// Chains of animation names, lists of sound keys and slot pairs are written this way.
std::vector<std::string> SplitAt(const std::string& text, char separator);
