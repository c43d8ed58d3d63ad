/*
 * Sets the target's active state once, on Awake, from the device's debug-build flag.
 */
#include "hub/sticker_book/DebugBuildOnly.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/device/Device.h"

namespace Tovix::Module::StickerBook::Scripts {

void DebugBuildOnly::Awake() {
    // Sets the state both ways, so a target saved inactive still appears in a debug build.
    if (Engine::GameObject* shown = target.Get()) shown->SetActive(Engine::Device::isDebugBuild());
}

void DebugBuildOnly::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<DebugBuildOnly>("DebugBuildOnly")
        .Base<Engine::Behaviour>()
        .Field("target", &DebugBuildOnly::target);
}

}  // namespace Tovix::Module::StickerBook::Scripts
