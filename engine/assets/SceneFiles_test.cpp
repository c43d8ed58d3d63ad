/*
 * Checks scene compilation from two sides. Some tests load named scenes through SceneManager and
 * inspect the live objects, their field values and the events bound between them. Others hand JSON
 * text straight to SceneFiles::CompileScene and look only at the plan and the fault list, so no
 * scene is loaded for them. The fault tests compare whole messages in order, so both the wording
 * and the order of faults are part of what is pinned down here. The expected values of the loading
 * tests mirror the asset files Everything, WithPopup and Broken, and must change together with
 * them.
 */
#include "engine/assets/SceneFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/AssetsTest.h"
#include "engine/assets/JsonFile.h"
#include "engine/assets/ValueCodecs.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"

namespace Engine::AssetsTesting {
namespace {

// Adds nothing to AssetsTest; it exists so these tests share that setup under a suite name of
// their own.
class SceneFilesTest : public AssetsTest {};

// Finds a descendant by a path relative to go, such as "Panel/Label", and gives null when the path
// leads nowhere. go itself is dereferenced, so it must not be null.
GameObject* Child(GameObject* go, const std::string& path) {
    Transform* t = go->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

// Returns the first top object with this name in the active scene, so with duplicates the later
// ones are out of reach. The null result is used as well: it shows that an object was not built.
GameObject* Root(const std::string& name) {
    for (GameObject* r : SceneManager::GetActiveScene()->GetRootGameObjects())
        if (r->name() == name) return r;
    return nullptr;
}

TEST_F(SceneFilesTest, ASceneFileSetsEveryKindOfField) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("Everything"));
    GameObject* holder = Root("Holder");
    GameObject* target = Root("Target");
    // Stops the test here if either object is missing, because both pointers are dereferenced from
    // now on.
    ASSERT_TRUE(holder && target);
    EXPECT_EQ(holder->layer, 5);
    EXPECT_EQ(holder->tag, "Player");
    EXPECT_EQ(holder->transform()->localPosition(), Vector3(1, 2, 3));
    // Angles are worked out from the stored rotation, so they are compared within a tolerance,
    // unlike position and scale, which must match exactly.
    EXPECT_NEAR(holder->transform()->localEulerAngles().z, 90, 1e-3);
    EXPECT_EQ(holder->transform()->localScale(), Vector3(2, 3, 1)) << "a flat scale keeps z at 1";
    EXPECT_FALSE(Child(target, "Child")->activeSelf());

    auto* e = holder->GetComponent<Everything>();
    ASSERT_NE(e, nullptr);
    EXPECT_FALSE(e->enabled());
    EXPECT_TRUE(e->flag);
    EXPECT_EQ(e->count, -7);
    // This value is far above the 32-bit limit of 2147483647, so a codec that went through int on
    // the way would fail here.
    EXPECT_EQ(e->big, 1700000000000LL);
    // 2.5 and the 0.125 below have exact binary forms, which is why plain equality works for them.
    EXPECT_EQ(e->speed, 2.5f);
    EXPECT_EQ(e->precise, 0.125);
    EXPECT_EQ(e->label, "안녕 <b>hi</b>");
    EXPECT_EQ(e->v2, Vector2(1, 2));
    EXPECT_EQ(e->v3, Vector3(1, 2, 0));
    EXPECT_EQ(e->v4, Vector4(1, 2, 3, 4));
    EXPECT_NEAR(e->q.eulerAngles().z, 90, 1e-3);
    // Channels are bytes divided by 255: 128 gives about 0.502. The float divisor matters, since
    // 128 / 255 in integers would be 0.
    EXPECT_EQ(e->color, Color(1, 128 / 255.0f, 0, 128 / 255.0f));
    EXPECT_EQ(e->rect.width, 10);
    EXPECT_EQ(e->rect.yMax(), 21);
    ASSERT_EQ(e->curve.length(), 3);
    // JSON has no number for infinity, so this makes sure the tangent arrives as a real infinity
    // and not merely as a steep slope.
    EXPECT_TRUE(std::isinf(e->curve.keys[1].outTangent));
    EXPECT_FLOAT_EQ(e->curve.Evaluate(0.75f), 1.2f) << "an infinite out-tangent holds the key's value";
    EXPECT_EQ(e->numbers, (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(e->names, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(e->points, (std::vector<Vector3>{{0, 0, 1}, {2, 3, 0}}));
    // The next three checks cover a reference to an object, to a transform and to another
    // component. The type of the field decides which of these the resolved object is turned into.
    EXPECT_EQ(e->other.Get(), target);
    EXPECT_EQ(e->place.Get(), Child(target, "Child")->transform());
    EXPECT_EQ(e->recorder.Get(), target->GetComponent<Recorder>());
    ASSERT_EQ(e->others.size(), 3u);
    EXPECT_EQ(e->others[0].Get(), target);
    // A null entry keeps its slot in the list. Were it dropped, the size would be 2 and holder
    // would move from index 2 to index 1. The last entry also shows that a component may refer to
    // its own object.
    EXPECT_EQ(e->others[1].Get(), nullptr);
    EXPECT_EQ(e->others[2].Get(), holder);
    EXPECT_EQ(e->mood, EMood::Happy);
    EXPECT_EQ(e->row.key, "one");
    EXPECT_EQ(e->row.target.Get(), Child(target, "Child"));
    ASSERT_EQ(e->rows.size(), 2u);
    EXPECT_EQ(e->rows[0].key, "a");
    EXPECT_EQ(e->rows[1].count, 2);
    ASSERT_NE(e->note, nullptr);
    EXPECT_EQ(e->note->text, "hello there");
    EXPECT_EQ(target->GetComponent<Recorder>()->label, "the target");
}

// Three Invoke calls leave eight entries, so one event can carry several bindings. "Count 5" and
// "Say hi" repeat the values passed to Invoke, while 40 and "fixed" are never passed here and have
// to come from the bindings themselves. The list also fixes the order in which the calls arrive.
TEST_F(SceneFilesTest, BoundEventsCallTheNamedMethodWithItsArgument) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("Everything"));
    auto* e = Root("Holder")->GetComponent<Everything>();
    auto* r = Root("Target")->GetComponent<Recorder>();
    e->onPoke.Invoke();
    e->onCount.Invoke(5);
    e->onText.Invoke("hi");
    EXPECT_EQ(r->heard, (std::vector<std::string>{"Poke", "Count 5", "Count 40", "Say hi", "Say fixed",
                                                  "Speed 0.500000", "Flag true", "Pick Child"}));
}

TEST_F(SceneFilesTest, APrefabInstanceTakesItsOverridesAndKeepsItsReferencesInside) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("WithPopup"));
    GameObject* popup = Child(Root("Canvas"), "Popup2");
    ASSERT_NE(popup, nullptr);
    GameObject* panel = Child(popup, "Panel");
    GameObject* label = Child(popup, "Panel/Label");
    GameObject* button = Child(popup, "Panel/Button");
    EXPECT_EQ(popup->transform()->localPosition(), Vector3(5, 5, 0))
        << "the instance's transform replaces the prefab's";
    auto* rootMover = popup->GetComponent<Mover>();
    // Checking speed alone couldn't tell when the override arrived. awakeSpeed on the next line
    // can: it would not be 9 if the value were set only after creation.
    EXPECT_EQ(rootMover->speed, 9);
    EXPECT_EQ(rootMover->awakeSpeed, 9) << "overrides are in place at the creation step";
    EXPECT_EQ(rootMover->target.Get(), button) << "a reference inside the prefab points into this instance";
    EXPECT_EQ(rootMover->awakeTarget, "Button");
    EXPECT_FALSE(panel->GetComponent<Mover>()->enabled());
    // A component reference inside the prefab also stays within the instance: the panel's mover
    // points at the mover on this popup's root.
    EXPECT_EQ(panel->GetComponent<Mover>()->partner.Get(), rootMover);
    EXPECT_FALSE(button->activeSelf());
    auto recorders = panel->GetComponents<Recorder>();
    // The count guards the two index accesses below, and the order matters: the component added by
    // an override comes after the one already on the panel.
    ASSERT_EQ(recorders.size(), 2u);
    EXPECT_EQ(recorders[0]->target.Get(), popup);
    EXPECT_EQ(recorders[1]->label, "added");
    EXPECT_EQ(label->GetComponent<Recorder>()->label, "overridden");
    EXPECT_EQ(label->GetComponent<Recorder>()->target.Get(), Root("Goal"))
        << "override references use the scene's paths";
    EXPECT_EQ(Child(popup, "Extra")->GetComponent<Mover>()->target.Get(), label);
    // The button was just found inactive, yet its events still reach their targets, because Invoke
    // is called on them directly. The "x" shows up nowhere in what was heard: "Pick Button"
    // carries an object fixed by the binding in place of the event's text.
    button->GetComponent<Everything>()->onPoke.Invoke();
    button->GetComponent<Everything>()->onText.Invoke("x");
    EXPECT_EQ(recorders[0]->heard, (std::vector<std::string>{"Poke", "Pick Button"}));
}

// A scene's name is its file name without the whole ".scene.json" ending; the last check catches
// code that strips only ".json". Broken is listed in spite of its faults, so being listed says
// nothing about whether a scene will load. Prefab files stay out of the list.
TEST_F(SceneFilesTest, TheSceneListHoldsEverySceneFile) {
    EXPECT_TRUE(SceneManager::HasScene("Everything"));
    EXPECT_TRUE(SceneManager::HasScene("WithPopup"));
    EXPECT_TRUE(SceneManager::HasScene("Broken"));
    EXPECT_FALSE(SceneManager::HasScene("popup"));
    EXPECT_FALSE(SceneManager::HasScene("Everything.scene"));
}

TEST_F(SceneFilesTest, ABrokenSceneIsRefusedWholeAndTheOldSceneStays) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("WithPopup"));
    // Drops what the first load logged, so that the Logged checks below can be met only by the
    // failed load.
    ClearLogs();
    SceneManager::LoadScene("Broken");
    // LoadScene, unlike LoadSceneNow, takes effect as frames run, so the checks have to wait for
    // them.
    StepFrames(2);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "WithPopup");
    EXPECT_NE(Root("Canvas"), nullptr);
    // First belongs to the refused scene. Its absence, with Canvas still present, shows that
    // nothing was built from the broken file, not even the objects without a bad field.
    EXPECT_EQ(Root("First"), nullptr);
    EXPECT_TRUE(
        Logged("Scenes/Broken.scene.json: First/Second: Mover.target: reference 'First/Nobody' does not resolve"));
    EXPECT_TRUE(Logged("Scenes/Broken.scene.json: Third: Mover.speed: expected a number, got the text \"fast\""));
    EXPECT_TRUE(Logged("Scene 'Broken' couldn't be loaded: 2 faults."));
}

// One faulty scene text with the full list of messages expected for it, in the order they are
// reported.
struct Broken {
    const char* name;
    std::string text;
    std::vector<std::string> errors;
    friend void PrintTo(const Broken& c, std::ostream* os) { *os << c.name; }
};

// One object "A" with the given components, and two objects named "B" (one with a Mover).
std::string With(const std::string& components) {
    // The components are pasted in as raw JSON, so several need commas between them and an empty
    // string gives an empty list. C has a Recorder but no Mover, so a reference to it resolves as
    // an object and fails as a Mover. Nothing is named D, and C has no children, which the
    // unresolved references rely on.
    return R"({"objects": [{"name": "A", "components": [)" + components +
           R"(]}, {"name": "B", "components": [{"type": "Recorder"}]}, {"name": "B", "components": [{"type": "Mover"}]}, {"name": "C", "components": [{"type": "Recorder"}]}]})";
}

// A scene whose one object sits `levels` deep, each level the only child of the one above.
std::string Nested(int levels) {
    // Nested(1) gives {"objects": [{"name": "L", "children": []}]}. The innermost object still has
    // an empty list of children, so n objects nest the file 2 + 2n levels deep.
    std::string text = R"({"objects": [)";
    for (int i = 0; i < levels; ++i) text += R"({"name": "L", "children": [)";
    for (int i = 0; i < levels; ++i) text += "]}";
    return text + "]}";
}

// Passed along with text held in memory; here it serves as the prefix expected in the messages.
const char* F = "Scenes/T.scene.json";

TEST_F(SceneFilesTest, EachKindOfFaultIsReportedWithItsFileAndPlace) {
    // Messages follow the order of the file, except that references are resolved once the whole
    // tree has been read. In the last case A's bad reference 'Z' therefore comes after the unknown
    // type in its child A/K. A fault inside a prefab names the prefab's file, as with
    // Prefabs/loop, while a bad override names the scene and joins the root's name to the override
    // path: Popup/Panel/Nope. In the first case the text is 13 characters long, so the parser
    // stops at column 14.
    const Broken cases[] = {
        {"not JSON",
         R"({"objects": [)",
         {"Scenes/T.scene.json: not valid JSON: parse error at line 1, column 14: syntax error while parsing value - "
          "unexpected end of input; expected '[', '{', or a literal"}},
        {"number out of range",
         R"({"objects": [{"name": "A", "transform": {"position": [1e999, 0]}}]})",
         {"Scenes/T.scene.json: not valid JSON: number overflow parsing '1e999'"}},
        {"nested 10,000 levels", Nested(10000), {"Scenes/T.scene.json: not valid JSON: nested deeper than 256 levels"}},
        {"not a scene", R"([1, 2])", {"Scenes/T.scene.json: a scene file holds {\"objects\": [...]}"}},
        {"unknown top key", R"({"objects": [], "objcts": []})", {"Scenes/T.scene.json: unknown key 'objcts'"}},
        {"object without a name",
         R"({"objects": [{"active": true}]})",
         {"Scenes/T.scene.json: an object needs a \"name\" text"}},
        {"unknown object key",
         R"({"objects": [{"name": "A", "compnents": []}]})",
         {"Scenes/T.scene.json: A: unknown key 'compnents'"}},
        {"wrong active",
         R"({"objects": [{"name": "A", "active": 1}]})",
         {"Scenes/T.scene.json: A: \"active\": expected true or false, got 1"}},
        {"bad transform",
         R"({"objects": [{"name": "A", "transform": {"position": [1], "spin": 2}}]})",
         {"Scenes/T.scene.json: A: transform.position: expected [x, y] or [x, y, z], got a list of 1",
          "Scenes/T.scene.json: A: transform.spin: unknown key"}},
        {"unknown type", With(R"({"type": "Muver"})"), {"Scenes/T.scene.json: A: unknown component type 'Muver'"}},
        {"transform as a component",
         With(R"({"type": "Transform"})"),
         {"Scenes/T.scene.json: A: Transform is set by the \"transform\" block, not as a component"}},
        {"unknown field",
         With(R"({"type": "Mover", "fields": {"sped": 1}})"),
         {"Scenes/T.scene.json: A: Mover: unknown field 'sped'"}},
        {"unknown component key",
         With(R"({"type": "Mover", "field": {}})"),
         {"Scenes/T.scene.json: A: Mover: unknown key 'field'"}},
        {"wrong value type",
         With(R"({"type": "Mover", "fields": {"speed": "fast"}})"),
         {"Scenes/T.scene.json: A: Mover.speed: expected a number, got the text \"fast\""}},
        {"int out of range",
         With(R"({"type": "Everything", "fields": {"count": 3000000000}})"),
         {"Scenes/T.scene.json: A: Everything.count: expected an integer, got 3000000000"}},
        {"fraction for an int",
         With(R"({"type": "Everything", "fields": {"count": 1.5}})"),
         {"Scenes/T.scene.json: A: Everything.count: expected an integer, got 1.5"}},
        {"wrong list element",
         With(R"({"type": "Everything", "fields": {"numbers": [1, "x"]}})"),
         {"Scenes/T.scene.json: A: Everything.numbers[1]: expected an integer, got the text \"x\""}},
        {"unknown enum name",
         With(R"({"type": "Everything", "fields": {"mood": "Grumpy"}})"),
         {"Scenes/T.scene.json: A: Everything.mood: expected one of \"Calm\", \"Happy\", \"Sleepy\", got the text "
          "\"Grumpy\""}},
        {"curve out of order",
         With(R"({"type": "Everything", "fields": {"curve": [[1, 0], [0, 1]]}})"),
         {"Scenes/T.scene.json: A: Everything.curve: expected a list of keys [time, value(, inTangent, outTangent)] "
          "in time order, got a list of 2"}},
        {"bad colour",
         With(R"({"type": "Everything", "fields": {"color": "#12345"}})"),
         {"Scenes/T.scene.json: A: Everything.color: expected [r, g, b(, a)] or \"#rrggbb(aa)\", got the text "
          "\"#12345\""}},
        {"record member",
         With(R"({"type": "Everything", "fields": {"rows": [{"key": 1}, {"kee": "x"}]}})"),
         {"Scenes/T.scene.json: A: Everything.rows[0].key: expected a text, got 1",
          "Scenes/T.scene.json: A: Everything.rows[1].kee: unknown member of Row"}},
        {"reference as plain text",
         With(R"({"type": "Mover", "fields": {"target": "C"}})"),
         {"Scenes/T.scene.json: A: Mover.target: expected {\"ref\": \"object path\"} or null, got the text \"C\""}},
        {"reference that does not resolve",
         With(R"({"type": "Mover", "fields": {"target": {"ref": "C/Nope"}}})"),
         {"Scenes/T.scene.json: A: Mover.target: reference 'C/Nope' does not resolve"}},
        {"reference to two objects",
         With(R"({"type": "Mover", "fields": {"target": {"ref": "B"}}})"),
         {"Scenes/T.scene.json: A: Mover.target: reference 'B' matches 2 objects"}},
        {"reference to a missing component",
         With(R"({"type": "Mover", "fields": {"partner": {"ref": "C"}}})"),
         {"Scenes/T.scene.json: A: Mover.partner: 'C' has no Mover"}},
        {"reference in a list",
         With(R"({"type": "Everything", "fields": {"others": [{"ref": "C"}, {"ref": "D"}]}})"),
         {"Scenes/T.scene.json: A: Everything.others[1]: reference 'D' does not resolve"}},
        {"missing resource",
         With(R"({"type": "Everything", "fields": {"note": {"resource": "Texts/nope"}}})"),
         {"Scenes/T.scene.json: A: Everything.note: resource 'Texts/nope' (TextAsset) not found"}},
        {"resource outside the assets",
         With(R"({"type": "Everything", "fields": {"note": {"resource": "../assets/Texts/hello"}}})"),
         {"Scenes/T.scene.json: A: Everything.note: resource '../assets/Texts/hello' (TextAsset) not found"}},
        {"binding to an unknown method",
         With(
             R"({"type": "Everything", "fields": {"onPoke": [{"target": "C", "component": "Recorder", "method": "Poek"}]}})"),
         {"Scenes/T.scene.json: A: Everything.onPoke[0]: no bindable method 'Poek' on Recorder"}},
        {"binding with the wrong argument",
         With(
             R"({"type": "Everything", "fields": {"onPoke": [{"target": "C", "component": "Recorder", "method": "Count", "arg": {"string": "3"}}]}})"),
         {"Scenes/T.scene.json: A: Everything.onPoke[0]: method 'Count' of Recorder can't be called with a text"}},
        {"binding the event's argument of an event without one",
         With(
             R"({"type": "Everything", "fields": {"onPoke": [{"target": "C", "component": "Recorder", "method": "Count", "arg": "event"}]}})"),
         {"Scenes/T.scene.json: A: Everything.onPoke[0]: \"arg\": \"event\" needs an event with one argument"}},
        {"binding the event's argument to the wrong type",
         With(
             R"({"type": "Everything", "fields": {"onCount": [{"target": "C", "component": "Recorder", "method": "Say", "arg": "event"}]}})"),
         {"Scenes/T.scene.json: A: Everything.onCount[0]: method 'Say' of Recorder can't be called with the event's "
          "argument"}},
        {"binding to an object without the component",
         With(
             R"({"type": "Everything", "fields": {"onPoke": [{"target": "A", "component": "Recorder", "method": "Poke"}]}})"),
         {"Scenes/T.scene.json: A: Everything.onPoke[0]: 'A' has no Recorder"}},
        {"missing prefab",
         R"({"objects": [{"prefab": "Prefabs/nope"}]})",
         {"Scenes/T.scene.json: prefab 'Prefabs/nope' not found"}},
        {"prefab that includes itself",
         R"({"objects": [{"prefab": "Prefabs/loop"}]})",
         {"Prefabs/loop.prefab.json: Loop: prefab 'Prefabs/loop' includes itself"}},
        {"override of nothing",
         R"({"objects": [{"prefab": "Prefabs/popup", "overrides": [{"path": "Panel/Nope", "active": false}]}]})",
         {"Scenes/T.scene.json: Popup/Panel/Nope: override path 'Panel/Nope' matches no object of the prefab"}},
        {"override of a missing component",
         R"({"objects": [{"prefab": "Prefabs/popup", "overrides": [{"path": "Panel", "component": "Everything", "fields": {}}]}]})",
         {"Scenes/T.scene.json: Popup/Panel: no Everything to override"}},
        {"override with a bad value",
         R"({"objects": [{"prefab": "Prefabs/popup", "overrides": [{"path": "", "component": "Mover", "fields": {"speed": true}}]}]})",
         {"Scenes/T.scene.json: Popup: Mover.speed: expected a number, got true"}},
        {"faults everywhere are all reported",
         R"({"objects": [{"name": "A", "components": [{"type": "Mover", "fields": {"speed": "x", "target": {"ref": "Z"}}}], "children": [{"name": "K", "components": [{"type": "Nope"}]}]}]})",
         {"Scenes/T.scene.json: A: Mover.speed: expected a number, got the text \"x\"",
          "Scenes/T.scene.json: A/K: unknown component type 'Nope'",
          "Scenes/T.scene.json: A: Mover.target: reference 'Z' does not resolve"}},
    };
    for (const auto& c : cases) {
        // Adds the case's name to any failure in this pass, which would otherwise show the same
        // line for every case.
        SCOPED_TRACE(c.name);
        CompiledFile compiled = SceneFiles::CompileScene(c.text, F);
        EXPECT_EQ(compiled.plan, nullptr);
        // The whole lists are compared, so an extra, missing or reordered message fails as surely
        // as a wrong one. This also catches one fault setting off follow-up messages.
        EXPECT_EQ(compiled.errors, c.errors);
    }
}

TEST_F(SceneFilesTest, ObjectsNestedAsDeepAsTheFileMayNestStillLoad) {
    // Each object level takes two levels of the file: its own object and its list of children.
    const int deepest = (MAX_JSON_NESTING - 2) / 2;
    // With the limit of 256 named in the fault message, deepest is (256 - 2) / 2 = 127. The 2
    // stands for the outer object and its "objects" list, so the file nests 2 + 2 * 127 = 256
    // levels, exactly the limit.
    CompiledFile compiled = SceneFiles::CompileScene(Nested(deepest), F);
    // front() on an empty list would be undefined, but the streamed part of the check runs only
    // when it fails, and then there is at least one error.
    EXPECT_TRUE(compiled.errors.empty()) << compiled.errors.front();
    ASSERT_NE(compiled.plan, nullptr);
    // The plan holds one node for each object, however deep it sits.
    EXPECT_EQ(compiled.plan->nodes.size(), static_cast<size_t>(deepest));
    // One more object makes 258 levels, the smallest step past the limit that this shape allows.
    EXPECT_FALSE(SceneFiles::CompileScene(Nested(deepest + 1), F).errors.empty());
}

TEST_F(SceneFilesTest, AFieldTypeWithoutACodecIsAFault) {
    // Has to come before compiling: without it, Odd would be reported as an unknown component type
    // and the field would never be looked at.
    RegisterOddType();
    CompiledFile compiled = SceneFiles::CompileScene(With(R"({"type": "Odd", "fields": {"opaque": 1}})"), F);
    EXPECT_EQ(
        compiled.errors,
        (std::vector<std::string>{"Scenes/T.scene.json: A: Odd.opaque: no value codec for the field's type Opaque"}));
}

TEST_F(SceneFilesTest, ARegisteredReferenceCodecIsKeptWhenAnotherModuleAddsTheSameType) {
    // A module of its own (as the UI's rectangles) registers Ref<Mover> its way; a later module
    // that also points at movers must not replace it with the plain one.
    const ValueCodec plain = *ValueCodecs::Find<Ref<Mover>>();
    // A copy with only the type name changed stays a working codec, and the name tells later which
    // of the two is registered.
    ValueCodec own = plain;
    own.typeName = "Ref<Mover> (own)";
    // Add replaces an entry that is already there, whereas AddRef on the next line has to leave it
    // alone. The final check depends on that difference.
    ValueCodecs::Add(typeid(Ref<Mover>), own);
    ValueCodecs::AddRef<Mover>();
    EXPECT_EQ(ValueCodecs::Find<Ref<Mover>>()->typeName, "Ref<Mover> (own)");
    // Puts the plain codec back, so that tests running later in the same process don't find the
    // renamed one.
    ValueCodecs::Add(typeid(Ref<Mover>), plain);
}

// A refers to B/X before B has been read, which works because references wait for the whole tree.
// The two objects named Y under B are accepted since nothing refers to them; a duplicate name is a
// fault only when a reference matches more than one object.
TEST_F(SceneFilesTest, ReferencesMayPointForwardAndNamesNeedNotBeUnique) {
    CompiledFile compiled = SceneFiles::CompileScene(
        R"({"objects": [{"name": "A", "components": [{"type": "Mover", "fields": {"target": {"ref": "B/X"}}}]},
                        {"name": "B", "children": [{"name": "X"}, {"name": "Y"}, {"name": "Y"}]}]})",
        F);
    EXPECT_TRUE(compiled.errors.empty()) << compiled.errors.front();
    EXPECT_NE(compiled.plan, nullptr);
}

}  // namespace
}  // namespace Engine::AssetsTesting
