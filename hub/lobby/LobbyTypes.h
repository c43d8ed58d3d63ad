#pragma once

namespace Engine {
class TypeRegistry;
}

// The lobby's types under their short names: the manager, gauge, board, collection popup,
// patients and their manager, doctor, telephone, side-game slots, and the stand-in for the
// scenes still being built.
void RegisterLobbyTypes(Engine::TypeRegistry& registry);
