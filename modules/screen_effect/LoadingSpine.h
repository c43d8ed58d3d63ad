#pragma once

#include <string>

#include "engine/core/Action.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class SkeletonGraphic;
class TypeRegistry;
}  // namespace Engine

namespace Tovix::Module::ScreenEffect {

// The animated loading character: plays "open" when it comes on and "close" when it goes.
class LoadingSpine : public Engine::Behaviour {
public:
    static constexpr const char* OPEN_ANIMATION = "open";
    static constexpr const char* CLOSE_ANIMATION = "close";

    void Awake() override;

    bool IsPlaying() const { return _isPlaying; }
    // Plays `key` once on track 0 and calls back when it completes.
    void PlayAnimation(const std::string& key, Engine::Action<> endCallback);

    Engine::SkeletonGraphic* skeletonGraphic() const { return _skeletonGraphic.Get(); }

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    Engine::Ref<Engine::SkeletonGraphic> _skeletonGraphic;
    bool _isPlaying = false;
};

}  // namespace Tovix::Module::ScreenEffect
