/*
 * Makes the sticker book's components and its catalogue known to the engine, so that scenes and
 * prefabs can name them and refer to them. One call adds codecs for resources and component
 * references, the catalogue's loader, and then the registration of each of the book's own types.
 * It has to run before a map scene is loaded, as the test fixture does in SetUp.
 */
#include "hub/sticker_book/StickerBookTypes.h"

#include "engine/assets/Prefab.h"
#include "engine/assets/ValueCodecs.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/PolygonCollider2D.h"
#include "engine/physics2d/PolygonSimplifier.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/InputField.h"
#include "hub/sticker_book/DebugBuildOnly.h"
#include "hub/sticker_book/FlexibleAttachArea.h"
#include "hub/sticker_book/Sticker.h"
#include "hub/sticker_book/StickerBoard.h"
#include "hub/sticker_book/StickerBookManager.h"
#include "hub/sticker_book/StickerContents.h"
#include "hub/sticker_book/StickerDataManager.h"
#include "hub/sticker_book/StickerPanel.h"
#include "hub/sticker_book/StickerResourceData.h"
#include "hub/sticker_book/StickerSlot.h"
#include "modules/input/UserInput.h"

namespace Tovix::Module::StickerBook::Scripts {

void RegisterStickerBookTypes(Engine::TypeRegistry& registry) {
    using Engine::ValueCodecs;
    // The resource codecs are added only if none exists for the type, since another registration,
    // or an earlier call of this function, may have supplied them.
    if (!ValueCodecs::Find<std::shared_ptr<Engine::Prefab>>()) ValueCodecs::AddResource<Engine::Prefab>();
    if (!ValueCodecs::Find<std::shared_ptr<StickerResourceData>>()) ValueCodecs::AddResource<StickerResourceData>();
    StickerResourceData::RegisterLoader();
    // Reference codecs let a component's field point at another component in the scene; these are
    // for the engine's and the input module's types.
    ValueCodecs::AddRef<Engine::BoxCollider2D>();
    ValueCodecs::AddRef<Engine::PolygonCollider2D>();
    ValueCodecs::AddRef<Engine::PolygonSimplifier>();
    ValueCodecs::AddRef<Engine::SpriteRenderer>();
    ValueCodecs::AddRef<Engine::SkeletonAnimation>();
    ValueCodecs::AddRef<Engine::InputField>();
    ValueCodecs::AddRef<Input::UserInput>();

    StickerDataManager::RegisterType(registry);
    Sticker::RegisterType(registry);
    StickerSlot::RegisterType(registry);
    StickerBoard::RegisterType(registry);
    StickerContents::RegisterType(registry);
    StickerPanel::RegisterType(registry);
    StickerBookManager::RegisterType(registry);
    FlexibleAttachArea::RegisterType(registry);
    DebugBuildOnly::RegisterType(registry);
    // Components of the book that other components hold in fields, such as StickerContents with
    // its stickerDataManager and board, need a reference codec as well as their type registration.
    ValueCodecs::AddRef<StickerDataManager>();
    ValueCodecs::AddRef<StickerBoard>();
    ValueCodecs::AddRef<StickerContents>();
    ValueCodecs::AddRef<StickerPanel>();
}

}  // namespace Tovix::Module::StickerBook::Scripts
