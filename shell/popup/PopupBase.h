#pragma once

#include <memory>
#include <string>

#include "engine/core/Action.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace Engine {
class Sprite;
class TypeRegistry;
}  // namespace Engine

namespace Tovix::Module::Core {
class CustomUIButton;
}

namespace Tovix::Module::Popup {

class PopupBase;
using PopupAction = Engine::Action<PopupBase*>;

// What every popup lets a caller do. A kind answers the setters it has parts for; the others log
// a warning naming the popup and change nothing, so a caller mixing up kinds sees it in the log.
class PopupBase : public Engine::Behaviour {
public:
    // -1: on no track.
    int trackNumber = -1;
    // Shown again when its track unwinds down to it.
    bool canRewind = false;
    // What a text-input popup hands back.
    std::string inputedText;
    // The exit button closes the popup in front after the caller's exit action.
    bool isAutoDestroy = true;
    // Layout follows texts set after creation.
    bool isUpdateRefresh = true;
    Engine::Ref<Core::CustomUIButton> exitButton;
    // Run when the manager closes this popup as the one in front.
    Engine::Event<> onDestroyed;

    void Awake() override;
    void Start() override;
    void Update() override;

    virtual void ResetPadding() {}
    virtual void SetTitleText(const std::string& contents);
    virtual void SetSubTitleText(const std::string& contents);
    virtual void SetSprite(std::shared_ptr<Engine::Sprite> sprite);
    virtual void AddListenerButton1(PopupAction endCallback);
    virtual void AddListenerButton2(PopupAction endCallback);
    virtual void AddListenerButton3(PopupAction endCallback);
    virtual void SetButton1Text(const std::string& contents);
    virtual void SetButton2Text(const std::string& contents);
    virtual void SetButton3Text(const std::string& contents);
    virtual void SetExitButton(PopupAction endCallback);

    void SetActiveExitButton(bool active);
    // Neither drawn nor touchable, while the button's object stays active.
    void HideExitButton();

    static void RegisterType(Engine::TypeRegistry& registry);

protected:
    // The warning of an operation this kind has no part for.
    void Unsupported(const char* format) const;
    // Adds to the exit button's completion an action handing this popup to `endCallback`.
    void AddExitAction(PopupAction endCallback);
};

}  // namespace Tovix::Module::Popup
