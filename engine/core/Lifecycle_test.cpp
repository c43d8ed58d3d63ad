/*
 * Pins the order in which the engine calls component handlers, and what becomes of objects,
 * handles and memory when something is activated, reparented or destroyed. Recorder components
 * write "Object.Handler" lines into one shared journal; the table-driven suite runs a scenario per
 * case and compares the whole journal with the expected list, so an extra, missing or swapped call
 * fails. Checks that need pointers, handles or counters are separate tests on the same fixture.
 * The journal is shared between tests, so the fixture empties it before each one, and scenarios
 * about a later stage empty it again after their own setup.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/testing/EngineTest.h"
#include "engine/testing/Recorder.h"

namespace Engine {
namespace {

using Testing::Journal;
using Testing::Recorder;

class LifecycleTest : public Testing::EngineTest {
protected:
    // The base set-up runs first, so any lines it causes are cleared together with those of the
    // previous test.
    void SetUp() override {
        EngineTest::SetUp();
        Journal().clear();
    }
    static void Mark(const std::string& text) { Journal().push_back(text); }
};

// Runs `action` from a behaviour's per-frame step, once, in frame 1.
class OnFirstUpdate : public Behaviour {
public:
    // May be filled in after AddComponent returns, since Update waits for a later step; while it
    // is empty the step does nothing.
    std::function<void()> action;
    void Update() override {
        if (action) {
            // Taken out and emptied before the call, so it runs once even if it sets a new action
            // or destroys this behaviour. The explicit nullptr is needed because a moved-from
            // std::function is left in an unspecified state.
            auto a = std::move(action);
            action = nullptr;
            a();
        }
    }
};

// One scenario with the complete journal it must leave behind; lines the scenario pushes itself
// mark points in its own code.
struct LifecycleCase {
    const char* name;
    std::function<void()> run;
    std::vector<std::string> expected;
    friend void PrintTo(const LifecycleCase& c, std::ostream* os) { *os << c.name; }
};

class LifecycleOrder : public LifecycleTest, public ::testing::WithParamInterface<LifecycleCase> {};

TEST_P(LifecycleOrder, HandlersRunInEngineOrder) {
    // The table is built during static initialisation, so scenarios are stored as functions and
    // touch the engine only here, after SetUp.
    GetParam().run();
    EXPECT_EQ(Journal(), GetParam().expected);
}

// The table's lambdas do not belong to a fixture, so they step the headless platform directly.
void Step(int n = 1) { Headless::HeadlessPlatform::Step(n); }

const LifecycleCase kLifecycleCases[] = {
    {"AddComponentRunsCreationAndEnableBeforeReturning",
     [] {
         auto* go = GameObject::Create("A");
         // With recordUpdates off, the Update and LateUpdate lines stay out and the list shows
         // only the handlers the case is about.
         go->AddComponent<Recorder>()->recordUpdates = false;
         // This marker separates what ran inside AddComponent (Awake, OnEnable) from what waited
         // for the step (Start).
         Journal().push_back("returned");
         Step();
     },
     {"A.Awake", "A.OnEnable", "returned", "A.Start"}},
    {"StartComesNextFrameAfterTheCreatorsCode",
     [] {
         auto* host = GameObject::Create("Host");
         // Frame 1 runs this action, and B's Awake and OnEnable happen inside its AddComponent.
         // B's Start, Update and LateUpdate all belong to frame 2: had B joined frame 1, two steps
         // would have journaled two rounds of updates.
         host->AddComponent<OnFirstUpdate>()->action = [] {
             auto* go = GameObject::Create("B");
             go->AddComponent<Recorder>();
             Journal().push_back("creator done");
         };
         Step(2);
     },
     {"B.Awake", "B.OnEnable", "creator done", "B.Start", "B.Update", "B.LateUpdate"}},
    {"ReactivationRunsEnableNotCreation",
     [] {
         auto* go = GameObject::Create("A");
         go->AddComponent<Recorder>()->recordUpdates = false;
         // No frame is stepped, so no Start is expected; the second activation must add OnEnable
         // without another Awake.
         go->SetActive(false);
         go->SetActive(true);
     },
     {"A.Awake", "A.OnEnable", "A.OnDisable", "A.OnEnable"}},
    {"HidingAParentDisablesChildrenParentFirst",
     [] {
         auto* p = GameObject::Create("P");
         p->AddComponent<Recorder>()->recordUpdates = false;
         auto* c = GameObject::Create("C", p->transform());
         c->AddComponent<Recorder>()->recordUpdates = false;
         auto* g = GameObject::Create("G", c->transform());
         g->AddComponent<Recorder>()->recordUpdates = false;
         // Drops the six Awake and OnEnable lines of the three objects, leaving only the effect of
         // hiding P.
         Journal().clear();
         p->SetActive(false);
     },
     {"P.OnDisable", "C.OnDisable", "G.OnDisable"}},
    {"FirstActivationWalksDepthFirstComponentByComponent",
     [] {
         auto* p = GameObject::Create("P");
         // Deactivated before it gets components, otherwise each AddComponent would run Awake at
         // once and nothing would be left for the activation walk.
         p->SetActive(false);
         auto* r1 = p->AddComponent<Recorder>();
         // Two recorders on one object would both write "P", so labels tell them apart: P1 must
         // finish Awake and OnEnable before P2 begins.
         r1->label = "P1";
         r1->recordUpdates = false;
         auto* r2 = p->AddComponent<Recorder>();
         r2->label = "P2";
         r2->recordUpdates = false;
         auto* c = GameObject::Create("C", p->transform());
         c->AddComponent<Recorder>()->recordUpdates = false;
         Journal().push_back("built");
         p->SetActive(true);
     },
     {"built", "P1.Awake", "P1.OnEnable", "P2.Awake", "P2.OnEnable", "C.Awake", "C.OnEnable"}},
    {"DisabledBehaviourIsCreatedButNotEnabledOrStepped",
     [] {
         auto* go = GameObject::Create("A");
         // The object is inactive while the behaviour is added and disabled; on an active object
         // OnEnable would already have run inside AddComponent. Activation then gives Awake alone,
         // two frames add nothing, and SetEnabled brings OnEnable at once, with Start left to the
         // next step.
         go->SetActive(false);
         auto* r = go->AddComponent<Recorder>();
         r->SetEnabled(false);
         go->SetActive(true);
         Step(2);
         Journal().push_back("enable");
         r->SetEnabled(true);
         Step();
     },
     {"A.Awake", "enable", "A.OnEnable", "A.Start", "A.Update", "A.LateUpdate"}},
    {"ChildOfInactiveParentWaitsForActivation",
     [] {
         auto* p = GameObject::Create("P");
         p->SetActive(false);
         auto* c = GameObject::Create("C", p->transform());
         c->AddComponent<Recorder>()->recordUpdates = false;
         // A whole frame passes first, to show that the child waits for activation and not merely
         // for the next step.
         Step();
         Journal().push_back("activate");
         p->SetActive(true);
     },
     {"activate", "C.Awake", "C.OnEnable"}},
    {"DestroyRunsDisableThenDestroyAtOnce",
     [] {
         auto* p = GameObject::Create("P");
         p->AddComponent<Recorder>()->recordUpdates = false;
         auto* c = GameObject::Create("C", p->transform());
         c->AddComponent<Recorder>()->recordUpdates = false;
         Journal().clear();
         // The handlers run in two passes over the subtree, parent first in both: each OnDisable
         // comes before the first OnDestroy.
         Destroy(p);
         Journal().push_back("returned");
     },
     {"P.OnDisable", "C.OnDisable", "P.OnDestroy", "C.OnDestroy", "returned"}},
    {"NeverActiveObjectGetsNoHandlersWhenDestroyed",
     [] {
         auto* go = GameObject::Create("A");
         go->SetActive(false);
         go->AddComponent<Recorder>();
         // Without an Awake there is no OnDestroy either, and the step that frees the memory must
         // not journal anything.
         Destroy(go);
         Step();
     },
     {}},
    {"ExecutionOrderPutsLaterOrdersAfter",
     [] {
         struct Late : Recorder {
             int ExecutionOrder() const override { return 100; }
         };
         // Created first on purpose: creation order alone would put Late ahead, so only its
         // execution order can move it behind Early.
         auto* a = GameObject::Create("Late");
         a->AddComponent<Late>();
         auto* b = GameObject::Create("Early");
         b->AddComponent<Recorder>();
         Journal().clear();
         Step();
         // Keeps the lines containing "Update", which matches LateUpdate too, and so drops the
         // Start lines of the first step.
         Journal().erase(std::remove_if(Journal().begin(), Journal().end(),
                                        [](const std::string& s) { return s.find("Update") == std::string::npos; }),
                         Journal().end());
     },
     {"Early.Update", "Late.Update", "Early.LateUpdate", "Late.LateUpdate"}},
    {"PauseAndFocusReachActiveComponentsOnly",
     [] {
         auto* a = GameObject::Create("On");
         a->AddComponent<Recorder>()->recordUpdates = false;
         auto* b = GameObject::Create("Off");
         b->AddComponent<Recorder>()->recordUpdates = false;
         // Deactivating journals an OnDisable, which is why the journal is cleared only after
         // this.
         b->SetActive(false);
         Journal().clear();
         Application::NotifyPause(true);
         Application::NotifyPause(false);
         Application::NotifyFocus(false);
         Application::NotifyFocus(false);  // no change, no notice
         Application::NotifyFocus(true);
     },
     {"On.Pause(true)", "On.Pause(false)", "On.Focus(false)", "On.Focus(true)"}},
};

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Core, LifecycleOrder, ::testing::ValuesIn(kLifecycleCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LifecycleTest, DestroyEmptiesHandlesAtOnceAndFreesAtFrameEnd) {
    struct Tracked : Behaviour {
        // Must be set before the component is freed, because the destructor writes through it
        // unchecked; the flag it points to has to outlive that moment.
        bool* freed = nullptr;
        ~Tracked() override { *freed = true; }
    };
    bool freed = false;
    auto* p = GameObject::Create("P");
    auto* c = GameObject::Create("C", p->transform());
    auto* t = c->AddComponent<Tracked>();
    t->freed = &freed;
    Ref<Tracked> ref(t);
    Ref<GameObject> childRef(c);
    Destroy(p);
    // Handles to anything in the subtree are empty at once, while the raw pointers p, c and t stay
    // usable until the frame ends, which the next checks rely on.
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(p->transform()->childCount(), 1) << "the subtree stays together";
    EXPECT_FALSE(freed) << "memory lives until the end of the frame";
    EXPECT_EQ(t->gameObject(), c) << "a handler of the destroyed component still reaches its object";
    StepFrames(1);
    EXPECT_TRUE(freed);
}

TEST_F(LifecycleTest, DestroyDetachesFromParentAtOnce) {
    auto* p = GameObject::Create("P");
    auto* c = GameObject::Create("C", p->transform());
    Destroy(c);
    // Checked without a step: the surviving parent must lose the child immediately, both in its
    // count and in lookups by name.
    EXPECT_EQ(p->transform()->childCount(), 0);
    EXPECT_EQ(p->transform()->Find("C"), nullptr);
}

TEST_F(LifecycleTest, ComponentDestroyedBeforeItsTurnGetsNoUpdate) {
    struct Counted : Behaviour {
        int* updates = nullptr;
        void Update() override { ++*updates; }
    };
    int updates = 0;
    auto* a = GameObject::Create("A");
    auto* killer = a->AddComponent<OnFirstUpdate>();
    auto* b = GameObject::Create("B");
    auto* victim = b->AddComponent<Counted>();
    victim->updates = &updates;
    StepFrames(1);  // both started now
    // The count restarts after the starting frame. In the next one the killer, created first, has
    // its turn before the victim and destroys it; a further frame shows that no late update
    // follows.
    updates = 0;
    killer->action = [victim] { Destroy(victim); };
    StepFrames(2);
    EXPECT_EQ(updates, 0);
}

TEST_F(LifecycleTest, DuplicateDestroyingItselfInAwakeKeepsItsObject) {
    struct SelfRemoving : Behaviour {
        // Runs while AddComponent is still under way, so the component is gone from the list
        // before the call returns. The transform and two recorders make 3; a leftover would make
        // 4.
        void Awake() override { Destroy(this); }
    };
    auto* go = GameObject::Create("A");
    auto* r1 = go->AddComponent<Recorder>();
    go->AddComponent<SelfRemoving>();
    auto* r2 = go->AddComponent<Recorder>();
    EXPECT_EQ(go->componentCount(), 3) << "transform and the two recorders";
    EXPECT_EQ(go->GetComponents<Recorder>(), (std::vector<Recorder*>{r1, r2}));
    EXPECT_TRUE(IsAlive(go));
}

TEST_F(LifecycleTest, DelayedDestroyWaitsGameTime) {
    auto* go = GameObject::Create("A");
    Ref<GameObject> ref(go);
    Destroy(go, 0.5f);
    // At 60 frames a second, 0.5 s is 30 frames: after 29 about 0.483 s have passed and the object
    // still lives, and the thirtieth completes the wait.
    StepFrames(29);
    EXPECT_TRUE(ref);
    StepFrames(1);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, ActivatingDuringAWalkDoesNotCorruptIt) {
    // A handler that adds components and children to the object being activated.
    struct Grower : Behaviour {
        void OnEnable() override {
            // OnEnable would run again on a later activation; the flag keeps the growth to one
            // round.
            if (grown) return;
            grown = true;
            // Created inside AddComponent, so they note their object's name.
            gameObject()->AddComponent<Recorder>();
            // This and the recorder above lengthen the component and child lists that the
            // activation is walking at that moment.
            GameObject::Create("kid", transform())->AddComponent<Recorder>();
        }
        bool grown = false;
    };
    auto* go = GameObject::Create("A");
    go->SetActive(false);
    go->AddComponent<Grower>();
    go->AddComponent<Recorder>()->label = "second";
    go->SetActive(true);
    // The "A" lines come from the recorder added inside OnEnable, since Grower itself writes
    // nothing. The walk must then still reach "second", and visit neither the new recorder nor the
    // kid twice.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"A.Awake", "A.OnEnable", "kid.Awake", "kid.OnEnable",
                                                   "second.Awake", "second.OnEnable"}));
}

TEST_F(LifecycleTest, GetComponentFindsDerivedThroughBase) {
    struct Base : Behaviour {
        virtual int Kind() const { return 1; }
    };
    struct Derived : Base {
        int Kind() const override { return 2; }
    };
    auto* go = GameObject::Create("A");
    go->AddComponent<Derived>();
    // The lookup uses dynamic_cast, so asking for the base finds the derived component, and the
    // virtual call answers 2 from the real object.
    ASSERT_NE(go->GetComponent<Base>(), nullptr);
    EXPECT_EQ(go->GetComponent<Base>()->Kind(), 2);
}

TEST_F(LifecycleTest, SearchesInChildrenWalkDepthFirstAndSkipInactive) {
    auto* root = GameObject::Create("root");
    auto* a = GameObject::Create("a", root->transform());
    auto* a1 = GameObject::Create("a1", a->transform());
    auto* b = GameObject::Create("b", root->transform());
    for (GameObject* go : {root, a, a1, b}) go->AddComponent<Recorder>();
    a1->SetActive(false);
    std::vector<std::string> names;
    for (Recorder* r : root->GetComponentsInChildren<Recorder>()) names.push_back(r->name());
    EXPECT_EQ(names, (std::vector<std::string>{"root", "a", "b"}));
    names.clear();
    for (Recorder* r : root->GetComponentsInChildren<Recorder>(true)) names.push_back(r->name());
    EXPECT_EQ(names, (std::vector<std::string>{"root", "a", "a1", "b"}));
    // A path is followed from a root down, while a plain name matches at any depth, as "a" does
    // below.
    EXPECT_EQ(GameObject::Find("root/a/a1"), nullptr) << "Find sees active objects only";
    EXPECT_EQ(GameObject::Find("root/b"), b);
    EXPECT_EQ(GameObject::Find("a"), a);
}

TEST_F(LifecycleTest, FindObjectsOfTypeSearchesTheLoadedScenesInOrder) {
    auto* kept = GameObject::Create("kept");
    kept->AddComponent<Recorder>()->label = "kept";
    // Kept is created first but leaves the active scene here, so it must come last in the
    // searches.
    DontDestroyOnLoad(kept);
    auto* hidden = GameObject::Create("hidden");
    hidden->AddComponent<Recorder>()->label = "hidden";
    hidden->SetActive(false);
    auto* scene = GameObject::Create("scene");
    auto* child = GameObject::Create("child", scene->transform());
    child->AddComponent<Recorder>()->label = "child";
    EXPECT_EQ(FindFirstObjectOfType<Recorder>()->label, "child") << "the active scene comes first";
    std::vector<std::string> labels;
    for (Recorder* r : FindObjectsOfType<Recorder>(true)) labels.push_back(r->label);
    EXPECT_EQ(labels, (std::vector<std::string>{"hidden", "child", "kept"}));
    // Three recorders exist; without the hidden one, child and kept remain.
    EXPECT_EQ(FindObjectsOfType<Recorder>().size(), 2u) << "inactive objects only when asked";
}

TEST_F(LifecycleTest, InstanceNumbersAreUniqueAndNeverReused) {
    auto* a = GameObject::Create("a");
    const int first = a->GetInstanceID();
    Destroy(a);
    // Lets the memory really go, so the new object might take the same address; its number must
    // differ even then.
    StepFrames(1);
    auto* b = GameObject::Create("b");
    EXPECT_NE(b->GetInstanceID(), first);
    EXPECT_NE(b->transform()->GetInstanceID(), b->GetInstanceID());
}

TEST_F(LifecycleTest, ReparentingUnderInactiveParentDisables) {
    auto* off = GameObject::Create("off");
    off->SetActive(false);
    auto* go = GameObject::Create("A");
    go->AddComponent<Recorder>()->recordUpdates = false;
    Journal().clear();
    go->transform()->SetParent(off->transform());
    EXPECT_FALSE(go->activeInHierarchy());
    EXPECT_TRUE(go->activeSelf());
    // The object's own flag stayed true under the inactive parent, so becoming a root again is
    // enough to enable it, without a second Awake.
    go->transform()->SetParent(nullptr);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"A.OnDisable", "A.OnEnable"}));
}

}  // namespace
}  // namespace Engine
