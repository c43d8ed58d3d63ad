#pragma once

// The hub scenes' tests of what a child sees: the window's drawing of the scene, offscreen, and
// counts of the pixels near or unlike a colour around a point of the scene.

#include <string>
#include <utility>

#include "engine/math/Color32.h"
#include "engine/platform/sdl/SdlImage.h"
#include "engine/platform/sdl/SdlOffscreen.h"
#include "hub/testing/HubSceneTest.h"

namespace HubTesting {

class HubWindowTest : public HubSceneTest {
protected:
    void SetUp() override;
    void TearDown() override;

    Engine::SdlImage Draw();
    // The screen pixel (origin top left) of a world point.
    static std::pair<int, int> Pixel(const Vector3& world);
    // Pixels within `tolerance` of `colour` on every channel, in the square of `half` pixels
    // around `world`; and the share of them among the square's.
    static int CountNear(const Engine::SdlImage& image, const Vector3& world, int half, Engine::Color32 colour,
                         int tolerance = 12);
    static double ShareNear(const Engine::SdlImage& image, const Vector3& world, int half, Engine::Color32 colour,
                            int tolerance = 12);
    // The same around an object's current place.
    static double ShareNear(const Engine::SdlImage& image, const std::string& path, int half, Engine::Color32 colour,
                            int tolerance = 12);

    Engine::SdlOffscreen offscreen;
};

}  // namespace HubTesting
