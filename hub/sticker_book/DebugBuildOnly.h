#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class GameObject;
class TypeRegistry;
}  // namespace Engine

namespace Tovix::Module::StickerBook::Scripts {

// Shows `target` in debug builds only: the sticker book's test controls are for developers and
// must never reach a child's screen.
class DebugBuildOnly : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> target;

    void Awake() override;

    static void RegisterType(Engine::TypeRegistry& registry);
};

}  // namespace Tovix::Module::StickerBook::Scripts
