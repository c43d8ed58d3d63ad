#pragma once

#include "stage/tools/StepHolder.h"

namespace Engine {
class TypeRegistry;
}  // namespace Engine

// The virus stages that run steps: the shared step holder under the one name their scene
// types are registered on.
class VirusHolder : public StepHolder {
public:
    static void RegisterType(Engine::TypeRegistry& registry);
};
