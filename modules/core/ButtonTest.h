#pragma once

// Shared by the button and back-key tests: a headless engine with input, UI, tweens and audio,
// one overlay canvas with an event system, and buttons built on it.

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioModule.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/headless/HeadlessInput.h"
#include "engine/render/RenderModule.h"
#include "engine/testing/EngineTest.h"
#include "engine/testing/Recorder.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIModule.h"
#include "engine/ui/UIObjects.h"
#include "modules/core/ButtonTypes.h"
#include "modules/core/CustomUIButton.h"

namespace Tovix::Module::Core::Testing {

// The click clip as the content loader would give it; tests switch it on.
inline std::shared_ptr<Engine::AudioClip>& InjectedClickClip() {
    static std::shared_ptr<Engine::AudioClip> clip;
    return clip;
}

class ButtonTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Headless::HeadlessInput::Install();
        Engine::InstallRender();
        Engine::InstallUI();
        Engine::InstallTweens();
        Engine::InstallAudio();
        RegisterButtonTypes(Engine::TypeRegistry::Instance());
        InjectedClickClip().reset();
        Engine::Resources::ClearCache();
        Engine::Resources::RegisterFallback<Engine::AudioClip>("test.click", [](const std::string& path) {
            return path == CustomUIButton::CLICK_SOUND_PATH ? InjectedClickClip() : nullptr;
        });
        Engine::Testing::Journal().clear();
        Engine::GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
        canvas = Engine::GameObject::Create("Canvas")->AddComponent<Engine::Canvas>();
        StepFrames(1);
    }

    // A 200 x 100 button whose own image shrinks, centred at `position` (pixels from the centre).
    CustomUIButton* MakeButton(const std::string& name, Engine::Vector2 position = {0, 0},
                               Engine::Transform* parent = nullptr) {
        Engine::GameObject* go = Engine::CreateUIObject(name, parent ? parent : canvas->transform());
        auto* rt = static_cast<Engine::RectTransform*>(go->transform());
        rt->SetSizeDelta({200, 100});
        rt->SetAnchoredPosition(position);
        auto* image = go->AddComponent<Engine::Image>();
        // The picture is set before the button comes alive, as scene data would have it.
        go->SetActive(false);
        auto* button = go->AddComponent<CustomUIButton>();
        button->scaleTarget = image;
        button->isBasedScale = true;
        go->SetActive(true);
        return button;
    }

    // Every event of the button goes to the journal as "name.press" / "name.release" / "name.complete".
    static void Listen(CustomUIButton* b) {
        const std::string n = b->name();
        b->onPress.AddListener(Engine::Action<>(b, [n] { Engine::Testing::Journal().push_back(n + ".press"); }));
        b->onRelease.AddListener(Engine::Action<>(b, [n] { Engine::Testing::Journal().push_back(n + ".release"); }));
        b->onComplete.AddListener(Engine::Action<>(b, [n] { Engine::Testing::Journal().push_back(n + ".complete"); }));
    }

    // The journal so far, which is emptied.
    static std::vector<std::string> Drain() {
        std::vector<std::string> out = Engine::Testing::Journal();
        Engine::Testing::Journal().clear();
        return out;
    }

    // Screen points, bottom-left origin as the engine has them, to the script's top-left ones.
    static Engine::Vector2 Script(Engine::Vector2 p) {
        return {p.x, static_cast<float>(Engine::Screen::height()) - p.y};
    }
    static constexpr Engine::Vector2 CENTRE{640, 360};
    static constexpr Engine::Vector2 AWAY{100, 100};

    Engine::Canvas* canvas = nullptr;
};

}  // namespace Tovix::Module::Core::Testing
