/*
 * Registers what a scene file needs for the hospital and emergency openings: the shared tools
 * first, then codecs for references to skeletons, colliders and texts, and last the two components
 * themselves.
 */
#include "stage/opening/OpeningTypes.h"

#include "engine/assets/ValueCodecs.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Text.h"
#include "stage/opening/EmergencyOpAndEd.h"
#include "stage/opening/HospitalOP.h"
#include "stage/tools/ToolsTypes.h"

void RegisterStageOpeningTypes(Engine::TypeRegistry& registry) {
    RegisterStageToolsTypes(registry);
    using Engine::ValueCodecs;
    ValueCodecs::AddRef<Engine::SkeletonAnimation>();
    ValueCodecs::AddRef<Engine::Collider2D>();
    ValueCodecs::AddRef<Engine::Text>();
    HospitalOP::RegisterType(registry);
    EmergencyOpAndEd::RegisterType(registry);
}
