#pragma once

#include <string>
#include <vector>

namespace Engine {

class GameObject;

// One loaded scene: its name and its root objects in hierarchy order.
class Scene {
public:
    explicit Scene(std::string name) : _name(std::move(name)) {}

    const std::string& name() const { return _name; }
    const std::vector<GameObject*>& GetRootGameObjects() const { return _roots; }
    int rootCount() const { return static_cast<int>(_roots.size()); }

private:
    friend class World;
    friend class SceneManager;

    std::string _name;
    std::vector<GameObject*> _roots;
};

}  // namespace Engine
