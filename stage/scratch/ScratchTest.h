#pragma once

// Shared by the scratch surfaces' tests: the stage fixture with the window scene of testdata
// loaded, the towel as the owning tool (held: the surface is ready), strokes scripted in the
// pictures' own pixel coordinates, and what the painted layer shows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Color32.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/platform/headless/HeadlessInput.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "modules/input/UserInput.h"
#include "stage/common/Common.h"
#include "stage/common/StageTest.h"
#include "stage/scratch/ScratchSurface.h"
#include "stage/scratch/ScratchTypes.h"

namespace StageTesting {

// The pane's dirt colour (#8c6e46), as painted or left.
inline constexpr Engine::Color32 DIRT(0x8c, 0x6e, 0x46, 255);
// The scene's 21-pixel brush (radius 10) swept along a row covers a band 21 rows high.
inline constexpr int BAND = 21;

class ScratchTest : public StageTest {
protected:
    using Headless = Engine::Headless::HeadlessInput;

    std::string AssetsDir() const override { return STAGE_SCRATCH_TESTDATA; }

    void SetUp() override {
        StageTest::SetUp();
        RegisterStageScratchTypes(Engine::TypeRegistry::Instance());
        ASSERT_TRUE(Engine::SceneManager::LoadSceneNow("Window"));
        Headless::SetWorldToScreen([](const Engine::Vector3& w) {
            const Engine::Vector3 s = Engine::Camera::main()->WorldToScreenPoint(w);
            return Engine::Vector2(s.x, s.y);
        });
        towel = Object("Towel")->GetComponent<Tovix::Module::Input::UserInput>();
        Common::SetUserTouch(towel->gameObject(), true);
    }

    // Switched-off objects included.
    static Engine::GameObject* Object(const std::string& name) {
        for (Engine::GameObject* root : Engine::SceneManager::GetActiveScene()->GetRootGameObjects())
            if (root->name() == name) return root;
        ADD_FAILURE() << "no object " << name;
        return nullptr;
    }

    // The towel, as its tool does, marks `surface` ready while it is held.
    void Own(ScratchSurface* surface) {
        using Tovix::Module::Input::UserInput;
        towel->onPress.AddListener(
            Engine::Action<UserInput*>(surface, [surface](UserInput*) { surface->isTouchReady = true; }));
        towel->onRelease.AddListener(
            Engine::Action<UserInput*>(surface, [surface](UserInput*) { surface->isTouchReady = false; }));
    }

    // The surface of that object, owned by the towel, its completions noted, prepared and started.
    template <class T>
    T* Start(const std::string& name) {
        T* surface = Object(name)->GetComponent<T>();
        Own(surface);
        surface->onPaintComplete.AddListener(Engine::Action<>(surface, [this] { completedAt.push_back(Now()); }));
        surface->SketchInit();
        surface->SketchStart();
        return surface;
    }

    // A picture pixel of a surface at the origin as a world point (the picture is centred, 100
    // pixels a unit).
    static Engine::Vector3 Pixel(float x, float y) { return Engine::Vector3((x - 50) / 100, (y - 50) / 100, 0); }

    // Press on the towel at `from`, hold a frame (the stroke begins where the finger is), move to
    // `to` in one frame, release there.
    void Stroke(Engine::Vector2 from, Engine::Vector2 to) {
        Headless::PressWorld(Pixel(from.x, from.y));
        Headless::Idle(1);
        Headless::MoveWorld(Pixel(to.x, to.y));
        Headless::ReleaseWorld(Pixel(to.x, to.y));
        Play();
    }
    void Play() { StepFrames(Headless::queuedFrames()); }

    // What the painted layer shows.
    static const Engine::Color32& Shown(const ScratchSurface* surface, int x, int y) {
        const Engine::Texture2D& t = *surface->sketchRenderer()->sprite->texture();
        return t.pixelData()[static_cast<size_t>(y) * t.width() + x];
    }
    static int CountShown(const ScratchSurface* surface, bool visible) {
        int n = 0;
        for (const Engine::Color32& c : surface->sketchRenderer()->sprite->texture()->pixelData())
            if ((c.a != 0) == visible) ++n;
        return n;
    }

    Tovix::Module::Input::UserInput* towel = nullptr;
    std::vector<double> completedAt;
};

}  // namespace StageTesting
