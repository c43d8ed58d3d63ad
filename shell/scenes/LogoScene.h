#pragma once

#include <string>

#include "engine/core/Behaviour.h"

namespace Engine {
class TypeRegistry;
}

namespace Tovix::Module::CommonScene {

// The first scene: asks the platform to play the intro video and moves on when it has ended.
class LogoScene : public Engine::Behaviour {
public:
    std::string nextScene;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    void OnIntroVideoFinished();

    static void RegisterType(Engine::TypeRegistry& registry);
};

}  // namespace Tovix::Module::CommonScene
