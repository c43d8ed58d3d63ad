/*
 * Builds small scenes from JSON text, fires events from code and compares what the listening
 * component wrote into its `heard` list. The binding text is spliced into a scene, compiled to a
 * plan and built by the scene manager, so a test exercises reading, building and calling together.
 * Covered are the argument kinds, the order of file-bound and code-added listeners, and a target
 * that was destroyed.
 */
#include "engine/assets/EventBinding.h"

#include <gtest/gtest.h>

#include "engine/assets/AssetsTest.h"
#include "engine/assets/SceneFiles.h"
#include "engine/core/SceneManager.h"

namespace Engine::AssetsTesting {
namespace {

class EventBindingTest : public AssetsTest {
protected:
    // Builds a scene from text: "Source" holds an Everything bound as given, "Target" a Recorder.
    Everything* Load(const std::string& field, const std::string& bindings) {
        // Both parameters go in unescaped, so `bindings` must already be valid JSON. The "Leaf"
        // child is there for the object argument "Target/Leaf".
        const std::string text =
            R"({"objects": [{"name": "Source", "components": [{"type": "Everything", "fields": {")" + field + R"(": )" +
            bindings +
            R"(}}]}, {"name": "Target", "components": [{"type": "Recorder"}], "children": [{"name": "Leaf"}]}]})";
        CompiledFile compiled = SceneFiles::CompileScene(text, "inline");
        EXPECT_TRUE(compiled.errors.empty()) << (compiled.errors.empty() ? "" : compiled.errors.front());
        // The expectation above doesn't stop the function, so a failed compile ends here and
        // callers must check for null.
        if (!compiled.plan) return nullptr;
        auto plan = compiled.plan;
        // The registered builder outlives this call, so it takes the plan by value rather than by
        // reference to a local.
        SceneManager::RegisterScene("Inline", [plan] { plan->Build(); });
        SceneManager::LoadSceneNow("Inline");
        return GameObject::Find("Source")->GetComponent<Everything>();
    }
    Recorder* Target() { return GameObject::Find("Target")->GetComponent<Recorder>(); }
};

// An empty `arg` leaves the key out, which means no argument. Anything else is pasted as raw JSON,
// so the event's own argument has to be passed with its quotes, as "event" and not as a bare word.
std::string Bind(const std::string& method, const std::string& arg) {
    return R"([{"target": "Target", "component": "Recorder", "method": ")" + method + "\"" +
           (arg.empty() ? "" : R"(, "arg": )" + arg) + "}]";
}

struct Binding {
    const char* name;
    const char* field;
    std::string method;
    std::string arg;
    std::string heard;
    friend void PrintTo(const Binding& c, std::ostream* os) { *os << c.name; }
};

TEST_F(EventBindingTest, EachArgumentKindReachesTheMethod) {
    const Binding cases[] = {
        {"no argument", "onPoke", "Poke", "", "Poke"},
        {"fixed int on a plain event", "onPoke", "Count", R"({"int": -3})", "Count -3"},
        {"fixed float", "onPoke", "Speed", R"({"float": 1.25})", "Speed 1.250000"},
        {"fixed text", "onPoke", "Say", R"({"string": "안녕"})", "Say 안녕"},
        {"fixed bool", "onPoke", "Flag", R"({"bool": false})", "Flag false"},
        {"fixed object", "onPoke", "Pick", R"({"object": "Target/Leaf"})", "Pick Leaf"},
        {"fixed null object", "onPoke", "Pick", R"({"object": null})", "Pick null"},
        {"the event's int", "onCount", "Count", R"("event")", "Count 7"},
        {"the event's text", "onText", "Say", R"("event")", "Say from code"},
        {"a fixed value instead of the event's", "onCount", "Count", R"({"int": 1})", "Count 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Everything* e = Load(c.field, Bind(c.method, c.arg));
        ASSERT_NE(e, nullptr);
        // All three events fire in each case though one is bound. Comparing the whole list
        // therefore also shows that the other two add nothing: with a fixed 1 on `onCount`, the 7
        // is dropped and "Count 1" is the sole entry.
        e->onPoke.Invoke();
        e->onCount.Invoke(7);
        e->onText.Invoke("from code");
        EXPECT_EQ(Target()->heard, (std::vector<std::string>{c.heard}));
    }
}

TEST_F(EventBindingTest, SceneBoundListenersRunBeforeCodeAddedOnesInFileOrder) {
    Everything* e =
        Load("onPoke", R"([{"target": "Target", "component": "Recorder", "method": "Say", "arg": {"string": "first"}},
                                       {"target": "Target", "component": "Recorder", "method": "Say", "arg": {"string": "second"}}])");
    ASSERT_NE(e, nullptr);
    Recorder* r = Target();
    e->onPoke.AddListener(Action<>(r, [r] { r->heard.push_back("code"); }));
    // Must drop the code listener and spare the two from the file. If it dropped nothing, "code"
    // would be heard twice; if it dropped everything, "code" would be heard alone.
    e->onPoke.RemoveAllListeners();
    e->onPoke.AddListener(Action<>(r, [r] { r->heard.push_back("code"); }));
    e->onPoke.Invoke();
    EXPECT_EQ(r->heard, (std::vector<std::string>{"Say first", "Say second", "code"}));
}

TEST_F(EventBindingTest, ABindingToADestroyedComponentIsSkipped) {
    Everything* e = Load("onPoke", Bind("Poke", ""));
    ASSERT_NE(e, nullptr);
    // Fetched before the destruction, because the pointer is needed afterwards to read the list.
    Recorder* r = Target();
    Destroy(r);  // its memory lasts until the end of the frame, so what it heard can still be read
    e->onPoke.Invoke();
    EXPECT_TRUE(r->heard.empty());
}

}  // namespace
}  // namespace Engine::AssetsTesting
