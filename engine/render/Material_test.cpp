/*
 * Tests materials on their own, shared between sprite renderers and as named in scene data. The
 * parameterized part runs one check over the looks that add a float property. The last test goes
 * beyond materials and checks that the type registry knows the render components and can reach
 * their live fields.
 */
#include "engine/render/Material.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderTestScene.h"
#include "engine/render/SpriteRenderer.h"

namespace Engine {
namespace {

class MaterialTest : public Testing::RenderTest {};

// One row for each look with a float of its own. Sprite is absent because it adds nothing to
// "_MainTex" and "_Color".
struct LookCase {
    const char* name;
    EMaterialLook look;
    const char* property;
    float resting;
    // GoogleTest finds this by argument-dependent lookup and prints the case name in place of the
    // raw bytes of the struct.
    friend void PrintTo(const LookCase& c, std::ostream* os) { *os << c.name; }
};

const LookCase kLooks[] = {
    {"SpotlightOpen", EMaterialLook::Spotlight, "_Scale", 2.5f},
    {"BlurSharp", EMaterialLook::Blur, "_Blur", 0.0f},
    {"ArcFull", EMaterialLook::RadialArc, "_Arc2", 360.0f},
};

class MaterialLooks : public MaterialTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(MaterialLooks, StartAtTheirRestingValueAndKeepWrites) {
    const LookCase& c = GetParam();
    auto m = Material::Create(c.look);
    EXPECT_TRUE(m->HasProperty(c.property));
    EXPECT_FLOAT_EQ(m->GetFloat(c.property), c.resting);
    // Taken before the write, so the later check needs the counter to have grown but does not fix
    // by how much.
    const uint32_t v = m->version();
    m->SetFloat(c.property, 7.5f);
    EXPECT_FLOAT_EQ(m->GetFloat(c.property), 7.5f);
    EXPECT_GT(m->version(), v);
    // Create() without arguments gives the Sprite look, which must not carry another look's
    // property.
    EXPECT_FALSE(Material::Create()->HasProperty(c.property));
}

// The last argument names each case after its row. GoogleTest needs these names to be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Render, MaterialLooks, ::testing::ValuesIn(kLooks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MaterialTest, SpotlightTakesAMaskTextureAndPosition) {
    auto m = Material::Create(EMaterialLook::Spotlight);
    auto mask = Texture2D::Create(16, 16);
    m->SetTexture("_MaskTex", mask);
    m->SetVector("_MaskPosition", Vector4(0.25f, 0.75f, 0, 0));
    EXPECT_EQ(m->GetTexture("_MaskTex"), mask);
    EXPECT_EQ(m->GetVector("_MaskPosition"), Vector4(0.25f, 0.75f, 0, 0));
    // Reading a property that was never set gives the neutral value, 0 here and null below,
    // instead of failing.
    EXPECT_FLOAT_EQ(m->GetFloat("_Unknown"), 0.0f);
    EXPECT_EQ(m->GetTexture("_Unknown"), nullptr);
}

TEST_F(MaterialTest, SharedMaterialChangesReachEveryRendererButOwnCopiesDoNot) {
    auto shared = Material::Create(EMaterialLook::Blur);
    auto* a = GameObject::Create("a")->AddComponent<SpriteRenderer>();
    auto* b = GameObject::Create("b")->AddComponent<SpriteRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);
    // Written after both renderers were given the material, so seeing 5 through b shows that they
    // hold the same object and not a copy.
    shared->SetFloat("_Blur", 5);
    EXPECT_FLOAT_EQ(b->sharedMaterial()->GetFloat("_Blur"), 5.0f);

    // Asking for material() gives the renderer a copy of its own, while sharedMaterial() on b
    // still returns the common one.
    auto own = a->material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(a->material(), own);  // made once
    // The copy goes to 10 while the shared material and b must stay at 5, which would fail if the
    // property values were shared.
    own->SetFloat("_Blur", 10);
    EXPECT_FLOAT_EQ(shared->GetFloat("_Blur"), 5.0f);
    EXPECT_FLOAT_EQ(b->sharedMaterial()->GetFloat("_Blur"), 5.0f);
    // The copy has to keep the look too, or the renderer would be drawn differently after its
    // first material() call.
    EXPECT_EQ(own->look(), EMaterialLook::Blur);

    // Swapping materials: the renderer now shows exactly what it was given.
    auto arc = Material::Create(EMaterialLook::RadialArc);
    b->SetSharedMaterial(arc);
    EXPECT_EQ(b->sharedMaterial(), arc);
}

TEST_F(MaterialTest, LooksAreNamedForSceneData) {
    EMaterialLook look = EMaterialLook::Sprite;
    EXPECT_TRUE(Material::LookFromName("Spotlight", look));
    EXPECT_EQ(look, EMaterialLook::Spotlight);
    // The output argument is still Spotlight from the call above, so the returned bool is what
    // tells success from failure.
    EXPECT_FALSE(Material::LookFromName("Glow", look));
    EXPECT_STREQ(Material::LookName(EMaterialLook::RadialArc), "RadialArc");
}

TEST_F(MaterialTest, RenderTypesAreRegisteredWithTheirFields) {
    // A type name and one field it must expose. A type may appear in several rows, as
    // SpriteRenderer does.
    struct Expect {
        const char* type;
        const char* field;
    };
    const Expect expects[] = {{"Camera", "orthographicSize"},
                              {"SpriteRenderer", "sprite"},
                              {"SpriteRenderer", "sortingOrder"},
                              {"SpriteRenderer", "sortingLayerName"},
                              {"SpriteRenderer", "drawMode"},
                              {"SpriteMask", "alphaCutoff"},
                              {"MeshFilter", "mesh"},
                              {"MeshRenderer", "materials"},
                              {"LineRenderer", "positions"},
                              {"TrailRenderer", "time"},
                              {"ParticleSystem", "main"},
                              {"ParticleEffectRoot", "deactivateWhenFinished"}};
    for (const Expect& e : expects) {
        const TypeInfo* info = TypeRegistry::Instance().Find(e.type);
        // ASSERT stops the test here, because the checks below dereference info. The streamed
        // names tell which row failed.
        ASSERT_NE(info, nullptr) << e.type;
        EXPECT_NE(info->FindField(e.field), nullptr) << e.type << "." << e.field;
        EXPECT_TRUE(info->create) << e.type;
    }
    // A field reaches the live value through its address.
    auto* line = GameObject::Create("l")->AddComponent<LineRenderer>();
    // address() gives an untyped pointer, so the cast has to name the exact type of the member,
    // here the vector behind positions().
    auto* positions = static_cast<std::vector<Vector3>*>(
        TypeRegistry::Instance().Find("LineRenderer")->FindField("positions")->address(*line));
    positions->push_back(Vector3(1, 2, 3));
    // The new component starts without points, so a count of 1 proves that the push went into the
    // component's own vector and not into a copy.
    EXPECT_EQ(line->positionCount(), 1);
}

}  // namespace
}  // namespace Engine
