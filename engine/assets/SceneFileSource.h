#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"

namespace Engine {

// The loadable scenes: every Scenes/<name>.scene.json under the assets folder, by <name>.
class SceneFileSource final : public ISceneSource {
public:
    static constexpr const char* SCENE_FOLDER = "Scenes";
    static constexpr const char* SCENE_EXTENSION = ".scene.json";

    // Lists the scene files under the assets folder set in Resources.
    SceneFileSource();

    bool HasScene(const std::string& name) const override;
    // Logs every fault of the file ("file: object path: what") and returns null when there is one.
    std::unique_ptr<IPreparedScene> Prepare(const std::string& name) override;

    const std::vector<std::string>& SceneNames() const { return _names; }

private:
    std::vector<std::string> _names;
};

}  // namespace Engine
