#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/math/AnimationCurve.h"

namespace Engine {
class Texture2D;
class TypeRegistry;
}  // namespace Engine

namespace Tovix::Module::ScreenEffect {

// The spotlight sample: holding the left mouse button closes the spotlight onto the pointer,
// holding the right one opens it again there.
class FocusTest1 : public Engine::Behaviour {
public:
    std::shared_ptr<Engine::Texture2D> focusTexture;
    Engine::AnimationCurve focusInAnimationCurve;

    void Update() override;

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    bool _isFocusing = false;
    // Never cleared: after the first close both directions stay allowed.
    bool _focusOut = true;
    bool _focusIn = false;
};

}  // namespace Tovix::Module::ScreenEffect
