#pragma once

#include <string>

#include "engine/core/Behaviour.h"

namespace Tovix::Module::Localize {

// Puts the string-table text of `key` on the text beside it when its object comes alive, in the
// font the language needs. A scene started on its own, before any string table was read, keeps
// its own text.
class LocalizeSetupText : public Engine::Behaviour {
public:
    std::string key;

    void Awake() override;
};

}  // namespace Tovix::Module::Localize
