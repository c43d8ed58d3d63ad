/*
 * Makes the lobby's classes known to the engine by name and gives ValueCodecs a reference codec
 * for the classes that component fields may point to. RegisterLobbyTypes goes in three runs:
 * codecs for classes from outside the lobby, the lobby's own types, then the codecs for those
 * types.
 */
#include "hub/lobby/LobbyTypes.h"

#include "engine/assets/ValueCodecs.h"
#include "engine/core/TypeRegistry.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "hub/lobby/LobbyBoard.h"
#include "hub/lobby/LobbyCollectEffect.h"
#include "hub/lobby/LobbyDoctorManager.h"
#include "hub/lobby/LobbyGauge.h"
#include "hub/lobby/LobbyManager.h"
#include "hub/lobby/LobbyMiniGameManager.h"
#include "hub/lobby/LobbyPatient.h"
#include "hub/lobby/LobbyPatientManager.h"
#include "hub/lobby/LobbyPlaceholders.h"
#include "hub/lobby/LobbyTelephone.h"
#include "stage/framework/BaseLifeCycle.h"
#include "stage/tools/RandArr.h"

void RegisterLobbyTypes(Engine::TypeRegistry& registry) {
    using Engine::ValueCodecs;
    // These classes are not registered as types here; they get just the codec that a reference to
    // them needs.
    ValueCodecs::AddRef<Engine::SkeletonAnimation>();
    ValueCodecs::AddRef<Engine::Dropdown>();
    ValueCodecs::AddRef<Engine::Text>();
    ValueCodecs::AddRef<BaseLifeCycle>();
    ValueCodecs::AddRef<RandArr>();

    LobbyGauge::RegisterType(registry);
    LobbyBoard::RegisterType(registry);
    LobbyCollectEffect::RegisterType(registry);
    LobbyPatient::RegisterType(registry);
    LobbyDoctorManager::RegisterType(registry);
    LobbyTelephone::RegisterType(registry);
    LobbyMiniGameManager::RegisterType(registry);
    LobbyPatientManager::RegisterType(registry);
    LobbyManager::RegisterType(registry);
    PlaceholderScene::RegisterType(registry);
    // A lobby class that other components refer to needs a line here besides its RegisterType.
    // PlaceholderScene is registered above but gets no reference codec.
    ValueCodecs::AddRef<LobbyGauge>();
    ValueCodecs::AddRef<LobbyBoard>();
    ValueCodecs::AddRef<LobbyCollectEffect>();
    ValueCodecs::AddRef<LobbyPatient>();
    ValueCodecs::AddRef<LobbyDoctorManager>();
    ValueCodecs::AddRef<LobbyTelephone>();
    ValueCodecs::AddRef<LobbyMiniGameManager>();
    ValueCodecs::AddRef<LobbyPatientManager>();
    ValueCodecs::AddRef<LobbyManager>();
}
