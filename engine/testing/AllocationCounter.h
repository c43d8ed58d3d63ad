#pragma once

#include <cstdint>

namespace Engine::Testing {

// Counts heap allocations made through operator new while enabled. Linking this file replaces
// the global operator new of the program.
class AllocationCounter {
public:
    static void Start();
    static uint64_t Stop();
    static uint64_t count();
};

}  // namespace Engine::Testing
