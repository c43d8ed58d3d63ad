#pragma once

// Shared by the cold cure's tests: the scene "101.Cold" started at the stage a test asks for, with
// the doctor and patient it asks for (a later stage than the opening gets what the opening leaves
// in Common); lookups by object path, and a child's touches aimed at world points. The stand-in
// language bundle holds the cure's narration.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "stage/common/StageTest.h"

namespace Engine {
class SkeletonAnimation;
}

namespace ColdTesting {

struct Entered {
    int32_t stage;
    double at;
};

constexpr const char* COLD_SCENE = "101.Cold";

class ColdWardTest : public StageTesting::StageTest {
protected:
    void SetUp() override;

    // Loads the ward and enters `stage` in the next frame; the journals start again.
    void Start(int stage, int doctor = 0, int patient = 0);

    // Switched-off objects included; "Stage01/Hand/TissueBox".
    static Engine::GameObject* Object(const std::string& path);
    static Engine::Transform* At(const std::string& path) { return Object(path)->transform(); }
    static Engine::Vector3 Where(const std::string& path) { return At(path)->position(); }
    static bool Shown(const std::string& path) { return Object(path)->activeInHierarchy(); }
    // The chosen patient of a stage ("Stage01").
    Engine::SkeletonAnimation* Patient(const std::string& stage) const;
    std::string PatientName() const;
    std::string Animation(const std::string& stage) const;

    // A press where the object stands, moves to each point in turn, and the release at the last.
    void Drag(const Engine::GameObject* tool, const std::vector<Engine::Vector3>& through);
    void DragFrom(const Engine::Vector3& from, const std::vector<Engine::Vector3>& through);
    void Tap(const Engine::GameObject* tool);
    // A press held until Release, where the pointer last was.
    void Press(const Engine::GameObject* tool);
    void Release();
    // `count` moves on the way from the tool to `to`, the last one onto it.
    static std::vector<Engine::Vector3> Path(const Engine::GameObject* tool, const Engine::Vector3& to, int count = 4);
    // Steps frames until `done` holds, failing after `seconds`.
    bool StepUntil(const std::function<bool()>& done, double seconds, const std::string& what);
    // Until the tool can be taken (its guide's first pulse is over).
    bool WaitTouchable(const Engine::GameObject* tool);
    // Whether an instance of effect `index` plays now.
    static bool EffectPlaying(int index);
    // Whether `keys` started in this order (others between them allowed), from `since` on.
    ::testing::AssertionResult SoundsInOrder(const std::vector<std::string>& keys, double since = 0) const;

    int patient = 0;
    // When the stage was entered.
    double startedAt = 0;
    std::vector<Entered> entered;
    std::vector<Entered> steps;
};

bool Touchable(const Engine::GameObject* go);
// The pointer's world position now.
Engine::Vector3 Pointer();

}  // namespace ColdTesting
