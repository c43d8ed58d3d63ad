/*
 * Copies the popup prefab and live objects and checks that each copy stands on its own: references
 * inside the template lead into the copy, those outside stay as they were. The `heard` lists of
 * the recorders show which instance an event reached. Mover's `awake...` fields keep what it saw
 * in its creation step, so they tell whether values and placement were ready by then. The later
 * tests turn to inactive copies, single components and templates that can't be copied in full or
 * at all.
 */
#include "engine/assets/Instantiate.h"

#include <gtest/gtest.h>

#include "engine/assets/AssetsTest.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneWriter.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"

namespace Engine::AssetsTesting {
namespace {

class InstantiateTest : public AssetsTest {
protected:
    // Uses EXPECT because GoogleTest's fatal ASSERT macros work only in functions that return
    // void.
    std::shared_ptr<Prefab> Popup() {
        auto p = Resources::Load<Prefab>("Prefabs/popup");
        EXPECT_NE(p, nullptr);
        return p;
    }
};

// The path is relative to `go` and must exist, since the result is dereferenced at once.
GameObject* At(GameObject* go, const std::string& path) { return go->transform()->Find(path)->gameObject(); }

TEST_F(InstantiateTest, PrefabCopiesKeepTheNameAndPointIntoThemselves) {
    auto prefab = Popup();
    GameObject* a = Instantiate(prefab);
    GameObject* b = Instantiate(prefab);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->name(), "Popup");
    EXPECT_EQ(b->name(), "Popup");
    EXPECT_EQ(a->GetComponent<Mover>()->target.Get(), At(a, "Panel/Button"));
    EXPECT_EQ(b->GetComponent<Mover>()->target.Get(), At(b, "Panel/Button"));
    EXPECT_EQ(At(b, "Panel")->GetComponent<Recorder>()->target.Get(), b);
    // Fired on the second copy alone. The first copy's recorder must stay empty, which shows that
    // the bindings were built for each copy separately.
    At(b, "Panel/Button")->GetComponent<Everything>()->onCount.Invoke(3);
    EXPECT_TRUE(At(a, "Panel")->GetComponent<Recorder>()->heard.empty());
    EXPECT_EQ(At(b, "Panel")->GetComponent<Recorder>()->heard, (std::vector<std::string>{"Count 3"}));
}

TEST_F(InstantiateTest, ALiveCopyCopiesEveryDescribedFieldAndRemapsWhatIsInside) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("Everything"));
    GameObject* holder = GameObject::Find("Holder");
    GameObject* target = GameObject::Find("Target");
    // Bring both under one root so the copy holds the event's target and the references.
    GameObject* group = GameObject::Create("Group");
    holder->transform()->SetParent(group->transform(), false);
    target->transform()->SetParent(group->transform(), false);
    // Not under the group, so the remap gets no entry for it and the reference to it should come
    // through unchanged.
    GameObject* outside = GameObject::Create("Outside");
    auto* e = holder->GetComponent<Everything>();
    e->others.push_back(outside);
    // Changed after loading, so a copy that went back to the file's values would fail the check
    // for 99 below.
    e->row.count = 99;

    GameObject* copy = Instantiate(group);
    ASSERT_NE(copy, nullptr);
    auto* ce = At(copy, "Holder")->GetComponent<Everything>();
    EXPECT_NE(ce, e);
    // Written out, the copy reads exactly like the original: every field, with inside references remapped.
    EXPECT_EQ(DumpObjects({copy}).dump(2), DumpObjects({group}).dump(2));
    EXPECT_EQ(ce->other.Get(), At(copy, "Target"));
    EXPECT_EQ(ce->recorder.Get(), At(copy, "Target")->GetComponent<Recorder>());
    EXPECT_EQ(ce->row.target.Get(), At(copy, "Target/Child"));
    EXPECT_EQ(ce->others.back().Get(), outside) << "a reference outside the template is kept";
    EXPECT_EQ(ce->row.count, 99);
    // The enabled state is no described field here but is carried over by CopyTree when it
    // attaches the component.
    EXPECT_FALSE(ce->enabled());
    ce->onCount.Invoke(1);
    // One Invoke(1) is heard twice: once with the event's own value, and once as 40, which the
    // caller never passed and so comes from a fixed argument. Both must reach the copy's recorder
    // and not the original's.
    EXPECT_EQ(At(copy, "Target")->GetComponent<Recorder>()->heard, (std::vector<std::string>{"Count 1", "Count 40"}));
    EXPECT_TRUE(target->GetComponent<Recorder>()->heard.empty());
    ce->onText.Invoke("z");
    EXPECT_EQ(At(copy, "Target")->GetComponent<Recorder>()->heard.back(), "Pick Child");
}

// One way of placing a copy. `atPosition` takes precedence over `keepWorld`, which is then not
// passed on.
struct Placing {
    const char* name;
    bool live;  // copy a live object instead of the prefab
    bool underParent;
    bool keepWorld;
    bool atPosition;
    Vector3 expectedWorld;  // the prefab root sits at (0, 1); the parent at (10, 0) scaled 2
    friend void PrintTo(const Placing& c, std::ostream* os) { *os << c.name; }
};

TEST_F(InstantiateTest, PlacementIsSetBeforeTheCreationStepsWhichRunInsideTheCall) {
    // With local values kept, (0, 1, 0) under the parent gives 10 + 2 * 0 = 10 and 0 + 2 * 1 = 2,
    // so (10, 2, 0). With the world pose kept it stays (0, 1, 0), and an explicit position is a
    // world position whether or not there is a parent.
    const Placing cases[] = {
        {"prefab as a root", false, false, false, false, {0, 1, 0}},
        {"prefab under a parent, local kept", false, true, false, false, {10, 2, 0}},
        {"prefab under a parent, world kept", false, true, true, false, {0, 1, 0}},
        {"prefab at a position", false, false, false, true, {3, 4, 0}},
        {"prefab at a position under a parent", false, true, false, true, {3, 4, 0}},
        {"live copy under a parent, local kept", true, true, false, false, {10, 2, 0}},
        {"live copy under a parent, world kept", true, true, true, false, {0, 1, 0}},
        {"live copy at a position", true, false, false, true, {3, 4, 0}},
    };
    auto prefab = Popup();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* parent = GameObject::Create("Parent");
        parent->transform()->SetLocalPosition({10, 0, 0});
        parent->transform()->SetLocalScale({2, 2, 2});
        // The live template is itself made from the prefab, so both kinds start from the same pose
        // and share the expected values.
        GameObject* live = c.live ? Instantiate(prefab) : nullptr;
        Transform* p = c.underParent ? parent->transform() : nullptr;
        GameObject* copy = nullptr;
        if (c.atPosition) {
            copy = c.live ? Instantiate(live, Vector3(3, 4, 0), Quaternion::identity(), p)
                          : Instantiate(prefab, Vector3(3, 4, 0), Quaternion::identity(), p);
        } else {
            copy = c.live ? Instantiate(live, p, c.keepWorld) : Instantiate(prefab, p, c.keepWorld);
        }
        ASSERT_NE(copy, nullptr);
        auto* mover = copy->GetComponent<Mover>();
        EXPECT_EQ(copy->transform()->parent(), p);
        EXPECT_EQ(copy->transform()->position(), c.expectedWorld);
        EXPECT_EQ(mover->awakeSpeed, 3) << "the creation step ran inside the call, with the values set";
        EXPECT_EQ(mover->awakeTarget, "Button");
        // Had the copy been placed after waking, the final position above would still match, but
        // this one would show the pose from before.
        EXPECT_EQ(mover->awakePosition, c.expectedWorld) << "placed before the creation step";
        EXPECT_EQ(mover->awakeParentSet, c.underParent);
        Destroy(parent);
        if (live) Destroy(live);
        // Destroyed separately because in the root cases the copy doesn't hang under the parent.
        // Nothing from one case should remain for the next.
        Destroy(copy);
    }
}

TEST_F(InstantiateTest, CopiesThatEndUpInactiveWaitForTheirActivation) {
    auto prefab = Popup();
    GameObject* hidden = GameObject::Create("Hidden");
    hidden->SetActive(false);
    GameObject* copy = Instantiate(prefab, hidden->transform());
    // -1 is what Mover shows while its creation step hasn't run; 3 is the speed it sees once it
    // has.
    EXPECT_EQ(copy->GetComponent<Mover>()->awakeSpeed, -1);
    hidden->SetActive(true);
    EXPECT_EQ(copy->GetComponent<Mover>()->awakeSpeed, 3);

    // This template has already woken before it is switched off. Its copy must still read -1, so
    // having been awake is not something a copy inherits.
    GameObject* off = Instantiate(prefab);
    off->SetActive(false);
    GameObject* offCopy = Instantiate(off);
    EXPECT_FALSE(offCopy->activeSelf()) << "an inactive template gives an inactive copy";
    EXPECT_EQ(offCopy->GetComponent<Mover>()->awakeSpeed, -1);
}

TEST_F(InstantiateTest, ACopyOfAComponentReturnsTheCopysComponent) {
    GameObject* copy = Instantiate(Popup());
    auto* panelRecorder = At(copy, "Panel")->GetComponent<Recorder>();
    // Passing a component copies its whole object, here "Panel" with its children, and returns the
    // recorder in that new panel.
    Recorder* again = Instantiate(panelRecorder);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, panelRecorder);
    EXPECT_EQ(again->gameObject()->name(), "Panel");
    EXPECT_EQ(again->label, "panel");
    EXPECT_EQ(again->target.Get(), copy) << "the popup root is outside the copied panel";
}

TEST_F(InstantiateTest, NothingToCopyIsAnErrorNotACrash) {
    // The typed empty pointer selects the shared_ptr overload, whose null check comes before the
    // prefab is dereferenced.
    EXPECT_EQ(Instantiate(std::shared_ptr<Prefab>()), nullptr);
    EXPECT_TRUE(Logged("Instantiate: the prefab is null."));
    GameObject* gone = GameObject::Create("Gone");
    Destroy(gone);
    // A destroyed object keeps its memory until the end of the frame, so the pointer can still be
    // passed and found to be dead.
    EXPECT_EQ(Instantiate(gone), nullptr);
    EXPECT_TRUE(Logged("Instantiate: the object to copy is null or destroyed."));
}

// Deliberately not registered. It can still be added to an object, but copying needs a registry
// entry that can create the type.
class Unlisted : public Behaviour {};

TEST_F(InstantiateTest, AComponentOfAnUnregisteredTypeIsReportedAndLeftOut) {
    GameObject* go = GameObject::Create("Thing");
    go->AddComponent<Unlisted>();
    // Added after the unregistered component, so finding it in the copy shows that CopyTree goes
    // on past the one it skips.
    go->AddComponent<Mover>()->speed = 4;
    GameObject* copy = Instantiate(go);
    EXPECT_EQ(copy->GetComponent<Unlisted>(), nullptr);
    EXPECT_EQ(copy->GetComponent<Mover>()->speed, 4);
    EXPECT_TRUE(LoggedContaining("Instantiate: 'Thing' has a component of unregistered type Unlisted"));
}

}  // namespace
}  // namespace Engine::AssetsTesting
