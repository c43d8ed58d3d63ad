#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class GameObject;
class Image;
class InputField;
class Text;
class TypeRegistry;
}  // namespace Engine

namespace Tovix::Module::Localize {

// The localization module's sample: loads the language bundle of the device language and its
// sample string table, then shows the text or the picture of whatever name is typed in.
class SampleScene : public Engine::Behaviour {
public:
    static constexpr const char* STRING_TABLE = "text_sample";

    Engine::Ref<Engine::Text> resultText;
    Engine::Ref<Engine::InputField> inputFieldForString;
    Engine::Ref<Engine::Image> resultImage;
    Engine::Ref<Engine::InputField> inputFieldForTexture;
    // Shown once the bundle has been dealt with, whatever came of it.
    Engine::Ref<Engine::GameObject> tempNextScene;

    void Awake() override;
    void Start() override;
    void LoadStringFromInputField();
    void LoadTextureFromInputField();

    static void RegisterType(Engine::TypeRegistry& registry);
};

}  // namespace Tovix::Module::Localize
