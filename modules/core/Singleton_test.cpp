#include "modules/core/Singleton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/testing/EngineTest.h"

namespace Tovix::Module::Sound {
class SoundManager : public Core::PersistentSingleton<SoundManager> {
public:
    int awakes = 0;
    void Awake() override {
        PersistentSingleton::Awake();
        ++awakes;
    }
};
}  // namespace Tovix::Module::Sound

// A manager whose own creation step replaces the base step.
class ServerManager : public Tovix::Module::Core::PersistentSingleton<ServerManager> {
public:
    void Awake() override { Engine::DontDestroyOnLoad(gameObject()); }
};

class StageManager : public Tovix::Module::Core::Singleton<StageManager> {};

namespace {

using Engine::GameObject;
using Engine::Ref;
using Engine::SceneManager;
using Tovix::Module::Sound::SoundManager;

class SingletonTest : public Engine::Testing::EngineTest {};

TEST_F(SingletonTest, PersistentInstanceIsCreatedOnceNamedAfterTheType) {
    SoundManager* a = SoundManager::Instance();
    SoundManager* b = SoundManager::Instance();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->gameObject()->name(), "SoundManager");
    EXPECT_EQ(a->awakes, 1);
    EXPECT_EQ(a->gameObject()->scene(), SceneManager::GetPersistentScene());
}

TEST_F(SingletonTest, DestroyedPersistentManagerIsMadeAfresh) {
    SoundManager* a = SoundManager::Instance();
    Ref<SoundManager> old(a);
    Engine::Destroy(a->gameObject());
    EXPECT_FALSE(SoundManager::Exist());
    SoundManager* b = SoundManager::Instance();
    EXPECT_FALSE(old);
    EXPECT_TRUE(Engine::IsAlive(b));
}

TEST_F(SingletonTest, SecondCopyRemovesOnlyItsComponentAndItsObjectStillSurvives) {
    SoundManager* first = SoundManager::Instance();
    auto* other = GameObject::Create("Other");
    auto* keep = other->AddComponent<StageManager>();
    other->AddComponent<SoundManager>();
    EXPECT_EQ(SoundManager::Instance(), first);
    EXPECT_EQ(other->GetComponent<SoundManager>(), nullptr);
    EXPECT_EQ(other->GetComponent<StageManager>(), keep);
    EXPECT_TRUE(Engine::IsAlive(other));
    EXPECT_TRUE(other->dontDestroyOnLoad()) << "the mark is set even when the component was removed";
}

TEST_F(SingletonTest, SceneBoundManagerIsAbsentWithoutItsScene) {
    EXPECT_EQ(StageManager::Instance(), nullptr);
    EXPECT_FALSE(StageManager::Exist());
    SceneManager::RegisterScene("Cure", [] { GameObject::Create("StageManager")->AddComponent<StageManager>(); });
    SceneManager::RegisterScene("Lobby", [] {});
    SceneManager::LoadSceneNow("Cure");
    EXPECT_TRUE(StageManager::Exist());
    SceneManager::LoadScene("Lobby");
    StepFrames(1);
    EXPECT_FALSE(StageManager::Exist());
    EXPECT_EQ(StageManager::Instance(), nullptr);
}

TEST_F(SingletonTest, DestroyingAnUnregisteredCopyLeavesTheInstance) {
    auto* a = GameObject::Create("a")->AddComponent<StageManager>();
    auto* holder = GameObject::Create("b");
    holder->SetActive(false);
    auto* dormant = holder->AddComponent<StageManager>();  // never came alive, never registered
    Engine::Destroy(dormant);
    EXPECT_EQ(StageManager::Instance(), a);
}

TEST_F(SingletonTest, ReplacedCreationStepIsSetOnlyByTheCreatingAccess) {
    auto* placed = GameObject::Create("placed")->AddComponent<ServerManager>();
    EXPECT_FALSE(ServerManager::Exist()) << "its own step does not register";
    ServerManager* made = ServerManager::Instance();
    EXPECT_NE(made, placed);
    EXPECT_EQ(ServerManager::Instance(), made);
    EXPECT_TRUE(made->gameObject()->dontDestroyOnLoad());
}

}  // namespace
