#pragma once

#include <memory>
#include <string>

namespace Engine {

struct ScenePlan;

// A template object tree from a prefab file, read and checked once; Instantiate builds copies.
// Loaded as a resource: Resources::Load<Prefab>("Prefabs/canvas").
class Prefab {
public:
    Prefab(std::string path, std::shared_ptr<const ScenePlan> plan) : _path(std::move(path)), _plan(std::move(plan)) {}

    const std::string& path() const { return _path; }
    // The root object's name, which every copy keeps.
    const std::string& name() const;
    const ScenePlan& plan() const { return *_plan; }

private:
    std::string _path;
    std::shared_ptr<const ScenePlan> _plan;
};

}  // namespace Engine
