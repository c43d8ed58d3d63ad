/*
 * Derives a box collider's size and offset from the current screen size and four paddings, keeping
 * no state between calls.
 */
#include "hub/sticker_book/FlexibleAttachArea.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "modules/resolution/ResolutionManager.h"

namespace Tovix::Module::StickerBook::Scripts {

void FlexibleAttachArea::Fit() {
    auto* box = GetComponent<Engine::BoxCollider2D>();
    if (!box) return;
    const Engine::Vector2 half = Resolution::ResolutionManager::Instance()->GameRealSize();
    // The screen size is taken as half extents: half width 10 with paddings 2 left and 1 right
    // gives 17.
    box->size = Engine::Vector2(2 * half.x - paddingLeft - paddingRight, 2 * half.y - paddingUp - paddingDown);
    // Unequal paddings shift the centre by half their difference: here 0.5, putting the edges at
    // -8 and 9.
    box->offset = Engine::Vector2((paddingLeft - paddingRight) / 2, (paddingDown - paddingUp) / 2);
}

void FlexibleAttachArea::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<FlexibleAttachArea>("FlexibleAttachArea")
        .Base<Engine::Behaviour>()
        .Field("paddingLeft", &FlexibleAttachArea::paddingLeft)
        .Field("paddingRight", &FlexibleAttachArea::paddingRight)
        .Field("paddingUp", &FlexibleAttachArea::paddingUp)
        .Field("paddingDown", &FlexibleAttachArea::paddingDown);
}

}  // namespace Tovix::Module::StickerBook::Scripts
