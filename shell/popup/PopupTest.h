#pragma once

#include <string>
#include <vector>

#include "engine/core/Action.h"
#include "engine/math/Vector2.h"
#include "engine/testing/EngineTest.h"
#include "shell/popup/PopupBase.h"
#include "shell/popup/PopupManager.h"

namespace Engine {
class Component;
class GameObject;
}  // namespace Engine

namespace Tovix::Module::Popup::Testing {

// A headless engine with input, UI, tweens, content and the game's assets, in the scene "Ward"
// (a main camera and an event system). The popup manager is made on first use, as in the game.
class PopupTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override;

    static PopupManager* Manager() { return PopupManager::Instance(); }

    // Screen centre of a UI part, in the engine's bottom-left pixels.
    static Engine::Vector2 ScreenPoint(const Engine::Component* part);
    // A tap (press, a frame, release, a frame) on the part's centre.
    void Tap(const Engine::Component* part);
    // What a touch at the part's centre reaches.
    static Engine::GameObject* TouchTargetAt(Engine::Vector2 screen);
    // Lets the popups scale in and the button press guard run out.
    void Settle() { StepSeconds(1.1); }

    // An action that writes "tag" to `journal` with the popup's name.
    static PopupAction Note(std::vector<std::string>& journal, std::string tag) {
        return PopupAction::Unowned([&journal, tag](PopupBase*) { journal.push_back(tag); });
    }
    static Engine::Action<> NoteVoid(std::vector<std::string>& journal, std::string tag) {
        return Engine::Action<>::Unowned([&journal, tag] { journal.push_back(tag); });
    }
};

}  // namespace Tovix::Module::Popup::Testing
