/*
 * Keeps the consent form's scene references together with the small state behind them: two
 * addresses, a count of toggles that are on, and a callback. Open fills the addresses and the
 * callback, the toggle handler moves the count, and the confirm handler uses the callback up. The
 * private members change only through these paths.
 */
#pragma once

#include <string>

#include "engine/core/Action.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"

namespace Engine {
class Button;
class CanvasGroup;
class RectTransform;
class Text;
class Toggle;
class TypeRegistry;
}  // namespace Engine

namespace Tovix::Module::CommonScene {

// The consent form: two toggles (terms of service, privacy policy), a button beside each that
// opens its page, and a confirm button that works only while both toggles are on.
class PrivacyPolicyPopup : public Engine::Behaviour {
public:
    // Rows are resized only when the computed width exceeds this.
    static constexpr float FORM_WIDTH_MIN = 660;
    // Added twice: once to the label width for the row, and again to the row width for the
    // background.
    static constexpr float TEXT_PADDING = 94;

    Engine::Ref<Engine::Toggle> service;
    Engine::Ref<Engine::Toggle> policy;
    Engine::Ref<Engine::Button> serviceRead;
    Engine::Ref<Engine::Button> policyRead;
    Engine::Ref<Engine::Button> btnOk;
    Engine::Ref<Engine::Text> okText;
    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    // False stops the width fitting that Update otherwise repeats each frame.
    bool isUpdateRefresh = true;
    Engine::Ref<Engine::RectTransform> bg;
    Engine::Ref<Engine::RectTransform> serviceForm;
    Engine::Ref<Engine::RectTransform> serviceText;
    Engine::Ref<Engine::RectTransform> privacyForm;
    Engine::Ref<Engine::RectTransform> privacyText;
    Engine::Color activeTextColor = Engine::Color::FromBytes(73, 42, 21, 255);
    Engine::Color inactiveTextColor = Engine::Color::FromBytes(129, 129, 129, 255);

    void Open(const std::string& serviceUrl, const std::string& privacyUrl, Engine::Action<> onConfirm);
    void OpenURL(const std::string& url);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void OnValueChangeToggle(bool isOn);
    void OnButtonOk();

    int toggleOnCount() const { return _toggleOnCount; }

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    Engine::Routine CShow();
    void SetOkActive(bool active);

    std::string _serviceUrl;
    std::string _privacyUrl;
    // Stays between 0 and 2 once CShow has counted; confirming needs exactly 2.
    int _toggleOnCount = 0;
    // Empty before Open and again after the first confirmation.
    Engine::Action<> _onConfirm;
};

}  // namespace Tovix::Module::CommonScene
