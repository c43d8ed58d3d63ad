#pragma once

namespace Engine {
class TypeRegistry;
}

namespace Tovix::Module::Core {

// "UIButtonState", "CustomUIButton" and "BackKey" with their scene-file fields and bindable
// methods, and the value codecs their fields need. Registers the UI types they stand on.
void RegisterButtonTypes(Engine::TypeRegistry& registry);

}  // namespace Tovix::Module::Core
