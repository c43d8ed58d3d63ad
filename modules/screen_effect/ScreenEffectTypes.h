#pragma once

namespace Engine {
class TypeRegistry;
}

namespace Tovix::Module::ScreenEffect {

// The module's component types and the scene-file readers its templates need; also puts the
// chosen transition back to Fade whenever the engine is reset.
void RegisterScreenEffectTypes(Engine::TypeRegistry& registry);

}  // namespace Tovix::Module::ScreenEffect
