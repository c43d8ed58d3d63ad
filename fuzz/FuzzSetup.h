#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Fuzz {

// The engine as the game's loaders find it: every engine component type, value codec and resource
// loader, the headless clock and input, the game's assets folder as the resource root, and a log
// that writes nothing (faults are the loaders' answers here, not news). Every target gets it before
// its first input.
void InstallLoaders();

inline std::string Text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace Fuzz
