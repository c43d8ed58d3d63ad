#pragma once

// Shared by the virus cure's tests: the cure's own scene, begun at any of its stages and steps as
// a child would reach it, played on the headless clock with pointer input aimed at what the child
// sees, and a journal of the stages entered and the steps begun.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "stage/common/StageTest.h"

namespace VirusTesting {

using StageTesting::FRAME;

struct Entered {
    int index;
    std::string name;
    double at;
};

class VirusSceneTest : public StageTesting::StageTest {
protected:
    static constexpr const char* SCENE = "103.Virus";

    void SetUp() override;
    // Loads the scene to start at `stage` (a step holder at `step`) for doctor `doc` and patient
    // `pati`, with `carried` left by earlier stages; the stage is entered in the first frame.
    void Begin(int stage, int step = 0, int doc = 0, int pati = 0, const std::vector<int32_t>& carried = {});

    static Engine::Vector3 Where(const std::string& path) { return At(path)->position(); }

    // One pointer state per frame, played out at once.
    void Press(const Engine::Vector3& at);
    void Release(const Engine::Vector3& at);
    // Press where `from` lies, `moves` even steps to `to` (one a frame), release there.
    void Drag(const Engine::Vector3& from, const Engine::Vector3& to, int moves = 4, bool release = true);

    // The first time a stage (or step) of that index began, -1 when none did.
    double StageAt(int index) const;
    double StepAt(const std::string& name) const;

    std::vector<Entered> stages;
    std::vector<Entered> steps;
};

}  // namespace VirusTesting
