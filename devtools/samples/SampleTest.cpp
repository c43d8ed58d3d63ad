/*
 * Moves between the scenes of a sample chain using a transition picked from a list. Awake finds
 * the active scene's place in the chain and wires the list and buttons; Start then shows the
 * current choice in the list. That choice is shared through ScreenData::curScreenEffectType, which
 * is how the component in the next scene gets it. OnMoveToScene starts the transition and leaves
 * its ending to callbacks tied to the effect manager, since this component goes away with its
 * scene.
 */
#include "devtools/samples/SampleTest.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "modules/screen_effect/ScreenEffectManager.h"
#include "modules/screen_effect/ScreenExtension.h"

namespace Tovix::Module::ScreenEffect {

namespace {
// Looked up on each call, so callbacks that run after the scene change need not keep a pointer.
ScreenExtension* Effects() { return ScreenEffectManager::Instance()->Extension.Get(); }
}  // namespace

void SampleTest::Awake() {
    Engine::Scene* active = Engine::SceneManager::GetActiveScene();
    _curSceneName = active ? active->name() : "";
    const auto it = std::find(sampleSceneNames.begin(), sampleSceneNames.end(), _curSceneName);
    // "SampleScene2" gives 1. A scene missing from the list gives -1, which hides the previous
    // button and lets the next one lead to index 0.
    _curSceneIndex = it == sampleSceneNames.end() ? -1 : static_cast<int>(it - sampleSceneNames.begin());
    // Has to follow the index, which decides which buttons are shown.
    SetUI();
    ScreenEffectManager::Instance()->SetEnabled(true);
}

void SampleTest::Start() { SetDropDown(); }

void SampleTest::SetUI() {
    if (Engine::Dropdown* list = dropdown.Get())
        list->onValueChanged.AddListener(Engine::Action<int>(this, [this](int) { OnDropDownChanged(dropdown.Get()); }));
    if (Engine::Button* prev = prevButton.Get()) {
        // The index is read when the button is pressed, and OnMoveToScene ignores a target outside
        // the chain.
        prev->onClick.AddListener(Engine::Action<>(this, [this] { OnMoveToScene(_curSceneIndex - 1); }));
        prev->gameObject()->SetActive(_curSceneIndex > 0);
    }
    if (Engine::Button* next = nextButton.Get()) {
        next->onClick.AddListener(Engine::Action<>(this, [this] { OnMoveToScene(_curSceneIndex + 1); }));
        // With three names the button shows for -1, 0 and 1 and hides for 2. The cast to int
        // matters: compared as unsigned, -1 would be a huge number and hide the button.
        next->gameObject()->SetActive(_curSceneIndex < static_cast<int>(sampleSceneNames.size()) - 1);
    }
}

void SampleTest::SetDropDown() {
    // Taken over before the list is set, so a change event from SetValue would only store the same
    // choice again.
    _curScreenEffectType = ScreenData::curScreenEffectType;
    if (Engine::Dropdown* list = dropdown.Get()) list->SetValue(static_cast<int>(_curScreenEffectType));
}

void SampleTest::OnDropDownChanged(Engine::Dropdown* list) {
    if (!list) return;
    _curScreenEffectType = static_cast<ScreenData::ScreenEffectType>(list->value());
    ScreenData::curScreenEffectType = _curScreenEffectType;
}

void SampleTest::OnMoveToScene(int sceneIndex) {
    if (sceneIndex < 0 || sceneIndex >= static_cast<int>(sampleSceneNames.size())) return;
    // A copy, because the load callbacks may run after this call has returned.
    const std::string target = sampleSceneNames[static_cast<size_t>(sceneIndex)];
    ScreenExtension* effects = Effects();
    if (!effects) return;
    // Each transition ends itself once the next scene has loaded; the manager outlives the scene.
    ScreenEffectManager* manager = ScreenEffectManager::Instance();
    switch (_curScreenEffectType) {
        case ScreenData::ScreenEffectType::Fade:
            effects->FadeInWithWhite(Engine::Action<>(manager, [target] { Engine::SceneManager::LoadScene(target); }),
                                     Engine::Action<>(manager, [] { Effects()->FadeOut(); }));
            break;
        case ScreenData::ScreenEffectType::LoadingSpine:
            effects->ShowLoadingSpine(Engine::Action<>(manager, [target] { Engine::SceneManager::LoadScene(target); }),
                                      Engine::Action<>(manager, [] {
                                          ScreenEffectManager::Instance()->SetCanvasCamera();
                                          Effects()->HideLoadingSpine(3);
                                      }));
            break;
        case ScreenData::ScreenEffectType::LoadingProgress:
            effects->ShowLoadingProgress(true, 10, 0.05f,
                                         Engine::Action<>(manager, [] { Effects()->HideLoadingProgress(3); }));
            Engine::SceneManager::LoadScene(target);
            break;
        case ScreenData::ScreenEffectType::LoadingAnimation:
            effects->ShowLoadingSprite(10, true, Engine::Action<>(manager, [] { Effects()->HideLoadingSprite(3); }));
            Engine::SceneManager::LoadScene(target);
            break;
        // A kind without a case, such as None, leaves the current scene in place.
        default:
            break;
    }
}

void SampleTest::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<SampleTest>("SampleTest")
        .Base<Engine::Behaviour>()
        .Field("sampleSceneNames", &SampleTest::sampleSceneNames)
        .Field("dropdown", &SampleTest::dropdown)
        .Field("prevButton", &SampleTest::prevButton)
        .Field("nextButton", &SampleTest::nextButton)
        .Method("OnMoveToScene", &SampleTest::OnMoveToScene);
}

}  // namespace Tovix::Module::ScreenEffect
