/*
 * Lists the scene files of one folder by name and compiles a scene when it is asked for. The names
 * are read once, in the constructor, so Resources needs its root before that. Preparing does all
 * reading and checking; the object it returns only holds the finished plan until Build runs it.
 */
#include "engine/assets/SceneFileSource.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/assets/Resources.h"
#include "engine/assets/SceneFiles.h"
#include "engine/core/Debug.h"

namespace Engine {

namespace {

class PreparedScene final : public IPreparedScene {
public:
    explicit PreparedScene(std::shared_ptr<const ScenePlan> plan) : _plan(std::move(plan)) {}
    void Build() override { _plan->Build(); }

private:
    std::shared_ptr<const ScenePlan> _plan;
};

}  // namespace

SceneFileSource::SceneFileSource() {
    namespace fs = std::filesystem;
    const std::string ext = SCENE_EXTENSION;
    std::error_code ec;
    const fs::path dir = fs::path(Resources::root()) / SCENE_FOLDER;
    // A missing folder sets ec and leaves the list empty. Subfolders aren't entered, and
    // Main.scene.json is listed as Main.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string file = it->path().filename().string();
        if (file.size() > ext.size() && file.ends_with(ext)) _names.push_back(file.substr(0, file.size() - ext.size()));
    }
    // HasScene searches by halves, which needs sorted names.
    std::sort(_names.begin(), _names.end());
}

bool SceneFileSource::HasScene(const std::string& name) const {
    return std::binary_search(_names.begin(), _names.end(), name);
}

std::unique_ptr<IPreparedScene> SceneFileSource::Prepare(const std::string& name) {
    CompiledFile compiled = SceneFiles::CompileSceneFile(std::string(SCENE_FOLDER) + "/" + name + SCENE_EXTENSION);
    if (!compiled.plan) {
        for (const std::string& e : compiled.errors) Debug::LogError(e);
        Debug::LogError("Scene '" + name + "' couldn't be loaded: " + std::to_string(compiled.errors.size()) +
                        (compiled.errors.size() == 1 ? " fault." : " faults."));
        return nullptr;
    }
    return std::make_unique<PreparedScene>(std::move(compiled.plan));
}

}  // namespace Engine
