#pragma once

// Shared by the stomachache cure's tests: the treatment room of the props' tests with the cure's
// own sound table, its two patients as the scene shows them, its effects by number, a stage
// manager whose stage entries are noted, and a log check for sounds the table lacks.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "modules/sound/SoundSourceData.h"
#include "stage/tools/PropsTest.h"

class EffectManager;
class StageManager;

namespace StomachacheTesting {

// Where the props' tests hold their tools: the hand's grip when raised.
inline constexpr float GRIP_Y = -1 + 1.5f;

struct StageEntry {
    int index;
    double at;
};

class StomachacheTest : public StageTesting::PropsTest {
protected:
    static constexpr int EFFECTS = 16;
    // Lengths of the generated clips the clip manifest lists for the cure.
    static constexpr double EFFECT_CLIP = 0.5;
    static constexpr double VOICE_CLIP = 1.2;
    static constexpr double NARRATION_CLIP = 3.0;

    void SetUp() override;
    std::vector<Tovix::Module::Sound::SoundSource> Sounds() const override { return {}; }

    // Patient `column` of the cure (lala_small, tom), named as in the scene.
    static Engine::SkeletonAnimation* MakeFigure(int column, Engine::Vector3 at, float scale = 1);
    // The scene's effects 0 to 15, each a short burst.
    static EffectManager* MakeEffects();
    // Where the instances of effect `index` that are on now stand.
    static std::vector<Engine::Vector3> EffectsOn(int index);
    // A manager over stand-in stages with `stage` (already made, switched off) at `index`; the
    // others note nothing. Alive from this call; stages entered are noted in `entered`.
    StageManager* MakeManager(Engine::GameObject* stage, int index, int count = 7);

    // A sound the code played that the cure's table lacks.
    bool MissedASound() const;
    // When stage `index` was entered, or -1.
    double EnteredAt(int index) const;
    // A fresh room for the next case of a table, with this doctor and patient.
    void Restart(int doc = 0, int pati = 0);

    std::vector<StageEntry> entered;
    std::shared_ptr<Tovix::Module::Sound::SoundSourceData> table;
};

}  // namespace StomachacheTesting
