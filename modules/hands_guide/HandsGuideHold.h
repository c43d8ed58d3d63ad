#pragma once

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "modules/hands_guide/HandsGuide.h"

namespace Tovix::Module::HandsGuide::Scripts {

// Shows press-and-hold: the hand presses once and stays pressed while three rings appear one
// after another. It plays once and runs to its end; stopping or disabling it does not cut it short.
class HandsGuideHold : public HandsGuide {
public:
    float pointSpriteChangeInterval = 0.1f;
    std::shared_ptr<Engine::Sprite> basicSpr;
    std::shared_ptr<Engine::Sprite> holdSpr;
    std::vector<Engine::Ref<Engine::SpriteRenderer>> pointEffectSRrs;
    Engine::Ref<Engine::Transform> handle;

    void Awake() override;
    void StartTween() override;
    void StopTween() override;

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    void SetRingShown(size_t index, bool shown);
};

}  // namespace Tovix::Module::HandsGuide::Scripts
