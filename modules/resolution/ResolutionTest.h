#pragma once

// Shared by the resolution tests: a headless engine with render and UI, and a main camera that
// the fitter sits on, made on a screen of the test's choosing.

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics2d/Physics2DModule.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/testing/EngineTest.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UIModule.h"
#include "modules/resolution/CameraAutoAspect.h"
#include "modules/resolution/ResolutionManager.h"
#include "modules/resolution/ResolutionTypes.h"

namespace Tovix::Module::Resolution::Testing {

class ResolutionTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::InstallRender();
        Engine::InstallPhysics2D();
        Engine::InstallUI();
        Engine::InstallTweens();
        RegisterResolutionTypes(Engine::TypeRegistry::Instance());
    }

    CameraAutoAspect* MakeFittedCamera(int width, int height, bool refreshEveryFrame = true) {
        Engine::Screen::SetSize(width, height);
        Engine::GameObject* go = Engine::GameObject::Create("Main Camera");
        go->tag = Engine::Camera::MAIN_CAMERA_TAG;
        go->SetActive(false);
        go->AddComponent<Engine::Camera>();
        auto* fitter = go->AddComponent<CameraAutoAspect>();
        fitter->isRefreshPerUpdate = refreshEveryFrame;
        go->SetActive(true);
        return fitter;
    }
    static ResolutionManager* Manager() { return ResolutionManager::Instance(); }
};

}  // namespace Tovix::Module::Resolution::Testing
