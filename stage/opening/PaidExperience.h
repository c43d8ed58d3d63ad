#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class Text;
class TypeRegistry;
}  // namespace Engine

// Until the lobby is built, the scene a cure's ending loads shows what the cure paid: the stored
// "resultExp", put into `format` at {0}.
class PaidExperience : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Text> text;
    std::string format = "{0}";

    void Start() override;

    static void RegisterType(Engine::TypeRegistry& registry);
};
