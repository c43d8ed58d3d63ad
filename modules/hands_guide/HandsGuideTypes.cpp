/*
 * Makes the guides known to the type registry and gives the value codecs what their reference and
 * sprite fields need. It has to run before a guide is looked up by type or built from scene data.
 */
#include "modules/hands_guide/HandsGuideTypes.h"

#include <memory>

#include "engine/assets/ValueCodecs.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "modules/hands_guide/HandsGuide.h"
#include "modules/hands_guide/HandsGuideAllSide.h"
#include "modules/hands_guide/HandsGuideCircle.h"
#include "modules/hands_guide/HandsGuideDrag.h"
#include "modules/hands_guide/HandsGuideDragTwoSide.h"
#include "modules/hands_guide/HandsGuideHold.h"
#include "modules/hands_guide/HandsGuideTouch.h"

namespace Tovix::Module::HandsGuide::Scripts {

void RegisterHandsGuideTypes(Engine::TypeRegistry& registry) {
    using Engine::ValueCodecs;
    Engine::RegisterRenderTypes(registry);
    // The base goes in ahead of the kinds, whose registrations name it as their base.
    HandsGuide::RegisterType(registry);
    HandsGuideDrag::RegisterType(registry);
    HandsGuideTouch::RegisterType(registry);
    HandsGuideHold::RegisterType(registry);
    HandsGuideDragTwoSide::RegisterType(registry);
    HandsGuideCircle::RegisterType(registry);
    HandsGuideAllSide::RegisterType(registry);
    // Engine types our fields point at, unless their own module has added them already.
    ValueCodecs::AddRef<Engine::SpriteRenderer>();
    ValueCodecs::AddRef<Engine::TrailRenderer>();
    // Looked up first so that a sprite codec registered earlier is kept and not added twice.
    if (!ValueCodecs::Find<std::shared_ptr<Engine::Sprite>>()) ValueCodecs::AddResource<Engine::Sprite>();
}

}  // namespace Tovix::Module::HandsGuide::Scripts
