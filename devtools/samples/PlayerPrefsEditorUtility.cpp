/*
 * Registers a type that has only its Behaviour base, without fields or methods.
 */
#include "devtools/samples/PlayerPrefsEditorUtility.h"

#include "engine/core/TypeRegistry.h"

void PlayerPrefsEditorUtility::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<PlayerPrefsEditorUtility>("PlayerPrefsEditorUtility").Base<Engine::Behaviour>();
}
