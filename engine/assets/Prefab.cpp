/*
 * Answers a prefab's name from its plan, which must hold a root.
 */
#include "engine/assets/Prefab.h"

#include "engine/assets/ScenePlan.h"

namespace Engine {

const std::string& Prefab::name() const { return _plan->nodes[static_cast<size_t>(_plan->roots.front())].name; }

}  // namespace Engine
