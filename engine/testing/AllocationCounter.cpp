/*
 * Routes the program's global new and delete through malloc and free, counting the calls to new
 * between Start() and Stop().
 */
#include "engine/testing/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {
bool g_counting = false;
uint64_t g_count = 0;

void* Allocate(std::size_t size) {
    if (g_counting) ++g_count;
    // malloc(0) may return null, which would look like running out of memory.
    if (size == 0) size = 1;
    if (void* p = std::malloc(size)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // Doesn't go through Allocate(), which throws; here failure must come back as null.
    if (g_counting) ++g_count;
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    if (g_counting) ++g_count;
    return std::malloc(size ? size : 1);
}
// Every form must use free, because every new above uses malloc.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace Engine::Testing {

void AllocationCounter::Start() {
    g_count = 0;
    g_counting = true;
}

uint64_t AllocationCounter::Stop() {
    g_counting = false;
    // The count stays readable until the next Start() clears it.
    return g_count;
}

uint64_t AllocationCounter::count() { return g_count; }

}  // namespace Engine::Testing
