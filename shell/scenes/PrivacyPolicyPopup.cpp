/*
 * Runs the consent form from opening to confirmation. Open stores the two addresses and the
 * callback and activates the object; CShow, begun by Start, then wires the controls after one
 * hidden frame. From there each toggle change moves _toggleOnCount, which alone decides whether
 * the confirm button works, and a press on that button hands control to the stored callback once.
 * Update meanwhile fits the rows and the background to the label widths.
 */
#include "shell/scenes/PrivacyPolicyPopup.h"

#include <algorithm>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "modules/native/INativeMessageBridge.h"
#include "modules/native/NativeManager.h"

namespace Tovix::Module::CommonScene {

using Engine::Action;

// May run before or after Start, because the button handlers read the stored addresses and
// callback only when pressed. Calling it again replaces all three.
void PrivacyPolicyPopup::Open(const std::string& serviceUrl, const std::string& privacyUrl, Action<> onConfirm) {
    _serviceUrl = serviceUrl;
    _privacyUrl = privacyUrl;
    _onConfirm = std::move(onConfirm);
    gameObject()->SetActive(true);
}

void PrivacyPolicyPopup::OpenURL(const std::string& url) {
    if (Native::INativeMessageBridge* bridge = Native::NativeManager::NativeBridge()) bridge->OpenWebView(url);
}

void PrivacyPolicyPopup::Start() { StartCoroutine(CShow()); }

Engine::Routine PrivacyPolicyPopup::CShow() {
    // The form's first frame is laid out unseen, so the row widths are right when it shows.
    if (Engine::CanvasGroup* group = canvasGroup.Get()) group->alpha = 0;
    co_await Engine::WaitForEndOfFrame();
    if (Engine::CanvasGroup* group = canvasGroup.Get()) group->alpha = 1;

    // Count from the toggles themselves, so a form whose data starts with one on still needs both.
    _toggleOnCount = 0;
    // Reading each state and attaching its listener happen with no wait between them, so no change
    // can slip past the count. A toggle missing from the scene is skipped, and the count then
    // cannot reach 2.
    for (Engine::Toggle* toggle : {service.Get(), policy.Get()}) {
        if (!toggle) continue;
        if (toggle->isOn()) ++_toggleOnCount;
        toggle->onValueChanged.AddListener(Action<bool>(this, &PrivacyPolicyPopup::OnValueChangeToggle));
    }
    // The handler captures this and not the address, so a later Open also changes what the button
    // shows.
    if (Engine::Button* read = serviceRead.Get())
        read->onClick.AddListener(Action<>(this, [this] { OpenURL(_serviceUrl); }));
    if (Engine::Button* read = policyRead.Get())
        read->onClick.AddListener(Action<>(this, [this] { OpenURL(_privacyUrl); }));
    if (Engine::Button* ok = btnOk.Get()) ok->onClick.AddListener(Action<>(this, &PrivacyPolicyPopup::OnButtonOk));
    SetOkActive(false);
}

void PrivacyPolicyPopup::SetOkActive(bool active) {
    if (Engine::Button* ok = btnOk.Get()) ok->SetInteractable(active);
    if (Engine::Text* label = okText.Get()) label->color = active ? activeTextColor : inactiveTextColor;
}

void PrivacyPolicyPopup::OnValueChangeToggle(bool isOn) {
    // Works on changes and not on states, so it needs exactly one call per real change. With one
    // toggle on at the start the count is 1; switching the other on gives 2 and enables the
    // button, switching either off gives 1 and disables it.
    _toggleOnCount += isOn ? 1 : -1;
    SetOkActive(_toggleOnCount == 2);
}

void PrivacyPolicyPopup::OnButtonOk() {
    SetOkActive(false);
    if (_onConfirm.IsEmpty()) return;
    // The callback is moved out and the member cleared before the call, so a second press finds
    // nothing to run, and a callback that calls Open again does not have its new action wiped
    // afterwards.
    Action<> confirm = std::move(_onConfirm);
    _onConfirm = {};
    confirm.Invoke();
}

void PrivacyPolicyPopup::Update() {
    if (!isUpdateRefresh) return;
    Engine::RectTransform* serviceRow = serviceForm.Get();
    Engine::RectTransform* serviceLabel = serviceText.Get();
    Engine::RectTransform* privacyLabel = privacyText.Get();
    if (!serviceRow || !serviceLabel || !privacyLabel) return;
    // The wider label sets one width for both rows, measured from the service label's offset.
    // Labels of 500 and 620 at offset 40 give 620 + 40 + 94 = 754.
    const float width =
        std::max(serviceLabel->width(), privacyLabel->width()) + serviceLabel->anchoredPosition().x + TEXT_PADDING;
    // At 660 or less the rows keep the width they have, so they are widened for long texts but not
    // shrunk back for short ones.
    if (width > FORM_WIDTH_MIN) {
        serviceRow->SetSizeWithCurrentAnchors(Engine::EAxis::Horizontal, width);
        if (Engine::RectTransform* privacyRow = privacyForm.Get())
            privacyRow->SetSizeWithCurrentAnchors(Engine::EAxis::Horizontal, width);
    }
    // Read after the row was resized, so the background follows in the same frame: a row of 754
    // gives 848.
    if (Engine::RectTransform* back = bg.Get())
        back->SetSizeWithCurrentAnchors(Engine::EAxis::Horizontal, serviceRow->width() + TEXT_PADDING);
}

// Clears every listener on these controls, including those added by other code.
void PrivacyPolicyPopup::OnDestroy() {
    for (Engine::Toggle* toggle : {service.Get(), policy.Get()})
        if (toggle) toggle->onValueChanged.RemoveAllListeners();
    for (Engine::Button* button : {serviceRead.Get(), policyRead.Get(), btnOk.Get()})
        if (button) button->onClick.RemoveAllListeners();
}

void PrivacyPolicyPopup::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<PrivacyPolicyPopup>("PrivacyPolicyPopup")
        .Base<Engine::Behaviour>()
        .Field("service", &PrivacyPolicyPopup::service)
        .Field("policy", &PrivacyPolicyPopup::policy)
        .Field("serviceRead", &PrivacyPolicyPopup::serviceRead)
        .Field("policyRead", &PrivacyPolicyPopup::policyRead)
        .Field("btnOk", &PrivacyPolicyPopup::btnOk)
        .Field("okText", &PrivacyPolicyPopup::okText)
        .Field("canvasGroup", &PrivacyPolicyPopup::canvasGroup)
        .Field("isUpdateRefresh", &PrivacyPolicyPopup::isUpdateRefresh)
        .Field("bg", &PrivacyPolicyPopup::bg)
        .Field("serviceForm", &PrivacyPolicyPopup::serviceForm)
        .Field("serviceText", &PrivacyPolicyPopup::serviceText)
        .Field("privacyForm", &PrivacyPolicyPopup::privacyForm)
        .Field("privacyText", &PrivacyPolicyPopup::privacyText)
        .Field("activeTextColor", &PrivacyPolicyPopup::activeTextColor)
        .Field("inactiveTextColor", &PrivacyPolicyPopup::inactiveTextColor)
        .Method("OnValueChangeToggle", &PrivacyPolicyPopup::OnValueChangeToggle)
        .Method("OnButtonOk", &PrivacyPolicyPopup::OnButtonOk);
}

}  // namespace Tovix::Module::CommonScene
