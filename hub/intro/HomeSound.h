#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class SkeletonAnimation;
class TrackEntry;
class TypeRegistry;
struct SkeletonEvent;
}  // namespace Engine

namespace Tovix::Module::Sound {
class SoundSourceData;
}

// The home screen's sound: its music and the title's narration from the first frame, the siren
// whenever the home animation's ambulance drives by, and the play button's sound.
class HomeSound : public Engine::Behaviour {
public:
    static constexpr const char* AMBULANCE_EVENT = "ambulance";

    // May be left empty: the home then plays from whatever table is in use.
    std::shared_ptr<Tovix::Module::Sound::SoundSourceData> soundSourceData;
    Engine::Ref<Engine::SkeletonAnimation> sk;

    void Awake() override;
    void Start() override;

    // Bound to the play button.
    void PlayButtonSound();
    void HandleEvent(Engine::TrackEntry* trackentry, const Engine::SkeletonEvent& e);

    static void RegisterType(Engine::TypeRegistry& registry);
};
