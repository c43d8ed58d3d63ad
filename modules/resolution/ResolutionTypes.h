#pragma once

namespace Engine {
class TypeRegistry;
}

namespace Tovix::Module::Resolution {

// The resolution manager and the fitting components with their scene-file fields and bindable
// methods, and the value codecs their fields need.
void RegisterResolutionTypes(Engine::TypeRegistry& registry);

}  // namespace Tovix::Module::Resolution
