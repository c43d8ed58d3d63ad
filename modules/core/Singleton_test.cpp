/*
 * Exercises both singleton kinds through small fake managers: creation on first access, removal of
 * duplicates, loss with the scene, and a subclass that skips the registering step. The slot of
 * each type is static and shared by the tests, so they count on starting with it empty; the first
 * one, for example, expects exactly one creation step.
 */
#include "modules/core/Singleton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/testing/EngineTest.h"

// Test doubles, in a namespace of their own so the object's name shows it is left out.
namespace Doubles {
// Counts finished creation steps. The count also rises on a duplicate, because the base step
// returns normally after removing the component.
class FakeSoundManager : public Tovix::Module::Core::PersistentSingleton<FakeSoundManager> {
public:
    int awakes = 0;
    void Awake() override {
        PersistentSingleton::Awake();
        ++awakes;
    }
};
}  // namespace Doubles

// A manager whose own creation step replaces the base step.
class FakeServerManager : public Tovix::Module::Core::PersistentSingleton<FakeServerManager> {
public:
    // Without the base call nothing here fills the slot; that is left to Instance(), which sets it
    // after AddComponent returns.
    void Awake() override { Engine::DontDestroyOnLoad(gameObject()); }
};

class FakeStageManager : public Tovix::Module::Core::Singleton<FakeStageManager> {};

namespace {

using Doubles::FakeSoundManager;
using Engine::GameObject;
using Engine::Ref;
using Engine::SceneManager;

class SingletonTest : public Engine::Testing::EngineTest {};

TEST_F(SingletonTest, PersistentInstanceIsCreatedOnceNamedAfterTheType) {
    FakeSoundManager* a = FakeSoundManager::Instance();
    FakeSoundManager* b = FakeSoundManager::Instance();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->gameObject()->name(), "FakeSoundManager");
    // The second access finds the slot filled and adds nothing, so the creation step has run once.
    EXPECT_EQ(a->awakes, 1);
    EXPECT_EQ(a->gameObject()->scene(), SceneManager::GetPersistentScene());
}

TEST_F(SingletonTest, DestroyedPersistentManagerIsMadeAfresh) {
    FakeSoundManager* a = FakeSoundManager::Instance();
    Ref<FakeSoundManager> old(a);
    Engine::Destroy(a->gameObject());
    // No frame is stepped between the destruction and this check: the slot must read as empty at
    // once, or the next access would hand back the dead manager.
    EXPECT_FALSE(FakeSoundManager::Exist());
    FakeSoundManager* b = FakeSoundManager::Instance();
    EXPECT_FALSE(old);
    EXPECT_TRUE(Engine::IsAlive(b));
}

TEST_F(SingletonTest, SecondCopyRemovesOnlyItsComponentAndItsObjectStillSurvives) {
    FakeSoundManager* first = FakeSoundManager::Instance();
    auto* other = GameObject::Create("Other");
    auto* keep = other->AddComponent<FakeStageManager>();
    // The slot is already taken, so the new component destroys itself during this call. The
    // returned pointer is dropped on purpose, and the lookups below go through the object instead.
    other->AddComponent<FakeSoundManager>();
    EXPECT_EQ(FakeSoundManager::Instance(), first);
    EXPECT_EQ(other->GetComponent<FakeSoundManager>(), nullptr);
    EXPECT_EQ(other->GetComponent<FakeStageManager>(), keep);
    EXPECT_TRUE(Engine::IsAlive(other));
    EXPECT_TRUE(other->dontDestroyOnLoad()) << "the mark is set even when the component was removed";
}

TEST_F(SingletonTest, SceneBoundManagerIsAbsentWithoutItsScene) {
    EXPECT_EQ(FakeStageManager::Instance(), nullptr);
    EXPECT_FALSE(FakeStageManager::Exist());
    SceneManager::RegisterScene("Cure",
                                [] { GameObject::Create("FakeStageManager")->AddComponent<FakeStageManager>(); });
    SceneManager::RegisterScene("Lobby", [] {});
    SceneManager::LoadSceneNow("Cure");
    EXPECT_TRUE(FakeStageManager::Exist());
    // Unlike LoadSceneNow above, this load is given a frame to take effect before the checks.
    SceneManager::LoadScene("Lobby");
    StepFrames(1);
    EXPECT_FALSE(FakeStageManager::Exist());
    EXPECT_EQ(FakeStageManager::Instance(), nullptr);
}

TEST_F(SingletonTest, DestroyingAnUnregisteredCopyLeavesTheInstance) {
    auto* a = GameObject::Create("a")->AddComponent<FakeStageManager>();
    auto* holder = GameObject::Create("b");
    // This must come before AddComponent. On an active object the copy would run its creation step
    // and be removed as a duplicate, and the test would no longer reach the unregistered case.
    holder->SetActive(false);
    auto* dormant = holder->AddComponent<FakeStageManager>();  // never came alive, never registered
    Engine::Destroy(dormant);
    EXPECT_EQ(FakeStageManager::Instance(), a);
}

TEST_F(SingletonTest, ReplacedCreationStepIsSetOnlyByTheCreatingAccess) {
    // The placed copy stays outside the slot, so the first access below makes a second object
    // rather than finding this one.
    auto* placed = GameObject::Create("placed")->AddComponent<FakeServerManager>();
    EXPECT_FALSE(FakeServerManager::Exist()) << "its own step does not register";
    FakeServerManager* made = FakeServerManager::Instance();
    EXPECT_NE(made, placed);
    EXPECT_EQ(FakeServerManager::Instance(), made);
    EXPECT_TRUE(made->gameObject()->dontDestroyOnLoad());
}

}  // namespace
