#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "modules/hands_guide/HandsGuide.h"

namespace Tovix::Module::HandsGuide::Scripts {

// Shows a tap: the hand appears, presses briefly with a ring at the touch point, lifts and fades.
class HandsGuideTouch : public HandsGuide {
public:
    float afterDelay = 0.3f;
    float spriteChangeDelay = 0.3f;
    float fadeInDuration = 0.3f;
    std::shared_ptr<Engine::Sprite> basicSpr;
    std::shared_ptr<Engine::Sprite> holdSpr;
    Engine::Ref<Engine::Transform> handle;
    // The ring at the touch point.
    Engine::Ref<Engine::SpriteRenderer> pointEffectSRr;

    void StartHandGuide() override;
    void StopHandGuide() override;
    void StartTween() override;
    void StopTween() override;

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    Engine::Routine CPlayAuto();
    void Show();
    void Press();
    void Lift();
    // The hand and the ring fade out together; the looping gesture's fades carry the id.
    void FadeOut(bool looping);
    void SetRingShown(bool shown);

    Engine::Coroutine _cPlayAuto;
};

}  // namespace Tovix::Module::HandsGuide::Scripts
