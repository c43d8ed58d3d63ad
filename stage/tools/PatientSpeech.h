#pragma once

#include <string>

#include "engine/core/Behaviour.h"

namespace Engine {
class TypeRegistry;
}

// A patient's sound keys: a greeting played once, `initTime` after the object first runs, and the
// speech the opening plays and waits out.
class PatientSpeech : public Engine::Behaviour {
public:
    std::string initKey;
    float initTime = 0;
    std::string key;

    void Start() override;
    void SpeechKey();
    // Seconds of the first clip of `key`'s row in the current sound table; 0 without one.
    float GetLength() const;

    static void RegisterType(Engine::TypeRegistry& registry);
};
