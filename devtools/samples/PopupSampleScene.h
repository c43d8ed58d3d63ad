#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class Button;
class GameObject;
class Sprite;
class TypeRegistry;
}  // namespace Engine

namespace Tovix::Module::Popup {

// The popup module's sample: three groups of test buttons open the bare popup types, the
// ready-made popups and a demonstration of popup tracks; a further button shows a toast. The
// callbacks write to the log, so the order of creation, button and destruction notices shows.
class SampleScene : public Engine::Behaviour {
public:
    // The test buttons disappear while a popup is open.
    bool isAutoHideTestButton = true;
    // The canvas of the test buttons.
    Engine::Ref<Engine::GameObject> testUICanvas;
    std::shared_ptr<Engine::Sprite> adsTestSpr;
    std::vector<Engine::Ref<Engine::Button>> simpleTestButtons;
    std::vector<Engine::Ref<Engine::Button>> extensionTestButtons;
    std::vector<Engine::Ref<Engine::Button>> trackTestButtons;

    void Awake() override;
    void Update() override;
    void OnClickToast();

    // The handlers of the three groups, by the button's position in its group.
    void EndrollDefaultFuntionEvents();
    void EndrollExtensionFunctionEvents();
    void EndrollTrackFunctioEvents();

    void OnClickSimpleOneButton();
    void OnClickException();
    void OnClickAdvertisement();
    void OnClickReviewStar();
    void OnClickReviewInput();
    void OnClickKidslock();
    void OnClickSetting();
    void OnClickHome();
    void OnClickImage4Button();
    void OnDestroyPopup();

    void OnClickExtensionInternetException();
    void OnClickExtensionRPCException();
    void OnClickExtensionServiceException();
    void OnClickExtensionNotification();
    void OnClickExtensionAdvertisement();
    void OnClickExtensionReviewStar();
    void OnClickExtensionReviewInput();
    void OnClickExtensionKidslock();
    void OnClickExtensionSetting();
    void OnClickExtensionAppExit();
    void OnClickExtensionHome();

    void OnClickSettingTrack0();

    static constexpr int SIMPLE_HANDLERS = 10;
    static constexpr int EXTENSION_HANDLERS = 11;
    static constexpr int TRACK_HANDLERS = 1;

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    using Handlers = std::vector<Engine::Action<>>;
    void Bind(const std::vector<Engine::Ref<Engine::Button>>& buttons, const Handlers& handlers);
    // Fills `list` with these handlers in order and gives button i of the group entry i.
    void Enroll(Handlers& list, std::initializer_list<void (SampleScene::*)()> handlers,
                const std::vector<Engine::Ref<Engine::Button>>& buttons);
    // A bare popup of that type, with the notices logged under `handler`'s name.
    void OpenBare(int type, const std::string& handler);

    Handlers simpleTestCallbackList;
    Handlers extensionTestCallbackList;
    Handlers trackTestCallbackList;
};

}  // namespace Tovix::Module::Popup
