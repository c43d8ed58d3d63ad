/*
 * Draws the open scene offscreen and measures colour in the image read back. A world point is
 * projected to a pixel, a square around it is scanned, and the matches are returned as a count or
 * a share. SetUp must have opened the surface before Draw, and the projection needs a main camera.
 */
#include "hub/testing/HubWindowTest.h"

#include <cstdlib>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace HubTesting {

void HubWindowTest::SetUp() {
    HubSceneTest::SetUp();
    std::string error;
    // The height here must agree with the 720 in Pixel.
    ASSERT_TRUE(offscreen.Open(1280, 720, &error)) << error;
}

void HubWindowTest::TearDown() {
    offscreen.Close();
    HubSceneTest::TearDown();
}

Engine::SdlImage HubWindowTest::Draw() {
    offscreen.Paint();
    return offscreen.Read();
}

std::pair<int, int> HubWindowTest::Pixel(const Vector3& world) {
    const Vector3 s = Engine::Camera::main()->WorldToScreenPoint(world);
    // Screen y grows upward and image rows downward, so a point at height 500 lands on row 220.
    return {static_cast<int>(s.x), 720 - static_cast<int>(s.y)};
}

int HubWindowTest::CountNear(const Engine::SdlImage& image, const Vector3& world, int half, Engine::Color32 colour,
                             int tolerance) {
    const auto [cx, cy] = Pixel(world);
    int count = 0;
    // The upper bounds are exclusive, so half 10 scans 20 by 20, the 400 pixels that ShareNear
    // divides by.
    for (int y = cy - half; y < cy + half; ++y)
        for (int x = cx - half; x < cx + half; ++x) {
            const Engine::Color32 c = image.At(x, y);
            count += std::abs(c.r - colour.r) <= tolerance && std::abs(c.g - colour.g) <= tolerance &&
                     std::abs(c.b - colour.b) <= tolerance;
        }
    return count;
}

double HubWindowTest::ShareNear(const Engine::SdlImage& image, const Vector3& world, int half, Engine::Color32 colour,
                                int tolerance) {
    return static_cast<double>(CountNear(image, world, half, colour, tolerance)) / (4.0 * half * half);
}

double HubWindowTest::ShareNear(const Engine::SdlImage& image, const std::string& path, int half,
                                Engine::Color32 colour, int tolerance) {
    Engine::Transform* t = At(path);
    return t ? ShareNear(image, t->position(), half, colour, tolerance) : 0;
}

}  // namespace HubTesting
