#pragma once

#include <string>

#include "engine/core/Behaviour.h"

namespace Tovix::Module::Localize {

// Shows the language bundle's picture `imgName` on the sprite renderer or UI image beside it
// when its object comes alive (pictures with lettering on them).
class LocalizeSetupSprite : public Engine::Behaviour {
public:
    std::string imgName;

    void Awake() override;
};

}  // namespace Tovix::Module::Localize
