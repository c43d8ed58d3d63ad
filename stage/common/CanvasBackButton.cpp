/*
 * Links the button on the same object to a scene change: Start subscribes OnPress, which passes
 * the configured scene and effect to UISetter. RegisterType makes both settings available by name.
 */
#include "stage/common/CanvasBackButton.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "modules/core/CustomUIButton.h"
#include "stage/common/UISetter.h"

void CanvasBackButton::Start() {
    auto* button = gameObject()->GetComponent<Tovix::Module::Core::CustomUIButton>();
    // Without a button the component only logs, and presses lead nowhere.
    if (!button) {
        Engine::Debug::LogError("CanvasBackButton: no button on " + gameObject()->name());
        return;
    }
    button->onPress.AddListener(Engine::Action<>(this, &CanvasBackButton::OnPress));
}

void CanvasBackButton::OnPress() { UISetter::OnMoveToScene(sceneName, effectType); }

void CanvasBackButton::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<CanvasBackButton>("CanvasBackButton")
        .Base<Engine::Behaviour>()
        .Field("sceneName", &CanvasBackButton::sceneName)
        .Field("effectType", &CanvasBackButton::effectType);
}
