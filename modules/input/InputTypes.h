#pragma once

namespace Engine {
class TypeRegistry;
}

namespace Tovix::Module::Input {

// "InputManager" and "UserInput" with their scene-file fields and bindable methods, and the value
// codecs their fields need (the touch event, the collider kind, collider references).
void RegisterInputTypes(Engine::TypeRegistry& registry);

}  // namespace Tovix::Module::Input
