/*
 * Registers two sample component types, one derived from the other, and checks that their fields
 * and methods can be reached by name on a live object. It also covers repeated registration, a
 * name clash and short type names. The fixture registers the types before each test, which works
 * because registering them again adds nothing.
 */
#include <stdexcept>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/testing/EngineTest.h"

namespace Engine {
namespace Sample {
class Widget : public Behaviour {
public:
    int count = 3;
    std::string label = "x";
    // Both methods write here, so the test can tell which one ran and with what text.
    std::string heard;
    void Poke() { heard = "poke"; }
    void Say(const std::string& text) { heard = text; }
};
class FancyWidget : public Widget {
public:
    float speed = 1.5f;
};
class Impostor : public Behaviour {};
}  // namespace Sample

namespace {

class TypeRegistryTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The registry is one static object that outlives a test, so a later test in the same
        // process finds these types already present.
        auto& r = TypeRegistry::Instance();
        r.Register<Sample::Widget>("Widget")
            .Base<Behaviour>()
            .Field("count", &Sample::Widget::count)
            .Field("label", &Sample::Widget::label)
            .Method("Poke", &Sample::Widget::Poke)
            .Method("Say", &Sample::Widget::Say);
        r.Register<Sample::FancyWidget>("FancyWidget").Base<Sample::Widget>().Field("speed", &Sample::FancyWidget::speed);
    }
};

TEST_F(TypeRegistryTest, FieldsAndMethodsAreReachableByNameThroughTheBaseChain) {
    const TypeInfo* t = TypeRegistry::Instance().Find("FancyWidget");
    ASSERT_NE(t, nullptr);
    auto* go = GameObject::Create("w");
    auto* w = static_cast<Sample::FancyWidget*>(go->AttachComponent(t->create()));
    const FieldInfo* count = t->FindField("count");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->type, std::type_index(typeid(int)));
    *static_cast<int*>(count->address(*w)) = 7;
    EXPECT_EQ(w->count, 7);
    std::vector<std::string> names;
    for (const FieldInfo* f : t->AllFields()) names.push_back(f->name);
    EXPECT_EQ(names, (std::vector<std::string>{"count", "label", "speed"}));
    const std::string text = "hello";
    // The argument travels as an untyped address, so it must point at the std::string the lookup
    // asked for.
    t->FindMethod("Say", typeid(std::string))->invoke(*w, &text);
    EXPECT_EQ(w->heard, "hello");
    t->FindMethod("Poke")->invoke(*w, nullptr);
    EXPECT_EQ(w->heard, "poke");
    EXPECT_EQ(TypeRegistry::Instance().TypeOf(*w), t);
    EXPECT_TRUE(t->IsA(TypeRegistry::Instance().Find("Behaviour")));
}

TEST_F(TypeRegistryTest, RegisteringAgainIsHarmlessButTwoTypesUnderOneNameFail) {
    TypeRegistry::Instance().Register<Sample::Widget>("Widget").Field("count", &Sample::Widget::count);
    // Widget is already known, so its builder is inactive and Field adds no second "count". The
    // two fields are still count and label.
    EXPECT_EQ(TypeRegistry::Instance().Find("Widget")->fields.size(), 2u);
    EXPECT_THROW(TypeRegistry::Instance().Register<Sample::Impostor>("Widget"), std::logic_error);
}

TEST_F(TypeRegistryTest, ShortNamesDropNamespaces) {
    EXPECT_EQ(ShortTypeName<Sample::Widget>(), "Widget");
    EXPECT_EQ(ShortTypeName<Sample::Impostor>(), "Impostor") << "unregistered types use their C++ name";
}

}  // namespace
}  // namespace Engine
