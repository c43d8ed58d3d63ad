/*
 * Enters ServerManager in the engine's type registry under the name "ServerManager", with
 * Engine::Behaviour given as its base.
 */
#include "shell/server/ServerTypes.h"

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"
#include "shell/server/ServerManager.h"

namespace Tovix::Module::Server {

void RegisterServerTypes(Engine::TypeRegistry& registry) {
    registry.Register<ServerManager>("ServerManager").Base<Engine::Behaviour>();
}

}  // namespace Tovix::Module::Server
