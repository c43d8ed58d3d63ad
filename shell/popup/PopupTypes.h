#pragma once

namespace Engine {
class TypeRegistry;
}

namespace Tovix::Module::Popup {

// The popup module's component types and what its templates need from scene files.
void RegisterPopupTypes(Engine::TypeRegistry& registry);

}  // namespace Tovix::Module::Popup
