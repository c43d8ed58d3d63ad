#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/DrawList.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/EngineTest.h"

namespace Engine::Testing {

// A fresh engine with the render model installed, and small builders for test scenes.
class RenderTest : public EngineTest {
protected:
    void SetUp() override;

    // A texture of one colour and a sprite over all of it.
    static std::shared_ptr<Sprite> SolidSprite(int width, int height, float pixelsPerUnit = 100.0f,
                                               const Vector2& pivot = Vector2(0.5f, 0.5f));
    static SpriteRenderer* AddSprite(const std::string& name, Transform* parent = nullptr, int sortingOrder = 0,
                                     const Vector3& position = Vector3::zero);
    static GameObject* AddCamera(const std::string& name = "Main Camera", bool main = true);

    // The names of the objects whose items the list draws, in drawing order (for the camera
    // `cameraIndex`, or every item when it is -1).
    static std::vector<std::string> DrawnNames(const DrawList& list, int cameraIndex = -1);
    // World positions of an item's vertices.
    static std::vector<Vector3> ItemCorners(const DrawList& list, const DrawItem& item);
};

void ExpectNear(const Vector3& actual, const Vector3& expected, float eps = 1e-4f);

}  // namespace Engine::Testing
