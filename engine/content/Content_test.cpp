/*
 * Runs the content glue as a whole over the fixture folders. The first tests put the asset checker
 * to work, on the good scene with deliberately broken resource files beside it and on a separate
 * faulty folder. The later ones load the EveryComponent scene and follow its values through
 * building, copying with Instantiate, and dumping back to JSON. They rely on that scene naming
 * every component type, which the first test enforces.
 */
#include "engine/content/Content.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/assets/AssetChecker.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneFiles.h"
#include "engine/assets/SceneWriter.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/ContentTest.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/path/BezierPath.h"
#include "engine/physics2d/PolygonCollider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/BoneFollower.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

namespace Engine::ContentTesting {
namespace {

using nlohmann::json;

class ContentCheckTest : public ContentTest {};

// Puts each entry on an indented line of its own, with the break in front, so the result can
// follow directly after a failure message. An empty list gives an empty text.
std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += "\n  " + l;
    return out;
}

// Adds the component types of an object and, by recursion, of all its descendants; the set drops
// repeats. Both keys are optional in a scene file and have to be tested first, since operator[] on
// a const json must not be given a missing key.
void CollectTypes(const json& object, std::set<std::string>& types) {
    if (object.contains("components"))
        for (const json& c : object["components"]) types.insert(c["type"].get<std::string>());
    if (object.contains("children"))
        for (const json& child : object["children"]) CollectTypes(child, types);
}

// Guards the other tests that use the scene: a component type that is registered but not placed in
// it fails here by name, so new types get covered by the build and dump checks too.
TEST_F(ContentCheckTest, FixtureSceneUsesEveryEngineComponentType) {
    auto text = ReadWholeFile(FIXTURE_ASSETS + "/Scenes/EveryComponent.scene.json");
    ASSERT_TRUE(text);
    // The last argument allows comments in the scene file. The one before it keeps exceptions on,
    // so malformed text throws instead of giving a discarded value.
    const json scene = json::parse(*text, nullptr, true, true);
    std::set<std::string> used;
    for (const json& o : scene["objects"]) CollectTypes(o, used);
    // Used below to leave out Transform and whatever derives from it. Types without a create
    // function are left out as well.
    const TypeInfo* transform = TypeRegistry::Instance().Find<Transform>();
    std::vector<std::string> missing;
    for (const TypeInfo* type : TypeRegistry::Instance().All())
        // Transforms come from an object's "transform" and "rect" blocks, not its component list.
        if (type->create && !type->IsA(transform) && !used.count(type->name)) missing.push_back(type->name);
    EXPECT_TRUE(missing.empty()) << "the fixture scene leaves out:" << Joined(missing);
}

// Each text is the beginning of one expected fault, so it pins down both the file and the reason
// but leaves the end of the message free. A new broken file in the fixture folder needs a line
// here, or the total at the end no longer fits.
TEST_F(ContentCheckTest, TheFixtureScenePassesAndEveryBrokenResourceFileIsFoundByItsOwnLoader) {
    const char* const broken[] = {
        "Materials/broken_float.material.json: floats._Blur: expected a number",
        "Materials/broken_look.material.json: look: expected",
        "Materials/broken_texture.material.json: textures._MainTex: texture 'Pictures/nowhere' not found",
        "Meshes/broken_index.mesh.json: triangles: index 3 has no vertex",
        "Texture 'Pictures/broken_picture.png': the bytes are not a PNG or JPEG picture",
        "Pictures/broken_settings.sprite.json: pixelPerUnit: unknown key",
        "Pictures/broken_shape.sprite.json: shape: expected \"rect\" or \"ellipse\"",
        "Pictures/broken_size.sprite.json: size: must be above 0",
        "Skeleton file \"Skeletons/broken_bones.json\": \"bones\" should be an array",
        "Targets/broken_size.rendertexture.json: expected a width and a height above 0",
        "placeholders.json: Pictures/broken_entry: colour: unknown key",
    };
    const AssetCheckReport report = CheckAssets(FIXTURE_ASSETS);
    EXPECT_EQ(report.scenes, 1);
    EXPECT_EQ(report.others.at("skeleton"), 2);
    for (const char* fault : broken) {
        SCOPED_TRACE(fault);
        // With 0 as the start position rfind can only match at the front, which makes this a test
        // for a prefix.
        EXPECT_EQ(std::count_if(report.faults.begin(), report.faults.end(),
                                [&](const std::string& f) { return f.rfind(fault, 0) == 0; }),
                  1)
            << Joined(report.faults);
    }
    // Each of the 11 texts was found exactly once above, so a total of 11 leaves no room for a
    // fault in a file that should pass.
    EXPECT_EQ(report.faults.size(), std::size(broken)) << "the good files pass:" << Joined(report.faults);
}

// Here the text may stand anywhere in a reported fault, unlike the prefixes of the test above.
struct FaultCase {
    const char* name;
    const char* fault;
    friend void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }
};

// Checks that each listed fault is among those reported. The total is not compared, so further
// faults in the same scene do not fail the test.
TEST_F(ContentCheckTest, EveryFaultOfTheFaultySceneIsReported) {
    const FaultCase cases[] = {
        {"missing picture", "Sprites: SpriteRenderer.sprite: resource 'Pictures/nowhere' (Sprite) not found"},
        {"missing material in a list",
         "SpriteRenderer.materials[0]: resource 'Materials/nowhere' (Material) not found"},
        {"description without a look nor a picture", "resource 'Pictures/settings_only' (Sprite) not found"},
        {"enumeration value of another engine", "Camera: Camera.clearFlags: expected one of \"SolidColor\""},
        {"clip neither on disk nor listed", "AudioSource.clip: resource 'Sounds/unlisted' (AudioClip) not found"},
        {"reference to no object", "reference 'Nobody' does not resolve"},
        {"half a pair of constants", "ParticleSystem.main.startSpeed: expected a number, {\"min\": a, \"max\": b}"},
        {"camera reference to an object without one", "'Sprites' has no Camera"},
        {"points where outlines belong", "PolygonCollider2D.paths[0]"},
    };
    const AssetCheckReport report = CheckAssets(std::string(CONTENT_TESTDATA) + "/faulty");
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(std::any_of(report.faults.begin(), report.faults.end(),
                                [&](const std::string& f) { return f.find(c.fault) != std::string::npos; }))
            << "faults:" << Joined(report.faults);
    }
}

// The expected values repeat what the scene file and the resources it names contain, so an edit to
// the fixtures may need one here. Sizes are asserted before elements are read, so a short list
// ends the test instead of being indexed past its end.
TEST_F(ContentCheckTest, FixtureSceneBuildsWithItsValues) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("EveryComponent"));

    auto* speaker = GameObject::Find("Speaker")->GetComponent<AudioSource>();
    ASSERT_TRUE(speaker->clip());
    // The two lengths tell the sources apart: 0.25 seconds is the recorded Sounds/click, while the
    // narrator's 3.5 seconds come from a manifest entry without a file.
    EXPECT_FLOAT_EQ(speaker->clip()->length(), 0.25f);
    auto* narrator = GameObject::Find("Narrator")->GetComponent<AudioSource>();
    ASSERT_TRUE(narrator->clip());
    EXPECT_FLOAT_EQ(narrator->clip()->length(), 3.5f);

    auto* sprites = GameObject::Find("Sprites")->GetComponent<SpriteRenderer>();
    // The field must equal what Resources returns for the same path.
    EXPECT_EQ(sprites->sprite, Resources::Load<Sprite>("Pictures/doctor"));
    ASSERT_EQ(sprites->sharedMaterials.size(), 1u);
    EXPECT_EQ(sprites->sharedMaterials[0]->look(), EMaterialLook::Spotlight);
    EXPECT_EQ(sprites->maskInteraction, EMaskInteraction::VisibleInsideMask);

    auto* sparkles = GameObject::Find("Sparkles")->GetComponent<ParticleSystem>();
    EXPECT_EQ(sparkles->main.startLifetime.mode, ECurveMode::TwoConstants);
    EXPECT_EQ(sparkles->main.simulationSpace, EParticleSimulationSpace::World);
    ASSERT_EQ(sparkles->emission.bursts.size(), 2u);
    EXPECT_EQ(sparkles->emission.bursts[1].cycleCount, 2);
    EXPECT_EQ(sparkles->colorOverLifetime.color.mode, EGradientPickMode::Gradient);
    EXPECT_EQ(sparkles->shape.shapeType, EParticleShapeType::Circle);

    auto* polygon = GameObject::Find("Colliders")->GetComponent<PolygonCollider2D>();
    ASSERT_EQ(polygon->pathCount(), 2);
    EXPECT_EQ(polygon->paths[1][2], Vector2(3, 3));

    auto* path = GameObject::Find("Path")->GetComponent<BezierPath>();
    ASSERT_EQ(path->controlPoints.size(), 4u);
    // References in the scene file are resolved to live objects: the fourth control point is the
    // Transform of the child P3.
    EXPECT_EQ(path->controlPoints[3].Get(), GameObject::Find("Path/P3")->transform());

    auto* follower = GameObject::Find("Nurse/Hand")->GetComponent<BoneFollower>();
    // A reference can also lead to a component: the hand follows the SkeletonAnimation on its
    // parent object.
    EXPECT_EQ(follower->skeletonAnimation.Get(), GameObject::Find("Nurse")->GetComponent<SkeletonAnimation>());

    auto* panel = GameObject::Find("Canvas/Panel")->GetComponent<Image>();
    ASSERT_TRUE(panel->sprite);
    // The sprite must carry a placeholder look; the check stops here if it does not, because the
    // size below is read through it.
    ASSERT_TRUE(panel->sprite->placeholder());
    EXPECT_EQ(panel->sprite->name, "table_only");
    EXPECT_EQ(panel->sprite->placeholder()->size, Vector2(64, 32));
    auto* minimap = GameObject::Find("Canvas/Panel/Minimap")->GetComponent<RawImage>();
    ASSERT_TRUE(minimap->texture);
    // A camera target fits a plain texture field, and the texture still knows what it is.
    EXPECT_TRUE(minimap->texture->isRenderTexture());
    EXPECT_EQ(GameObject::Find("Canvas/Panel/Title")->GetComponent<Text>()->font, "NotoSans-Bold");
}

// A copy must refer to the same resources as its original. The clip is compared with the one on
// the source object, the sprite with what Resources returns for its path.
TEST_F(ContentCheckTest, CopiesKeepResourceValues) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("EveryComponent"));
    GameObject* copy = Instantiate(GameObject::Find("Speaker"));
    auto* source = copy->GetComponent<AudioSource>();
    ASSERT_TRUE(source->clip());
    EXPECT_EQ(source->clip(), GameObject::Find("Speaker")->GetComponent<AudioSource>()->clip());
    GameObject* sprites = Instantiate(GameObject::Find("Sprites"));
    EXPECT_EQ(sprites->GetComponent<SpriteRenderer>()->sprite, Resources::Load<Sprite>("Pictures/doctor"));
}

TEST_F(ContentCheckTest, ADumpNamesResourcesByPathAndReadsBack) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("EveryComponent"));
    const json speaker = DumpObjects({GameObject::Find("Speaker"), GameObject::Find("Narrator")});
    // Objects come out in the order they were passed, so index 0 is the speaker and index 1 the
    // narrator. A resource is written as the full path it was loaded by, not as its short name.
    EXPECT_EQ(speaker["objects"][0]["components"][0]["fields"]["clip"], json({{"resource", "Sounds/click"}}));
    // A generated clip is written the same way, by its listed name, so reading the dump asks the
    // manifest for it again.
    EXPECT_EQ(speaker["objects"][1]["components"][0]["fields"]["clip"], json({{"resource", "narr_hospital_017_cold"}}));
    const json minimap = DumpObjects({GameObject::Find("Canvas/Panel/Minimap")});
    EXPECT_EQ(minimap["objects"][0]["components"][0]["fields"]["texture"], json({{"resource", "Targets/minimap"}}));

    const json sparkles = DumpObjects({GameObject::Find("Sparkles")});
    const json& main = sparkles["objects"][0]["components"][0]["fields"]["main"];
    // A value between two constants is written as a min and max pair, and the enumeration below by
    // its name. Both 0.5 and 1.5 have exact binary forms, so the comparison needs no tolerance.
    EXPECT_EQ(main["startLifetime"], json({{"min", 0.5}, {"max", 1.5}}));
    EXPECT_EQ(main["simulationSpace"], "World");

    // Every codec's writer against its reader, over every engine component type.
    const json dump = DumpScene(*SceneManager::GetActiveScene());
    // The dump is compiled as if it were a scene file, so an error here means a reader refuses
    // what its writer produced. Values are compared in the lines above, not here.
    const CompiledFile again = SceneFiles::CompileScene(dump.dump(), "dump");
    EXPECT_TRUE(again.errors.empty()) << Joined(again.errors);
}

}  // namespace
}  // namespace Engine::ContentTesting
