/*
 * Checks the mesh's input rules and the path from its vertices to the draw list. Most cases start
 * from a small five-vertex web, reshape it or feed it bad lists, and then read back the bounds,
 * counts or logged errors. The drawing cases build a scene with a filter and a renderer and
 * inspect what RenderModel::Build returns.
 */
#include "engine/render/Mesh.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderModel.h"
#include "engine/render/RenderTestScene.h"

namespace Engine {
namespace {

using Testing::ExpectNear;

class MeshTest : public Testing::RenderTest {
protected:
    // The spider web: four corners and a centre that the brush drags, four triangles.
    std::shared_ptr<Mesh> MakeWeb(float size) {
        // The corners are one unit from the centre on each axis, so `size` is half the web's
        // width.
        std::vector<Vector3> v = {{-1, 1, 0}, {1, 1, 0}, {1, -1, 0}, {-1, -1, 0}, {0, 0, 0}};
        for (Vector3& p : v) p = p * size;
        auto mesh = Mesh::Create();
        mesh->SetVertices(v);
        mesh->SetTriangles({0, 1, 4, 4, 1, 2, 0, 4, 3, 3, 4, 2});
        mesh->SetUVs({{0, 1}, {1, 1}, {1, 0}, {0, 0}, {0.5f, 0.5f}});
        return mesh;
    }
};

TEST_F(MeshTest, BoundsFollowTheVertices) {
    auto mesh = MakeWeb(2);
    ExpectNear(mesh->bounds().min(), Vector3(-2, -2, 0));
    ExpectNear(mesh->bounds().max(), Vector3(2, 2, 0));
    // This is a copy, so the edit reaches the mesh only through SetVertices.
    auto v = mesh->vertices();
    v[4] = Vector3(3, 0.5f, 0);  // the centre dragged out past the right edge
    mesh->SetVertices(v);
    ExpectNear(mesh->bounds().max(), Vector3(3, 2, 0));
}

TEST_F(MeshTest, TrianglesPointingPastTheVerticesAreRefused) {
    auto mesh = MakeWeb(1);
    // Index 9 is past the five vertices; the old twelve indices must survive the refusal.
    mesh->SetTriangles({0, 1, 9});
    EXPECT_EQ(CountLogged(ELogType::Error), 1);
    EXPECT_EQ(mesh->triangles().size(), 12u);
    // Two indices do not make a whole triangle, which is the other reason for refusal.
    mesh->SetTriangles({0, 1});
    EXPECT_EQ(CountLogged(ELogType::Error), 2);
}

TEST_F(MeshTest, FewerVerticesThanTheTrianglesUseAreRefused) {
    auto mesh = MakeWeb(1);
    // Three vertices would leave the web's index 4 pointing at nothing, so the five old ones stay.
    mesh->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    EXPECT_EQ(CountLogged(ELogType::Error), 1);
    EXPECT_EQ(mesh->vertexCount(), 5);
    // Normals are looked up through the triangle indices, so this also shows that vertices and
    // triangles still agree after the refusal.
    mesh->RecalculateNormals();
    EXPECT_EQ(mesh->normals().size(), 5u);

    // Emptied first, or with triangles that fit, the smaller mesh is taken.
    mesh->SetTriangles({0, 1, 2});
    mesh->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    EXPECT_EQ(mesh->vertexCount(), 3);
    // Clear drops the triangles too, so no index is left to hold back a single vertex.
    mesh->Clear();
    mesh->SetVertices({{0, 0, 0}});
    EXPECT_EQ(mesh->vertexCount(), 1);
    // The count covers the whole test: still 1 means that none of the later calls logged an error.
    EXPECT_EQ(CountLogged(ELogType::Error), 1);
}

TEST_F(MeshTest, NormalsOfAFlatMeshFaceTheCamera) {
    auto mesh = Mesh::Create();
    mesh->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    mesh->SetTriangles({0, 1, 2});
    mesh->RecalculateNormals();
    ASSERT_EQ(mesh->normals().size(), 3u);
    // The edges from the first vertex are (0, 1, 0) and (1, 0, 0), and their cross product is (0,
    // 0, -1).
    ExpectNear(mesh->normals()[1], Vector3(0, 0, -1));
}

TEST_F(MeshTest, RendererDrawsTheCurrentVerticesInWorldSpace) {
    GameObject* web = GameObject::Create("web");
    web->transform()->SetPosition(Vector3(10, 0, 0));
    auto mesh = MakeWeb(1);
    web->AddComponent<MeshFilter>()->mesh = mesh;
    auto* renderer = web->AddComponent<MeshRenderer>();
    auto material = Material::Create();
    auto texture = Texture2D::Create(4, 4);
    material->SetMainTexture(texture);
    renderer->SetSharedMaterial(material);

    const DrawList& list = RenderModel::Build();
    ASSERT_EQ(list.items.size(), 1u);
    const DrawItem& item = list.items[0];
    EXPECT_EQ(item.kind, EDrawItemKind::Mesh);
    EXPECT_EQ(item.texture, texture.get());
    EXPECT_EQ(item.indexCount, 12u);
    // The web's centre is its local origin, so it lands exactly on the object's position.
    ExpectNear(list.VerticesOf(item)[4].position, Vector3(10, 0, 0));
    EXPECT_EQ(list.VerticesOf(item)[4].uv, Vector2(0.5f, 0.5f));

    // Rewritten per drag sample: the next build shows the moved centre.
    auto v = mesh->vertices();
    v[4] = Vector3(0.5f, -0.25f, 0);
    mesh->SetVertices(v);
    // Only the mesh was touched, so the moved centre shows that the build reads the vertices anew.
    const DrawList& next = RenderModel::Build();
    ExpectNear(next.VerticesOf(next.items[0])[4].position, Vector3(10.5f, -0.25f, 0));
}

TEST_F(MeshTest, MeshRendererWithoutAMeshDrawsNothing) {
    // Two ways to have nothing to draw: no filter at all, and a filter whose mesh has been
    // emptied.
    GameObject::Create("empty")->AddComponent<MeshRenderer>();
    GameObject* cleared = GameObject::Create("cleared");
    auto mesh = MakeWeb(1);
    cleared->AddComponent<MeshFilter>()->mesh = mesh;
    cleared->AddComponent<MeshRenderer>();
    mesh->Clear();
    EXPECT_TRUE(RenderModel::Build().items.empty());
}

}  // namespace
}  // namespace Engine
