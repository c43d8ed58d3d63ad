/*
 * Checks the order in which Event calls its listeners, what changes during a call do, and how
 * Action decides that two callbacks are the same. Listeners write to a shared list of texts, which
 * each test compares with the expected calls.
 */
#include "engine/core/Event.h"

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/testing/EngineTest.h"

namespace Engine {
namespace {

// Records its calls under its object's name. `out` must be set before an event reaches it, as the
// handlers use it unchecked; Make does this.
class Listener : public Behaviour {
public:
    std::vector<std::string>* out = nullptr;
    void OnClick() { out->push_back(name() + ".OnClick"); }
    void OnValue(int v) { out->push_back(name() + "=" + std::to_string(v)); }
};

class EventTest : public Testing::EngineTest {
protected:
    Listener* Make(const char* n) {
        auto* l = GameObject::Create(n)->AddComponent<Listener>();
        l->out = &calls;
        return l;
    }
    std::vector<std::string> calls;
};

TEST_F(EventTest, SceneBoundListenersRunFirstThenCodeAddedInOrder) {
    Event<> e;
    auto* a = Make("a");
    auto* b = Make("b");
    auto* c = Make("c");
    e.AddListener(Action<>(a, &Listener::OnClick));
    e.AddPersistentListener(Action<>(b, &Listener::OnClick));
    e.AddListener(Action<>(c, &Listener::OnClick));
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"b.OnClick", "a.OnClick", "c.OnClick"}));
}

// The first listener removes the second and adds one for b while the event is running. Call 1
// still reaches the second, giving "a=1", and b has to wait. Call 2 gives "b=2" once, because the
// listener added during that call is deferred in turn.
TEST_F(EventTest, ChangesDuringACallTakeEffectAtTheNext) {
    Event<int> e;
    auto* a = Make("a");
    auto* b = Make("b");
    // Captured by reference, since the id is known only after the first listener has been added.
    int second = 0;
    e.AddListener(Action<int>(a, [&](int) {
        calls.push_back("first");
        e.RemoveListener(second);
        e.AddListener(Action<int>(b, &Listener::OnValue));
    }));
    second = e.AddListener(Action<int>(a, &Listener::OnValue));
    e.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "a=1"}));
    calls.clear();
    e.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "b=2"}));
}

// The listener of b is still in the list when its turn comes, but its action tests false because
// the owner is gone.
TEST_F(EventTest, ListenerOfADestroyedOwnerIsSkipped) {
    Event<> e;
    auto* a = Make("a");
    auto* b = Make("b");
    e.AddListener(Action<>(a, [&] { Destroy(b->gameObject()); }));
    e.AddListener(Action<>(b, &Listener::OnClick));
    e.Invoke();
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventTest, RemoveByMemberFunctionAndRemoveAllKeepsSceneBindings) {
    Event<> e;
    auto* a = Make("a");
    auto* b = Make("b");
    e.AddPersistentListener(Action<>(b, &Listener::OnClick));
    e.AddListener(Action<>(a, &Listener::OnClick));
    // A newly built action is enough here, since member functions are compared by owner and
    // method.
    e.RemoveListener(Action<>(a, &Listener::OnClick));
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"b.OnClick"}));
    e.AddListener(Action<>(a, &Listener::OnClick));
    e.RemoveAllListeners();
    calls.clear();
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"b.OnClick"}));
}

// Every action built from a lambda draws its own identity, and copying keeps it. Removing
// `lookalike` therefore leaves `added` in place, while `copy` removes it.
TEST_F(EventTest, ALambdaListenerIsRemovedWithItsOwnActionAndItsCopiesOnly) {
    Event<> e;
    auto* a = Make("a");
    auto lambda = [this] { calls.push_back("lambda"); };
    const Action<> added(a, lambda);
    const Action<> lookalike(a, lambda);  // same owner and code, another action
    e.AddListener(added);
    e.AddListener(lookalike);
    e.RemoveListener(lookalike);
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"lambda"}));
    const Action<> copy = added;
    e.RemoveListener(copy);
    calls.clear();
    e.Invoke();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(e.GetListenerCount(), 0);
}

// The action turns false right at Destroy, before the frame step that frees the component.
TEST_F(EventTest, ActionKeepsNothingAliveAndDropsWithItsOwner) {
    auto* a = Make("a");
    Action<> act(a, &Listener::OnClick);
    EXPECT_TRUE(act);
    Destroy(a);
    EXPECT_FALSE(act);
    act.Invoke();
    EXPECT_TRUE(calls.empty());
    StepFrames(1);  // freed; invoking still reads only the shared alive flag
    act.Invoke();
    EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace Engine
