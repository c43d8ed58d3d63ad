/*
 * Connects two touch targets to handlers that colour and log them, and logs the pointer position
 * from Update. Listeners live from OnEnable to OnDisable, so a disabled sample no longer hears the
 * targets. The drag boundary is handed to the shared InputManager.
 */
#include "devtools/samples/InputSampleScene.h"

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "modules/input/InputManager.h"
#include "modules/input/UserInput.h"

namespace Tovix::Module::Input {

namespace {
void Tint(UserInput* input, const Engine::Color& colour) {
    // A missing target or one without a sprite is left alone.
    if (auto* sprite = input ? input->GetComponent<Engine::SpriteRenderer>() : nullptr) sprite->color = colour;
}
}  // namespace

void SampleScene::OnEnable() {
    InputManager::Instance()->MovableBoundary = movableInput;
    for (UserInput* target : {rectInput.Get(), polygonInput.Get()}) {
        if (!target) continue;
        // Added on each enabling, so OnDisable has to remove them; otherwise a second enabling
        // would make each event run its handler twice.
        target->onPress.AddListener(Engine::Action<UserInput*>(this, [this](UserInput* i) { OnPressInput(i); }));
        target->onRelease.AddListener(Engine::Action<UserInput*>(this, [this](UserInput* i) { OnReleaseInput(i); }));
        target->onDrag.AddListener(Engine::Action<UserInput*>(this, [this](UserInput* i) { OnDragInput(i); }));
    }
}

void SampleScene::OnDisable() {
    // This clears the targets' listeners altogether, including those that other code has added.
    for (UserInput* target : {rectInput.Get(), polygonInput.Get()})
        if (target) target->RemoveAllListeners();
}

void SampleScene::Update() {
    InputManager* input = InputManager::Instance();
    // Without a pointer state there is no position worth logging; otherwise a line is written in
    // each frame.
    if (input->GetState() == InputManager::State::None) return;
    Engine::Debug::Log(Engine::Format("[input position]  3d: {0},  2d : {1}", input->GetInputWorldPosition(),
                                      input->GetInputWorldPosition2d()));
}

void SampleScene::OnPressInput(UserInput* input) {
    Tint(input, Engine::Color::green);
    Engine::Debug::Log(Engine::Format("Press. IsEnter : {0}", input->IsEnter));
}

void SampleScene::OnReleaseInput(UserInput* input) {
    Tint(input, Engine::Color::blue);
    // IsEnter tells a release over the target from one that ended away from it.
    Engine::Debug::Log(Engine::Format("Release. IsEnter : {0}", input->IsEnter));
}

void SampleScene::OnDragInput(UserInput* input) { Engine::Debug::Log("Drag. : " + input->gameObject()->name()); }

void SampleScene::RegisterType(Engine::TypeRegistry& registry) {
    // The prefix keeps this name apart from the localization sample, whose class is also called
    // SampleScene.
    registry.Register<SampleScene>("Input.SampleScene")
        .Base<Engine::Behaviour>()
        .Field("rectInput", &SampleScene::rectInput)
        .Field("polygonInput", &SampleScene::polygonInput)
        .Field("movableInput", &SampleScene::movableInput);
}

}  // namespace Tovix::Module::Input
