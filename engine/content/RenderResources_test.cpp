/*
 * Loads materials, meshes and render textures from the test assets through Resources and checks
 * both good and faulty files. The good files are compared with the values written in them, so a
 * change to those assets must be matched here. For the faulty ones, each load must give null and
 * the log must name the file and the fault.
 */
#include "engine/content/RenderResources.h"

#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/content/ContentTest.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

namespace Engine::ContentTesting {
namespace {

class RenderResourcesTest : public ContentTest {};

TEST_F(RenderResourcesTest, MaterialWithItsLookAndProperties) {
    auto spotlight = Resources::Load<Material>("Materials/spotlight");
    ASSERT_TRUE(spotlight);
    EXPECT_EQ(spotlight->look(), EMaterialLook::Spotlight);
    EXPECT_EQ(spotlight->name, "spotlight");
    EXPECT_FLOAT_EQ(spotlight->GetFloat("_Scale"), 1.25f);
    // The fourth byte is alpha: 0x80 is 128 of 255, about half opaque.
    EXPECT_EQ(spotlight->color(), Color::FromBytes(0xff, 0, 0, 0x80));
    EXPECT_EQ(spotlight->GetVector("_MaskPosition"), Vector4(0.25f, 0.75f, 0, 0));
    // Compares pointers, so the material must hold the very texture object that a load by path
    // returns.
    EXPECT_EQ(spotlight->GetTexture("_MaskTex"), Resources::Load<Texture2D>("Pictures/doctor"));

    // Without a look it is the plain sprite look; properties of another look exist once set.
    auto plain = Resources::Load<Material>("Materials/plain");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->look(), EMaterialLook::Sprite);
    EXPECT_FLOAT_EQ(plain->GetFloat("_Blur"), 4);
}

// One faulty material: a label for the test output, the resource path and a part of the message
// expected in the log.
struct FaultCase {
    const char* name;
    const char* path;
    const char* logged;
    friend void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }
};

TEST_F(RenderResourcesTest, FaultyFilesGiveNothingAndSayWhy) {
    const FaultCase cases[] = {
        {"look of another engine", "Materials/broken_look", "Materials/broken_look.material.json: look: expected"},
        {"missing texture", "Materials/broken_texture",
         "Materials/broken_texture.material.json: textures._MainTex: texture 'Pictures/nowhere' not found"},
        {"text for a float", "Materials/broken_float", "Materials/broken_float.material.json: floats._Blur"},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so that a message from an earlier one cannot satisfy the check.
        ClearLogs();
        EXPECT_FALSE(Resources::Load<Material>(c.path));
        EXPECT_TRUE(LoggedContaining(c.logged));
    }
    ClearLogs();
    EXPECT_FALSE(Resources::Load<Mesh>("Meshes/broken_index"));
    // The log is not cleared between the mesh and the render texture; each expected text names its
    // own file, so they cannot be confused.
    EXPECT_TRUE(LoggedContaining("Meshes/broken_index.mesh.json: triangles: index 3 has no vertex"));
    EXPECT_FALSE(Resources::Load<RenderTexture>("Targets/broken_size"));
    EXPECT_TRUE(LoggedContaining("Targets/broken_size.rendertexture.json: expected a width and a height above 0"));
}

TEST_F(RenderResourcesTest, MeshAndCameraTarget) {
    auto quad = Resources::Load<Mesh>("Meshes/quad");
    ASSERT_TRUE(quad);
    EXPECT_EQ(quad->vertexCount(), 4);
    // The four corners make two triangles that share the edge from vertex 0 to vertex 2.
    EXPECT_EQ(quad->triangles(), (std::vector<int>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(quad->uv().size(), 4u);
    EXPECT_EQ(quad->bounds().max(), Vector3(1, 1, 0));

    auto minimap = Resources::Load<RenderTexture>("Targets/minimap");
    ASSERT_TRUE(minimap);
    EXPECT_EQ(minimap->width(), 256);
    EXPECT_EQ(minimap->height(), 128);
}

}  // namespace
}  // namespace Engine::ContentTesting
