#pragma once

// Shared by the touch-input tests: a headless engine with input, render and UI, a main camera at
// the origin looking at the design area, and touch targets built in code.

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Physics2DModule.h"
#include "engine/platform/headless/HeadlessInput.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/EngineTest.h"
#include "engine/testing/Recorder.h"
#include "engine/ui/UIModule.h"
#include "modules/input/InputManager.h"
#include "modules/input/InputTypes.h"
#include "modules/input/UserInput.h"

namespace Tovix::Module::Input::Testing {

class InputTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Headless::HeadlessInput::Install();
        Engine::InstallRender();
        Engine::InstallPhysics2D();
        Engine::InstallUI();
        RegisterInputTypes(Engine::TypeRegistry::Instance());
        Engine::Testing::Journal().clear();
        Engine::Headless::HeadlessInput::SetWorldToScreen([](const Engine::Vector3& w) {
            const Engine::Vector3 s = Engine::Camera::main()->WorldToScreenPoint(w);
            return Engine::Vector2(s.x, s.y);
        });
        Engine::GameObject* cam = Engine::GameObject::Create("Main Camera");
        cam->tag = Engine::Camera::MAIN_CAMERA_TAG;
        cam->transform()->SetPosition({0, 0, -10});
        camera = cam->AddComponent<Engine::Camera>();
        camera->orthographicSize = 5;
    }

    // A box target of `size` with a sprite renderer at `sortingOrder`, built inactive and
    // switched on once set, as a scene would give it.
    UserInput* MakeTarget(const std::string& name, Engine::Vector3 position, int sortingOrder = 0, bool useDrag = true,
                          Engine::Vector2 size = {1, 1}) {
        Engine::GameObject* go = Engine::GameObject::Create(name);
        go->SetActive(false);
        go->transform()->SetPosition(position);
        go->AddComponent<Engine::SpriteRenderer>()->sortingOrder = sortingOrder;
        go->AddComponent<Engine::BoxCollider2D>()->size = size;
        UserInput* input = go->AddComponent<UserInput>();
        input->useClick = true;
        input->useDrag = useDrag;
        go->SetActive(true);
        Listen(input);
        return input;
    }

    // Press, drag and release of the target go to the journal as "name.press" and so on.
    static void Listen(UserInput* input) {
        const std::string n = input->name();
        input->onPress.AddListener(
            Engine::Action<UserInput*>(input, [n](UserInput*) { Engine::Testing::Journal().push_back(n + ".press"); }));
        input->onDrag.AddListener(
            Engine::Action<UserInput*>(input, [n](UserInput*) { Engine::Testing::Journal().push_back(n + ".drag"); }));
        input->onRelease.AddListener(Engine::Action<UserInput*>(
            input, [n](UserInput*) { Engine::Testing::Journal().push_back(n + ".release"); }));
    }

    static std::vector<std::string> Drain() {
        std::vector<std::string> out = Engine::Testing::Journal();
        Engine::Testing::Journal().clear();
        return out;
    }

    // Runs the queued pointer script, one frame per queued state.
    void Play() { StepFrames(Engine::Headless::HeadlessInput::queuedFrames()); }

    static InputManager* Manager() { return InputManager::Instance(); }

    Engine::Camera* camera = nullptr;
};

}  // namespace Tovix::Module::Input::Testing
