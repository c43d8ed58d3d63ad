#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/Ref.h"
#include "stage/framework/BaseLifeCycle.h"

namespace Engine {
class SkeletonAnimation;
}

// The first and the last stage of a cure, one scene object entered twice: at index 0 in play
// mode, the opening, and at the last index in ending mode, where the patient first takes the look
// the treatment left. Either way the look is cleared at the end of the start, so one left by an
// earlier scene never reaches this scene's ending.
class OpeningStage : public BaseLifeCycle {
public:
    // [0] the doctor, [1] the patient of the current mode.
    std::array<Engine::Ref<Engine::SkeletonAnimation>, 2> skeletons;
    // 0 the opening, 1 the ending.
    int32_t state = 0;

    using BaseLifeCycle::Init;
    // `callback` is not used: the opening fades on by itself and the ending leaves the scene.
    void Init(int32_t index, Engine::Action<> callback) override;

protected:
    // Shows the objects of the mode and of the doctor and patient in play.
    virtual void SetUp() = 0;
    // Fills `skeletons`; the opening also records the doctor's and the patient's names.
    virtual void TakeSkeletons() = 0;
    virtual void Opening() = 0;
    virtual void Ending() = 0;

    static void Play(const std::string& key);
    // Sets `name` looping on track 0.
    static void Loop(Engine::SkeletonAnimation* sk, const std::string& name);
};
