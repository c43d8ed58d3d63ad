/*
 * Drives scene loads through stepped frames and checks what happened from a shared journal of
 * strings. The fixture registers two scenes by name, "Old" and "New", whose recorders, build
 * function and load listener append to that journal, so one vector comparison can prove the order
 * of a whole switch. The tests load "Old" at once, request another scene and step frames, because
 * a requested switch takes effect only at a frame's end. References held across a switch then tell
 * which objects survived it.
 */
#include "engine/core/SceneManager.h"

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/testing/EngineTest.h"
#include "engine/testing/Recorder.h"

namespace Engine {
namespace {

using Testing::Journal;
using Testing::Recorder;

class SceneManagerTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Emptied before the scenes are used, so a test compares only its own entries.
        Journal().clear();
        SceneManager::RegisterScene("Old", [] {
            auto* root = GameObject::Create("old");
            // Per-frame updates are kept out of the journal; otherwise each stepped frame would
            // add entries and the exact list comparison would fail.
            root->AddComponent<Recorder>()->recordUpdates = false;
            auto* child = GameObject::Create("oldChild", root->transform());
            child->AddComponent<Recorder>()->recordUpdates = false;
        });
        SceneManager::RegisterScene("New", [] {
            Journal().push_back("build begins");
            auto* root = GameObject::Create("new");
            root->AddComponent<Recorder>()->recordUpdates = false;
            auto* hidden = GameObject::Create("hidden", root->transform());
            // Made inactive before its recorder is attached, so the recorder never wakes: the
            // expected order below has no entry for "hidden".
            hidden->SetActive(false);
            hidden->AddComponent<Recorder>()->recordUpdates = false;
            auto* second = GameObject::Create("second");
            second->AddComponent<Recorder>()->recordUpdates = false;
            Journal().push_back("build ends");
        });
        SceneManager::sceneLoaded().AddListener(
            Action<std::string>::Unowned([](const std::string& name) { Journal().push_back("loaded " + name); }));
    }
};

TEST_F(SceneManagerTest, SwitchOrderOldHandlersThenBuildThenCreationThenNoticeThenStart) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("Old"));
    StepFrames(1);
    // Drops what loading "Old" and its first frame recorded, so the list starts at the request.
    Journal().clear();
    SceneManager::LoadScene("New");
    Journal().push_back("call returned");
    StepFrames(1);
    Journal().push_back("next frame");
    StepFrames(1);
    // "call returned" comes first because LoadScene only files a request. Both old objects are
    // disabled before either is destroyed, parent before child. Creation steps wait for "build
    // ends", then run object by object, Awake and OnEnable together. Start comes a frame later,
    // after "next frame".
    const std::vector<std::string> expected = {
        "call returned",   "old.OnDisable", "oldChild.OnDisable", "old.OnDestroy", "oldChild.OnDestroy",
        "build begins",    "build ends",    "new.Awake",          "new.OnEnable",  "second.Awake",
        "second.OnEnable", "loaded New",    "next frame",         "new.Start",     "second.Start"};
    EXPECT_EQ(Journal(), expected);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "New");
}

TEST_F(SceneManagerTest, LastRequestOfAFrameWinsAndUnknownNamesChangeNothing) {
    SceneManager::LoadSceneNow("Old");
    SceneManager::LoadScene("New");
    // The unknown name is reported during the call itself, before any frame is stepped.
    SceneManager::LoadScene("Nowhere");
    EXPECT_TRUE(Logged("Scene 'Nowhere' couldn't be loaded: no scene of that name."));
    SceneManager::LoadScene("Old");
    StepFrames(1);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Old");
    EXPECT_NE(GameObject::Find("old"), nullptr);
}

TEST_F(SceneManagerTest, MarkedObjectsSurviveIncludingMarkedChildrenOfDoomedRoots) {
    SceneManager::LoadSceneNow("Old");
    auto* keeper = GameObject::Create("keeper");
    DontDestroyOnLoad(keeper);
    auto* inner = GameObject::Find("old/oldChild");
    ASSERT_NE(inner, nullptr);
    // The parent "old" sits at the default pose, so this local position is also the world position
    // that must remain once the parent is gone.
    inner->transform()->SetLocalPosition(Vector3(1, 2, 0));
    DontDestroyOnLoad(inner);
    // Taken before the switch, as a Ref turns false when its object is destroyed, while a raw
    // pointer would give no sign of it.
    Ref<GameObject> keeperRef(keeper), innerRef(inner), oldRef(GameObject::Find("old"));
    SceneManager::LoadScene("New");
    StepFrames(1);
    EXPECT_TRUE(keeperRef);
    EXPECT_TRUE(innerRef);
    EXPECT_FALSE(oldRef);
    EXPECT_EQ(inner->transform()->parent(), nullptr);
    EXPECT_EQ(inner->transform()->position(), Vector3(1, 2, 0)) << "world pose kept";
    SceneManager::LoadScene("Old");
    StepFrames(1);
    EXPECT_TRUE(keeperRef) << "survives every switch";
}

TEST_F(SceneManagerTest, BackgroundLoadHoldsAtNinetyPercentUntilAllowed) {
    SceneManager::LoadSceneNow("Old");
    // Three reading frames share the climb to 0.9, so each adds 0.3: 0.3 after the first, 0.9
    // after the third, and still 0.9 after the fifth because activation is held.
    SceneManager::SetAsyncLoadFrames(3);
    auto op = SceneManager::LoadSceneAsync("New");
    ASSERT_TRUE(op);
    op->allowSceneActivation = false;
    std::vector<float> progress;
    for (int i = 0; i < 5; ++i) {
        StepFrames(1);
        progress.push_back(op->progress());
    }
    EXPECT_FLOAT_EQ(progress[0], 0.3f);
    EXPECT_FLOAT_EQ(progress[2], 0.9f);
    EXPECT_FLOAT_EQ(progress[4], 0.9f);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Old");
    op->allowSceneActivation = true;
    StepFrames(1);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "New") << "switched at the end of the allowing frame";
    EXPECT_FALSE(op->isDone());
    StepFrames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
}

TEST_F(SceneManagerTest, BackgroundLoadSwitchesAfterExactlyItsReadingFrames) {
    for (int frames = 1; frames <= 9; ++frames) {
        // The previous round ended in "New", so each round has to go back to "Old" first.
        SceneManager::LoadSceneNow("Old");
        SceneManager::SetAsyncLoadFrames(frames);
        auto op = SceneManager::LoadSceneAsync("New");
        ASSERT_TRUE(op);
        // With one reading frame this steps zero frames, and "Old" is still active right after the
        // request.
        StepFrames(frames - 1);
        EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Old") << frames << " frames";
        StepFrames(1);
        // Compared exactly, so thirds or sevenths of the climb may not leave a rounding error at
        // the end of reading. It is still 0.9 on the switching frame.
        EXPECT_EQ(op->progress(), 0.9f) << frames << " frames";
        EXPECT_EQ(SceneManager::GetActiveScene()->name(), "New") << frames << " frames";
    }
}

TEST_F(SceneManagerTest, AnImmediateLoadInsideAFrameIsRefusedAndTheDeferredOneSwitchesAtItsEnd) {
    // The loader goes with the old scene, so what it saw is kept here.
    struct Seen {
        // Both flags start at the value the test rejects, so an Update that never ran would fail
        // it.
        bool loaded = true;
        bool oldSceneAfterTheCall = false;
    } seen;
    struct Loader : Behaviour {
        Seen* seen = nullptr;
        void Update() override {
            seen->loaded = SceneManager::LoadSceneNow("New");
            // Read straight after the refused call, while the loader is still updating: the scene
            // and the loader's own object must both be untouched.
            seen->oldSceneAfterTheCall = SceneManager::GetActiveScene()->name() == "Old" && IsAlive(gameObject());
            SceneManager::LoadScene("New");
        }
    };
    ASSERT_TRUE(SceneManager::LoadSceneNow("Old"));
    Ref<GameObject> old(GameObject::Find("old"));
    old->AddComponent<Loader>()->seen = &seen;
    StepFrames(1);
    EXPECT_FALSE(seen.loaded);
    EXPECT_TRUE(seen.oldSceneAfterTheCall);
    EXPECT_TRUE(
        Logged("Scene 'New' can't be loaded at once while a frame runs; LoadScene switches at the frame's end."));
    // The refusal is the only error, so the deferred request logged none.
    EXPECT_EQ(CountLogged(ELogType::Error), 1);
    EXPECT_FALSE(old);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "New");
}

TEST_F(SceneManagerTest, ReferencesInsideABuildResolveBeforeAnyCreationStep) {
    struct Linked : Behaviour {
        Ref<GameObject> other;
        bool sawOther = false;
        void Awake() override { sawOther = static_cast<bool>(other); }
    };
    SceneManager::RegisterScene("Linked", [] {
        auto* a = GameObject::Create("a");
        auto* l = a->AddComponent<Linked>();
        // If Awake ran inside AddComponent, it would find this reference still empty and sawOther
        // would stay false.
        l->other = GameObject::Create("b");  // made after the component, still before any Awake
    });
    SceneManager::LoadSceneNow("Linked");
    EXPECT_TRUE(GameObject::Find("a")->GetComponent<Linked>()->sawOther);
}

}  // namespace
}  // namespace Engine
