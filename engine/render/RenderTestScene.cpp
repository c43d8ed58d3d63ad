/*
 * Prepares an engine with the render hooks and types in place, builds simple objects for tests,
 * and reads a draw list back as names or positions. The builders return live components, which
 * tests go on to adjust before building the list.
 */
#include "engine/render/RenderTestScene.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"

namespace Engine::Testing {

// The base set-up has to run first, so that the hooks and types are added to the fresh engine.
void RenderTest::SetUp() {
    EngineTest::SetUp();
    InstallRender();
    RegisterRenderTypes(TypeRegistry::Instance());
}

// Opaque white throughout. The size in units is pixels over pixelsPerUnit, so 200 x 100 at 100
// gives 2 x 1.
std::shared_ptr<Sprite> RenderTest::SolidSprite(int width, int height, float pixelsPerUnit, const Vector2& pivot) {
    auto texture = Texture2D::Create(width, height);
    texture->name = "solid";
    std::vector<Color32> pixels(static_cast<size_t>(width * height), Color32(255, 255, 255, 255));
    texture->SetPixels32(pixels);
    texture->Apply();
    return Sprite::Create(texture, Rect(0, 0, static_cast<float>(width), static_cast<float>(height)), pivot,
                          pixelsPerUnit);
}

SpriteRenderer* RenderTest::AddSprite(const std::string& name, Transform* parent, int sortingOrder,
                                      const Vector3& position) {
    GameObject* go = parent ? GameObject::Create(name, parent) : GameObject::Create(name);
    // A world position: under a moved or scaled parent the local position is worked out from it.
    go->transform()->SetPosition(position);
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->sprite = SolidSprite(100, 100);
    sr->sortingOrder = sortingOrder;
    return sr;
}

GameObject* RenderTest::AddCamera(const std::string& name, bool main) {
    GameObject* go = GameObject::Create(name);
    if (main) go->tag = Camera::MAIN_CAMERA_TAG;
    // Scene objects sit around z 0 and smaller z is nearer, so the camera stands in front of them.
    go->transform()->SetPosition(Vector3(0, 0, -10));
    go->AddComponent<Camera>();
    return go;
}

// An item without a renderer shows as "?". A cameraIndex of 0 or more must be within list.cameras,
// as it is not checked.
std::vector<std::string> RenderTest::DrawnNames(const DrawList& list, int cameraIndex) {
    std::vector<std::string> names;
    auto add = [&](const DrawItem& item) { names.push_back(item.renderer ? item.renderer->name() : "?"); };
    if (cameraIndex < 0) {
        for (const DrawItem& item : list.items) add(item);
    } else {
        // A camera holds indices into list.items, not items of its own.
        for (std::uint32_t i : list.ItemsOf(list.cameras[static_cast<size_t>(cameraIndex)])) add(list.items[i]);
    }
    return names;
}

std::vector<Vector3> RenderTest::ItemCorners(const DrawList& list, const DrawItem& item) {
    std::vector<Vector3> out;
    for (const DrawVertex& v : list.VerticesOf(item)) out.push_back(v.position);
    return out;
}

void ExpectNear(const Vector3& actual, const Vector3& expected, float eps) {
    EXPECT_NEAR(actual.x, expected.x, eps) << "x of " << actual.ToString() << " vs " << expected.ToString();
    EXPECT_NEAR(actual.y, expected.y, eps) << "y of " << actual.ToString() << " vs " << expected.ToString();
    EXPECT_NEAR(actual.z, expected.z, eps) << "z of " << actual.ToString() << " vs " << expected.ToString();
}

}  // namespace Engine::Testing
