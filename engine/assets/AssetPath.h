#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace Engine {

// Paths from data ("Prefabs/canvas.prefab.json") are only ever opened inside the assets folder:
// an empty path, an absolute one, a ".." or "." segment, a backslash, or a symlink that leads out
// of `root` gives nothing. Returns the existing file or folder.
std::optional<std::filesystem::path> FindInside(const std::filesystem::path& root, std::string_view relative);

// Whether a data path is shaped safely (no file system access).
bool IsSafeRelativePath(std::string_view relative);

}  // namespace Engine
