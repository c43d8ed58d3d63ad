#pragma once

namespace Engine {
class TypeRegistry;
}

namespace Tovix::Module::HandsGuide::Scripts {

// "HandsGuide" and its six kinds with their scene-file fields and bindable methods, and the
// value codecs their fields need.
void RegisterHandsGuideTypes(Engine::TypeRegistry& registry);

}  // namespace Tovix::Module::HandsGuide::Scripts
