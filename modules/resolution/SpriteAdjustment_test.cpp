/*
 * Checks where SpriteAdjustment puts an object with a box collider for a given preset, offset and
 * screen size. MakePinned builds the object, MakeFittedCamera supplies the camera whose usable
 * area it is measured against, and StepFrames runs the frames in which the fit reaches the pins.
 * Except in the test of late pins, the pin is made before the camera, because a pin made after the
 * fit stays put until the area changes or its updateAnchor flag is set.
 */
#include "modules/resolution/SpriteAdjustment.h"

#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "modules/resolution/ResolutionTest.h"

namespace Tovix::Module::Resolution {
namespace {

using Engine::GameObject;
using Engine::Vector2;
using Engine::Vector3;
using EPreset = SpriteAdjustment::EPreset;
using Testing::ResolutionTest;

class SpriteAdjustmentTest : public ResolutionTest {
protected:
    // A 2 x 1 box pinned by `preset`; made before the camera, so the first fit places it.
    SpriteAdjustment* MakePinned(const char* name, EPreset preset, Vector2 offset, Vector3 scale = {1, 1, 1}) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetLocalScale(scale);
        // Inactive while it is put together, so the pin comes alive at SetActive(true) with its
        // collider, preset and offset already set.
        go->SetActive(false);
        auto* box = go->AddComponent<Engine::BoxCollider2D>();
        box->size = {2, 1};
        auto* pin = go->AddComponent<SpriteAdjustment>();
        pin->collider = box;
        pin->SetPreset(preset);
        pin->offset = offset;
        go->SetActive(true);
        return pin;
    }
    static Vector3 Where(SpriteAdjustment* pin) { return pin->gameObject()->transform()->position(); }
};

struct PinCase {
    const char* name;
    EPreset preset;
    Vector2 offset;
    Vector3 expected;  // on 1920 x 1080: the usable area is 6.4 x 3.6 either side of the centre
    friend void PrintTo(const PinCase& c, std::ostream* os) { *os << c.name; }
};

// The box is 2 x 1, so its centre stays 1 from a side edge and 0.5 from the top or bottom: top
// left is -6.4 + 1 = -5.4 and 3.6 - 0.5 = 3.1. The offset is added with its sign, as in top right,
// 6.4 - 1 - 0.5 = 4.9. In the last row the preset is outside the table and the object lands on the
// origin, its offset ignored.
const PinCase PIN_CASES[] = {
    {"top left", EPreset::TopLeft, {0, 0}, {-5.4f, 3.1f, 0}},
    {"top centre, a unit right of the centre line", EPreset::TopCenter, {1, 0}, {1, 3.1f, 0}},
    {"top right with an offset", EPreset::TopRight, {-0.5f, 0}, {4.9f, 3.1f, 0}},
    {"middle left", EPreset::MiddleLeft, {0, 0.5f}, {-5.4f, 0.5f, 0}},
    {"middle centre", EPreset::MiddleCenter, {0.25f, -0.25f}, {0.25f, -0.25f, 0}},
    {"middle right", EPreset::MiddleRight, {0, 0}, {5.4f, 0, 0}},
    {"bottom left", EPreset::BottomLeft, {0, 0}, {-5.4f, -3.1f, 0}},
    {"bottom centre", EPreset::BottomCenter, {0, 0.2f}, {0, -2.9f, 0}},
    {"bottom right", EPreset::BottomRight, {0, 0}, {5.4f, -3.1f, 0}},
    {"a preset outside the table", static_cast<EPreset>(12), {3, 3}, {0, 0, 0}},
};

class Pinning : public SpriteAdjustmentTest, public ::testing::WithParamInterface<PinCase> {};

TEST_P(Pinning, PlacesTheObjectAtItsCornerOrEdgeOfTheUsableArea) {
    const PinCase& c = GetParam();
    SpriteAdjustment* pin = MakePinned("pin", c.preset, c.offset);
    // Away from every expected position, z included, so a pin that is never moved fails, even in
    // the row that expects the origin.
    pin->transform()->SetPosition({9, 9, 9});
    MakeFittedCamera(1920, 1080);
    StepFrames(1);
    const Vector3 p = Where(pin);
    EXPECT_NEAR(p.x, c.expected.x, 1e-4f);
    EXPECT_NEAR(p.y, c.expected.y, 1e-4f);
    EXPECT_EQ(p.z, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(SpriteAdjustment, Pinning, ::testing::ValuesIn(PIN_CASES));

TEST_F(SpriteAdjustmentTest, ANewScreenRepinsAtTheEndOfTheFrameOfTheChange) {
    SpriteAdjustment* pin = MakePinned("pin", EPreset::TopRight, {-0.5f, 0});
    MakeFittedCamera(1920, 1080);
    StepFrames(1);
    EXPECT_NEAR(Where(pin).x, 4.9f, 1e-4f);
    Engine::Screen::SetSize(2400, 1080);
    StepFrames(1);
    // The wider screen moves the usable edge from 6.4 to 7.8, so x is 6.3.
    EXPECT_NEAR(Where(pin).x, 7.8f - 1 - 0.5f, 1e-4f);
    Engine::Screen::SetSize(1280, 1024);
    StepFrames(1);
    // The side edge is back at 6.4 while the half height grows to 4.8, so y is 4.3.
    EXPECT_NEAR(Where(pin).x, 4.9f, 1e-4f);
    EXPECT_NEAR(Where(pin).y, 4.8f - 0.5f, 1e-4f);
}

TEST_F(SpriteAdjustmentTest, TheBoxsScaleIsLeftOut) {
    SpriteAdjustment* pin = MakePinned("pin", EPreset::BottomLeft, {0, 0}, {3, 3, 1});
    MakeFittedCamera(1920, 1080);
    StepFrames(1);
    // With the scale of 3 counted, x would be 3 - 6.4 = -3.4; the collider's own size gives -5.4.
    EXPECT_NEAR(Where(pin).x, 1 - 6.4f, 1e-4f);
    EXPECT_NEAR(Where(pin).y, 0.5f - 3.6f, 1e-4f);
}

TEST_F(SpriteAdjustmentTest, PinnedLaterItWaitsForAChangeOrItsPerFrameFlag) {
    MakeFittedCamera(1920, 1080);
    StepFrames(1);
    SpriteAdjustment* quiet = MakePinned("quiet", EPreset::TopLeft, {0, 0});
    SpriteAdjustment* eager = MakePinned("eager", EPreset::TopLeft, {0, 0});
    quiet->transform()->SetPosition({1, 1, 1});
    eager->updateAnchor = true;
    StepFrames(2);
    EXPECT_EQ(Where(quiet), Vector3(1, 1, 1)) << "no change of the area since it came alive";
    EXPECT_NEAR(Where(eager).x, -5.4f, 1e-4f);
}

TEST_F(SpriteAdjustmentTest, HiddenOrDestroyedPinsHearTheChangeQuietly) {
    SpriteAdjustment* hidden = MakePinned("hidden", EPreset::TopLeft, {0, 0});
    SpriteAdjustment* gone = MakePinned("gone", EPreset::TopLeft, {0, 0});
    hidden->gameObject()->SetActive(false);
    Engine::Destroy(gone->gameObject());
    MakeFittedCamera(1920, 1080);
    StepFrames(1);
    EXPECT_EQ(CountLogged(Engine::ELogType::Error), 0);
    // Two pins were made and one destroyed, so the listener left is the inactive pin's: hiding
    // does not unsubscribe, destroying does.
    EXPECT_EQ(Manager()->OnChangedResolution.GetListenerCount(), 1) << "the destroyed pin took its listener away";
}

}  // namespace
}  // namespace Tovix::Module::Resolution
