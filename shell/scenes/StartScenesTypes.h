#pragma once

namespace Engine {
class TypeRegistry;
}

namespace Tovix::Module::CommonScene {

// The logo, splash and privacy scenes' components with their scene fields and bindable methods.
void RegisterStartScenesTypes(Engine::TypeRegistry& registry);

// Once at start-up: a failed connectivity probe shows the internet-error popup whose only
// button quits the app.
void InstallStartScenes();

}  // namespace Tovix::Module::CommonScene
