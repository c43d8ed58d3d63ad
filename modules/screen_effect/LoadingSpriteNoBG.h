#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "modules/screen_effect/LoadingFlipBook.h"

namespace Engine {
class Text;
}

// The loading flip-book without a background of its own, with a "Now Loading" line whose dots
// count up on every tick. The game names this type outside the module's namespace.
class LoadingSpriteNoBG : public Tovix::Module::ScreenEffect::LoadingFlipBook {
public:
    Engine::Ref<Engine::Text> loadingText;
    std::vector<std::string> animationStrings{"Now Loading", "Now Loading.", "Now Loading..", "Now Loading..."};

    void Awake() override;

    void StartAnimation(float frameRate, bool activeBackground);
    // Only checks the flag against the background and warns; the background never changes.
    void ActiveBackground(bool active);
    void Reset();
    void StopAnimation();

    Engine::Image* backgroundImage() const { return _backgroundImage.Get(); }

    static void RegisterType(Engine::TypeRegistry& registry);

protected:
    void OnFrameTick() override;

private:
    Engine::Ref<Engine::Image> _backgroundImage;
    // Not reset between shows: the dots carry on where they stopped.
    int _curTextIndex = 0;
};
