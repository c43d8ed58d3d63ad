#pragma once

#include "engine/core/Action.h"
#include "engine/core/Ref.h"
#include "stage/tools/Popup.h"

namespace Engine {
class SkeletonAnimation;
class Transform;
class TypeRegistry;
}  // namespace Engine

// The popup of the full collection: the mascot cheers over a pulsing star for a few seconds,
// then the screen goes white and the popup is gone when it clears.
class LobbyCollectEffect : public Popup {
public:
    static constexpr const char* MASCOT_KEY = "narr_contents_mirafu_finish";
    static constexpr const char* MASCOT_ANIMATION = "up-ending";
    static constexpr float SHOW_SECONDS = 3;

    Engine::Ref<Engine::SkeletonAnimation> mirafu;
    Engine::Ref<Engine::Transform> star;

    // `act` once the popup is open, `endAct` once it has closed again.
    void Appear(Engine::Action<> act, Engine::Action<> endAct);
    void Disappear(Engine::Action<> act) override;

    static void RegisterType(Engine::TypeRegistry& registry);
};
