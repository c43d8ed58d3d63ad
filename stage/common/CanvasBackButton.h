#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "modules/screen_effect/ScreenData.h"

namespace Engine {
class TypeRegistry;
}

// A scene's back button: each press of the button on its object leaves for `sceneName` behind
// `effectType`. The stage manager's own back handling sits on the same press event, bound in the
// scene, so it runs first.
class CanvasBackButton : public Engine::Behaviour {
public:
    std::string sceneName;
    Tovix::Module::ScreenEffect::ScreenData::ScreenEffectType effectType =
        Tovix::Module::ScreenEffect::ScreenData::ScreenEffectType::Fade;

    void Start() override;

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    void OnPress();
};
