#pragma once

// Shared by the stage framework's tests: the sound fixture with the rest of the game's modules,
// two scenes made in code, and a journal of every sound that starts.

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "modules/sound/SoundTest.h"

namespace Engine {
class SkeletonAnimation;
class Transform;
}  // namespace Engine

namespace StageTesting {

using Tovix::Module::Sound::Testing::FRAME;

struct SoundStart {
    std::string key;
    double at;  // real seconds
};

// The engine with input, render, UI, tweens, skeletons, audio, the game's assets (for the screen
// effects' overlays) and every type of the modules and the stage framework, in the scene "Ward"
// (a main camera and an event system); "Lobby" is a second scene of the same make. Pointer scripts
// may name world points (HeadlessInput::PressWorld and its kin, through the main camera). Sound tables
// are made of generated clips (Row, UseTable); StepTo and Now read the real clock.
class StageTest : public Tovix::Module::Sound::Testing::SoundTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Where resources come from.
    virtual std::string AssetsDir() const;

    // A skeleton of a fixture file of stage/common/testdata on a new object.
    static Engine::SkeletonAnimation* MakeSkeleton(const std::string& file, const std::string& name);

    // A callback that notes the real time of each call into `at`, which must outlive it.
    static Engine::Action<> NoteTime(std::vector<double>& at);

    // An object of the active scene by its path (see FindObject); a missing one fails the test.
    static Engine::GameObject* Object(const std::string& path);
    static Engine::Transform* At(const std::string& path);
    // The object's component of that class; a missing one fails the test.
    template <class T>
    static T* Part(const std::string& path) {
        T* part = Object(path)->GetComponent<T>();
        EXPECT_NE(part, nullptr) << path;
        return part;
    }

    // Every sound started since the fixture was set up, in order, and the times one key started.
    std::vector<SoundStart> soundStarts;
    std::vector<double> StartsOf(const std::string& key) const;

private:
    std::unordered_set<int> _seenSounds;
};

// An object of the active scene by its path from a top object ("Stage01/Hand/Tool"), switched-off
// objects included; none when there is no such object.
Engine::GameObject* FindObject(const std::string& path);

// The first component of that type in the active scene, switched-off objects included.
template <class T>
T* FindInScene() {
    Engine::Scene* scene = Engine::SceneManager::GetActiveScene();
    if (!scene) return nullptr;
    for (Engine::GameObject* root : scene->GetRootGameObjects())
        if (T* found = root->GetComponentInChildren<T>(true)) return found;
    return nullptr;
}

// Whole-frame times compare exactly enough for schedules: within half a frame.
::testing::AssertionResult AtTimes(const std::vector<double>& got, const std::vector<double>& want);

}  // namespace StageTesting
