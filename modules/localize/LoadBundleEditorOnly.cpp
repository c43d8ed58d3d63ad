/*
 * Registers the behaviour and its base under the name "LoadBundleEditorOnly"; no fields are
 * registered.
 */
#include "modules/localize/LoadBundleEditorOnly.h"

#include "engine/core/TypeRegistry.h"

namespace Tovix::Module::Localize {

void LoadBundleEditorOnly::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<LoadBundleEditorOnly>("LoadBundleEditorOnly").Base<Engine::Behaviour>();
}

}  // namespace Tovix::Module::Localize
