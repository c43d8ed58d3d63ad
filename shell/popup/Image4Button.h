#pragma once

#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "shell/popup/PopupBase.h"

namespace Engine {
class Button;
class Image;
}  // namespace Engine

namespace Tovix::Module::Popup {

// One picture of the choice: the button, the dim over a picked one and its tick.
struct ImageButton {
    Engine::Ref<Engine::Button> button;
    Engine::Ref<Engine::Image> dim;
    Engine::Ref<Engine::Image> check;
};

// A pick of one picture out of four.
class Image4Button : public PopupBase {
public:
    std::vector<ImageButton> imageButtons;
    Engine::Event<int> onClickButton;

    void Start() override;
    void SetExitButton(PopupAction endCallback) override;
    void OnClickImageButton(int index);
    // Preselects a picture; listeners hear it as a click.
    void Check(int mapIndex) { OnClickImageButton(mapIndex); }

    static void RegisterType(Engine::TypeRegistry& registry);
};

}  // namespace Tovix::Module::Popup
