/*
 * Adds the touch components to the given type registry and teaches the value codecs the field
 * types those components use. Engine render and physics types go in first, then the manager and
 * the touch target, then the codecs. The codecs are static calls that do not go through
 * `registry`.
 */
#include "modules/input/InputTypes.h"

#include <vector>

#include "engine/assets/EventBinding.h"
#include "engine/assets/ValueCodecs.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Vector2.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2DModule.h"
#include "engine/render/RenderModule.h"
#include "modules/input/InputManager.h"
#include "modules/input/UserInput.h"

namespace Tovix::Module::Input {

void RegisterInputTypes(Engine::TypeRegistry& registry) {
    using Engine::ValueCodecs;
    Engine::RegisterRenderTypes(registry);
    Engine::RegisterPhysics2DTypes(registry);
    InputManager::RegisterType(registry);
    UserInput::RegisterType(registry);

    ValueCodecs::AddEvent<UserInput*>();
    ValueCodecs::AddRef<UserInput>();
    ValueCodecs::AddEnum<EColliderType>(
        "EColliderType",
        {{"Circle", EColliderType::Circle}, {"Box", EColliderType::Box}, {"Polygon", EColliderType::Polygon}});
    // Engine types our fields point at, unless their own module has added them already.
    ValueCodecs::AddRef<Engine::Collider2D>();
    // The manager's movable boundary is a box collider, so references to that exact type need a
    // codec of their own.
    ValueCodecs::AddRef<Engine::BoxCollider2D>();
    // Polygon outlines in scene data.
    if (!ValueCodecs::Find<std::vector<std::vector<Engine::Vector2>>>())
        ValueCodecs::AddVectorOf<std::vector<Engine::Vector2>>();
}

}  // namespace Tovix::Module::Input
