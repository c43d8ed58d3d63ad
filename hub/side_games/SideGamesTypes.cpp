/*
 * Makes the window, floor, pot and drug-room games known to the engine's type registry, together
 * with codecs for the references and the sound resource they use. A single call does it all,
 * adding codecs ahead of the groups of types that follow them.
 */
#include "hub/side_games/SideGamesTypes.h"

#include "engine/assets/ValueCodecs.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "hub/side_games/DrugRoom.h"
#include "hub/side_games/FloorSteps.h"
#include "hub/side_games/PotWateringcan.h"
#include "hub/side_games/WindowStage.h"
#include "hub/side_games/WindowSteps.h"
#include "modules/sound/SoundSourceData.h"
#include "stage/scratch/Scratch.h"
#include "stage/tools/Basket.h"
#include "stage/tools/Popup.h"
#include "stage/tools/RandArr.h"

void RegisterSideGamesTypes(Engine::TypeRegistry& registry) {
    using Engine::ValueCodecs;
    // Added only when no codec is found, so one registered earlier by other code stays in place.
    if (!ValueCodecs::Find<std::shared_ptr<Tovix::Module::Sound::SoundSourceData>>())
        ValueCodecs::AddResource<Tovix::Module::Sound::SoundSourceData>();
    ValueCodecs::AddRef<Engine::SkeletonAnimation>();
    ValueCodecs::AddRef<Engine::Behaviour>();
    ValueCodecs::AddRef<Popup>();
    ValueCodecs::AddRef<Scratch>();
    ValueCodecs::AddRef<Basket>();
    ValueCodecs::AddRef<Engine::Collider2D>();
    WindowStage::RegisterType(registry);
    WindowSpray::RegisterType(registry);
    WindowTowel::RegisterType(registry);
    FloorTrash::RegisterType(registry);
    FloorVacuum::RegisterType(registry);
    PotWateringcan::RegisterType(registry);
    // The drug room's own codecs come before its stage and games are registered, as the shared
    // ones above come before the window, floor and pot types.
    ValueCodecs::AddRef<RandArr>();
    ValueCodecs::AddRef<DrugRoomGame02>();
    ValueCodecs::AddRef<DrugRoomGame03>();
    DrugRoomStage::RegisterType(registry);
    DrugRoomGame01::RegisterType(registry);
    DrugPopup::RegisterType(registry);
    DrugRoomGame02::RegisterType(registry);
    DrugRoomGame03::RegisterType(registry);
    SideGameScene::RegisterType(registry);
}
