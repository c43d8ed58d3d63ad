#pragma once

#include <nlohmann/json.hpp>
#include <vector>

namespace Engine {

class GameObject;
class Scene;

// Writes live objects out in the scene file form, every described field included; references
// inside the written objects become paths, references outside them null.
nlohmann::json DumpObjects(const std::vector<const GameObject*>& roots);
nlohmann::json DumpScene(const Scene& scene);

}  // namespace Engine
