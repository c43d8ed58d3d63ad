#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Ref.h"
#include "modules/core/Singleton.h"

namespace Engine {
class GameObject;
class TypeRegistry;
}  // namespace Engine

namespace Tovix::Module::Sound {
class SoundSourceData;
}

class ObjectCommonFunc;

// Runs a cure scene as a row of stages, one shown at a time. A finished stage asks for its
// successor by absolute index, normally behind a white fade; stage 0 is the opening and the last
// stage, when there are two or more, is started in ending mode. Every stage entry first puts the
// listed props back at rest.
class StageManager : public Tovix::Module::Core::Singleton<StageManager> {
public:
    static constexpr const char* INDEX_ERROR = "index error! {0}   {1}";
    static constexpr float FADE_IN = 0.8f;

    int32_t choiceDoctor = 0;
    int32_t choicePatient = 0;
    std::shared_ptr<Tovix::Module::Sound::SoundSourceData> soundSourceData;
    // Shown while the cure is played, hidden when the ending starts.
    std::vector<Engine::Ref<Engine::GameObject>> commonObjects;
    std::vector<Engine::Ref<ObjectCommonFunc>> objs;
    std::string aniName;
    // The stage to start with; afterwards the current stage.
    int32_t stage = 0;
    // The patient's look for the ending: one skin name, and "slot,attachment," pairs one after
    // another. Steps that dress the patient write them; the ending reads and clears them.
    std::string endingSkin;
    std::string endingSlot;
    std::vector<Engine::Ref<Engine::GameObject>> stages;
    std::string bgmKey;
    // Always patient 1, whatever the lobby chose.
    bool test01 = false;

    void Awake() override;
    void Start() override;
    // Leaving the scene silences it; Instance() reads empty from now on.
    void OnDestroy() override;

    // Enters stage `index` at once: props back at rest, the previous stage hidden, this one shown
    // and started (the last of two or more in ending mode, after hiding the common objects).
    void SetStage(int32_t index);
    // Behind a white fade in of 0.8 s; at full white `callback`, then the stage is entered while
    // the white clears in 1 s. Touches are blocked throughout.
    void SetStageWithFade(int32_t index, Engine::Action<> callback = {});
    // Ends the current stage for the next one, stopping narration and effects (not the music).
    void SkipButton();
    // Silences and stops the scene; the button itself leaves it.
    void BackButton();

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    bool IsStage(int32_t index) const { return index >= 0 && index < static_cast<int32_t>(stages.size()); }
    static void StopVoicesAndTweens();

    bool _registered = false;
};
