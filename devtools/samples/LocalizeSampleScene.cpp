/*
 * Loads the language bundle at start and then looks up typed names in it, as text or as a picture.
 * The follow-up object is hidden in Awake and shown by the load's result callback, which does not
 * look at whether the load worked. The two lookup methods are registered by name and skip their
 * work when one of their widgets is missing.
 */
#include "devtools/samples/LocalizeSampleScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "modules/localize/LocalizeResourceManager.h"
#include "modules/localize/bundleRequestError.h"

namespace Tovix::Module::Localize {

void SampleScene::Awake() {
    if (Engine::GameObject* next = tempNextScene.Get()) next->SetActive(false);
}

void SampleScene::Start() {
    // The progress callback is deliberately empty; the sample waits for the result alone.
    LocalizeResourceManager::Instance()->LoadBundleProcess(
        Engine::Action<float>(this, [](float) {}),
        LocalizeResourceManager::ResultAction(this, [this](bool, std::shared_ptr<bundleRequestError>) {
            // Without a bundle the table is not read, and every key reads as empty text.
            LocalizeResourceManager::Instance()->LoadTextDataFromBundle(STRING_TABLE);
            if (Engine::GameObject* next = tempNextScene.Get()) next->SetActive(true);
        }));
}

void SampleScene::LoadStringFromInputField() {
    Engine::Text* result = resultText.Get();
    Engine::InputField* field = inputFieldForString.Get();
    if (!result || !field) return;
    // An unknown key gives empty text, so it also wipes the result of an earlier lookup.
    result->text = LocalizeResourceManager::Instance()->GetStringByKey(field->text());
}

void SampleScene::LoadTextureFromInputField() {
    Engine::Image* result = resultImage.Get();
    Engine::InputField* field = inputFieldForTexture.Get();
    if (!result || !field) return;
    // An unknown name leaves the image without a sprite rather than keeping the previous picture.
    result->sprite = LocalizeResourceManager::Instance()->GetSpriteByName(field->text());
    // Comes after the assignment because the native size is taken from the sprite now set.
    result->SetNativeSize();
}

void SampleScene::RegisterType(Engine::TypeRegistry& registry) {
    // The prefix keeps this name apart from the touch sample, whose class is also called
    // SampleScene.
    registry.Register<SampleScene>("Localize.SampleScene")
        .Base<Engine::Behaviour>()
        .Field("resultText", &SampleScene::resultText)
        .Field("inputFieldForString", &SampleScene::inputFieldForString)
        .Field("resultImage", &SampleScene::resultImage)
        .Field("inputFieldForTexture", &SampleScene::inputFieldForTexture)
        .Field("tempNextScene", &SampleScene::tempNextScene)
        .Method("LoadStringFromInputField", &SampleScene::LoadStringFromInputField)
        .Method("LoadTextureFromInputField", &SampleScene::LoadTextureFromInputField);
}

}  // namespace Tovix::Module::Localize
