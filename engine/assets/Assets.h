#pragma once

#include <string>

namespace Engine {

// Makes the assets folder the home of resources and scene files: the built-in loaders (prefabs,
// text assets, data assets), the value codecs, and a scene source listing Scenes/*.scene.json for
// SceneManager. Calling it again with the same folder does nothing; the engine reset undoes it.
void InstallAssets(const std::string& assetsDir);

}  // namespace Engine
