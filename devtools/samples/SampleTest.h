#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "modules/screen_effect/ScreenData.h"

namespace Engine {
class Button;
class Dropdown;
class TypeRegistry;
}  // namespace Engine

namespace Tovix::Module::ScreenEffect {

// The screen effects' transition sample: a chain of sample scenes walked with previous and next
// buttons, each change made with the transition chosen in the list (white fade, the animated
// loading character, the progress bar, the flip-book picture). The choice outlives the scene.
class SampleTest : public Engine::Behaviour {
public:
    std::vector<std::string> sampleSceneNames{"SampleScene1", "SampleScene2", "SampleScene3"};
    // Entries in the order of the transition kinds from 0.
    Engine::Ref<Engine::Dropdown> dropdown;
    Engine::Ref<Engine::Button> prevButton;
    Engine::Ref<Engine::Button> nextButton;

    void Awake() override;
    void Start() override;
    void SetUI();
    void SetDropDown();
    void OnDropDownChanged(Engine::Dropdown* list);
    void OnMoveToScene(int sceneIndex);

    int curSceneIndex() const { return _curSceneIndex; }
    ScreenData::ScreenEffectType curScreenEffectType() const { return _curScreenEffectType; }

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    std::string _curSceneName;
    int _curSceneIndex = -1;
    ScreenData::ScreenEffectType _curScreenEffectType = ScreenData::ScreenEffectType::None;
};

}  // namespace Tovix::Module::ScreenEffect
