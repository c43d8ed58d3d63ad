/*
 * Decides whether a path taken from data stays inside a folder. IsSafeRelativePath judges the text
 * alone; FindInside asks it first, then follows symlinks on disk and compares the real paths.
 */
#include "engine/assets/AssetPath.h"

#include <system_error>

namespace Engine {

namespace fs = std::filesystem;

bool IsSafeRelativePath(std::string_view relative) {
    if (relative.empty() || relative.front() == '/') return false;
    if (relative.find('\\') != std::string_view::npos || relative.find('\0') != std::string_view::npos) return false;
    size_t start = 0;
    // With <= a trailing slash gets one more pass: "a/" comes back with start at 2, its size, and
    // the empty part is refused.
    while (start <= relative.size()) {
        size_t end = relative.find('/', start);
        if (end == std::string_view::npos) end = relative.size();
        const std::string_view part = relative.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

std::optional<fs::path> FindInside(const fs::path& root, std::string_view relative) {
    if (!IsSafeRelativePath(relative)) return std::nullopt;
    std::error_code ec;
    const fs::path candidate = root / fs::path(relative);
    if (!fs::exists(candidate, ec)) return std::nullopt;
    const fs::path realRoot = fs::canonical(root, ec);
    if (ec) return std::nullopt;
    // canonical() resolves symlinks, which the text check can't see.
    const fs::path real = fs::canonical(candidate, ec);
    if (ec) return std::nullopt;
    // Compare whole segments so "assets-old" is not taken for inside "assets".
    auto r = realRoot.begin();
    auto p = real.begin();
    for (; r != realRoot.end(); ++r, ++p)
        if (p == real.end() || *p != *r) return std::nullopt;
    // Gives the path as joined from `root`, not the resolved one, so a symlink that stays inside
    // keeps its own name.
    return candidate;
}

}  // namespace Engine
