/*
 * Registers the button components together with the engine types and the image reference codec
 * that their fields rely on.
 */
#include "modules/core/ButtonTypes.h"

#include "engine/assets/ValueCodecs.h"
#include "engine/audio/AudioModule.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIModule.h"
#include "modules/core/BackKey.h"
#include "modules/core/CustomUIButton.h"
#include "modules/core/UIButtonState.h"

namespace Tovix::Module::Core {

void RegisterButtonTypes(Engine::TypeRegistry& registry) {
    Engine::RegisterUITypes(registry);
    Engine::RegisterAudioTypes(registry);
    // CustomUIButton names this type as its base, so it is registered ahead of it.
    registry.Register<UIButtonState>("UIButtonState").Base<Engine::Behaviour>();
    CustomUIButton::RegisterType(registry);
    BackKey::RegisterType(registry);
    // Needed for scaleTarget, which is a reference to an Image.
    Engine::ValueCodecs::AddRef<Engine::Image>();
}

}  // namespace Tovix::Module::Core
