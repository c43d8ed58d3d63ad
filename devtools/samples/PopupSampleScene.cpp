/*
 * Turns button clicks into popup requests and writes what happens to each popup into the log.
 * Awake fills three handler lists and ties them to the button groups by position. From there a
 * click goes through a member function either to PopupManager directly, for bare types, or to its
 * PopupExtension, for popups with text and actions. What follows is driven by callbacks that run
 * later, so they carry what they need by value. Update runs apart from this and only matches the
 * test canvas to the manager's count of active popups.
 */
#include "devtools/samples/PopupSampleScene.h"

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Random.h"
#include "engine/ui/Button.h"
#include "shell/popup/EType.h"
#include "shell/popup/Image4Button.h"
#include "shell/popup/PopupBase.h"
#include "shell/popup/PopupExtension.h"
#include "shell/popup/PopupManager.h"
#include "shell/popup/Toast.h"

namespace Tovix::Module::Popup {

namespace {

void Log(const std::string& text) { Engine::Debug::Log(text); }

PopupExtension* Factory() { return PopupManager::Instance()->Extension(); }

}  // namespace

// Each call fills a list of its own, so their order is free, but each may run only once. Enroll
// appends, and a second run would bind the entries from index 0 again, leaving two listeners on a
// button.
void SampleScene::Awake() {
    EndrollDefaultFuntionEvents();
    EndrollExtensionFunctionEvents();
    EndrollTrackFunctioEvents();
}

void SampleScene::Update() {
    // With the flag off the canvas is left as it is. If the flag is cleared while a popup has the
    // canvas hidden, nothing in this class shows it again.
    if (!isAutoHideTestButton) return;
    Engine::GameObject* canvas = testUICanvas.Get();
    const bool noPopup = PopupManager::Instance()->ActiveCount() == 0;
    // SetActive is called only on a change. With one popup open noPopup is false, so an active
    // canvas is switched off once; on the next frame both sides are false and nothing is called.
    if (canvas && canvas->activeSelf() != noPopup) canvas->SetActive(noPopup);
}

void SampleScene::Bind(const std::vector<Engine::Ref<Engine::Button>>& buttons, const Handlers& handlers) {
    // Stops at the shorter of the two lists, so surplus buttons stay without a handler and surplus
    // handlers without a button. An unassigned button still uses up its index: with entry 1 empty,
    // button 2 keeps handler 2.
    for (size_t i = 0; i < buttons.size() && i < handlers.size(); ++i)
        if (Engine::Button* button = buttons[i].Get()) button->onClick.AddListener(handlers[i]);
}

void SampleScene::Enroll(Handlers& list, std::initializer_list<void (SampleScene::*)()> handlers,
                         const std::vector<Engine::Ref<Engine::Button>>& buttons) {
    // The member pointer is captured by value because the loop variable is gone by the time a
    // click runs the action.
    for (auto handler : handlers) list.push_back(Engine::Action<>(this, [this, handler] { (this->*handler)(); }));
    Bind(buttons, list);
}

void SampleScene::EndrollDefaultFuntionEvents() {
    // The position here decides which button opens what: entry 0 belongs to simpleTestButtons[0],
    // and OnDestroyPopup to the tenth button. Inserting a handler in the middle shifts every later
    // button, and SIMPLE_HANDLERS in the header has to keep step with the count.
    Enroll(simpleTestCallbackList,
           {&SampleScene::OnClickSimpleOneButton, &SampleScene::OnClickException, &SampleScene::OnClickAdvertisement,
            &SampleScene::OnClickReviewStar, &SampleScene::OnClickReviewInput, &SampleScene::OnClickKidslock,
            &SampleScene::OnClickSetting, &SampleScene::OnClickHome, &SampleScene::OnClickImage4Button,
            &SampleScene::OnDestroyPopup},
           simpleTestButtons);
}

void SampleScene::EndrollExtensionFunctionEvents() {
    Enroll(extensionTestCallbackList,
           {&SampleScene::OnClickExtensionInternetException, &SampleScene::OnClickExtensionRPCException,
            &SampleScene::OnClickExtensionServiceException, &SampleScene::OnClickExtensionNotification,
            &SampleScene::OnClickExtensionAdvertisement, &SampleScene::OnClickExtensionReviewStar,
            &SampleScene::OnClickExtensionReviewInput, &SampleScene::OnClickExtensionKidslock,
            &SampleScene::OnClickExtensionSetting, &SampleScene::OnClickExtensionAppExit,
            &SampleScene::OnClickExtensionHome},
           extensionTestButtons);
}

void SampleScene::EndrollTrackFunctioEvents() {
    Enroll(trackTestCallbackList, {&SampleScene::OnClickSettingTrack0}, trackTestButtons);
}

// ---- the bare popup types ----

void SampleScene::OpenBare(int type, const std::string& handler) {
    // The header takes the type as an int and so needs no EType declaration; the callers cast to
    // int and this casts back.
    PopupManager::Instance()->CreatePopup(
        static_cast<EType>(type),
        PopupAction(this,
                    [this, handler](PopupBase* popup) {
                        // The name is captured by value, since the callers pass a temporary string
                        // that may be gone when a notice fires.
                        Log(handler + " onCreateed");
                        popup->SetExitButton(PopupAction(this, [](PopupBase*) { Log("Click exit button"); }));
                        popup->onDestroyed.AddListener(
                            Engine::Action<>(this, [handler] { Log(handler + " onDestroyed"); }));
                        // The cast gives null for the other popup types, so only a popup with
                        // picture buttons gets the index listener.
                        if (auto* pictures = dynamic_cast<Image4Button*>(popup))
                            pictures->onClickButton.AddListener(Engine::Action<int>(
                                this, [](int index) { Log(Engine::Format("Clicked image button {0}", index)); }));
                    }),
        -1, false);
}

void SampleScene::OnClickSimpleOneButton() {
    OpenBare(static_cast<int>(EType::SimpleOneButton), "OnClickSimpleOneButton");
}
void SampleScene::OnClickException() { OpenBare(static_cast<int>(EType::Exception), "OnClickException"); }
void SampleScene::OnClickAdvertisement() { OpenBare(static_cast<int>(EType::Advertisement), "OnClickAdvertisement"); }
void SampleScene::OnClickReviewStar() { OpenBare(static_cast<int>(EType::ReviewStar), "OnClickReviewStar"); }
void SampleScene::OnClickReviewInput() { OpenBare(static_cast<int>(EType::ReviewInput), "OnClickReviewInput"); }
void SampleScene::OnClickKidslock() { OpenBare(static_cast<int>(EType::Kidslock), "OnClickKidslock"); }
void SampleScene::OnClickSetting() { OpenBare(static_cast<int>(EType::Setting), "OnClickSetting"); }
void SampleScene::OnClickHome() { OpenBare(static_cast<int>(EType::Home), "OnClickHome"); }
void SampleScene::OnClickImage4Button() { OpenBare(static_cast<int>(EType::Image4Button), "OnClickImage4Button"); }
// Takes no popup argument and leaves the choice to the manager. While a popup is open, Update
// hides an assigned test canvas, so this button is of use mainly with isAutoHideTestButton off.
void SampleScene::OnDestroyPopup() { PopupManager::Instance()->DestroyPopup(); }

// ---- the ready-made popups ----

namespace {
// Ignores the popup it is handed, so it suits the popups whose click carries no data. The review
// input has its own action because it must read the typed text.
PopupAction LogClicked(Engine::Component* owner) {
    return PopupAction(owner, [](PopupBase*) { Log("clicked button"); });
}
}  // namespace

void SampleScene::OnClickExtensionInternetException() {
    // The returned popup is not kept because no further listener is attached;
    // OnClickExtensionKidslock shows the case where it is.
    Factory()->CreateInternetExceptionOrNull("인터넷 연결 실패", "확인", LogClicked(this), -1, false);
}

void SampleScene::OnClickExtensionRPCException() {
    Factory()->CreateRPCExceptionOrNull("RPC Error", "확인", LogClicked(this), -1, false);
}

void SampleScene::OnClickExtensionServiceException() {
    Factory()->CreateServiceExceptionOrNull("서비스 에러", "확인", LogClicked(this), -1, false);
}

void SampleScene::OnClickExtensionNotification() {
    Factory()->CreateNotificationOrNull("공지입니다 \n첫번째 ---- \n두번째 ----", "확인", LogClicked(this), -1, false);
}

void SampleScene::OnClickExtensionAdvertisement() {
    Factory()->CreateAdvertisementOrNull(adsTestSpr, "팝업에 노출될 텍스트 내용", "앱 이동", LogClicked(this), -1,
                                         false);
}

void SampleScene::OnClickExtensionReviewStar() {
    // The callback value counts from zero, so one is added for the log: 0 is written as 1 and 4 as
    // 5.
    Factory()->CreateReviewStarOrNull(
        "리뷰 남겨 주실꺼죠?",
        Engine::Action<int>(this, [](int star) { Log(Engine::Format("start : {0}", star + 1)); }), -1, false);
}

void SampleScene::OnClickExtensionReviewInput() {
    Factory()->CreateReviewInputOrNull("리뷰 남겨 써주실꺼죠?", "보내기", "내용입력",
                                       PopupAction(this,
                                                   [](PopupBase* popup) {
                                                       Log("clicked button");
                                                       // Read from the popup passed to the callback at the
                                                       // click, since the user has typed nothing yet when
                                                       // the popup is requested.
                                                       Log("send message : " + popup->inputedText);
                                                   }),
                                       -1, false);
}

void SampleScene::OnClickExtensionKidslock() {
    // The message goes over with its three numbered places still open, and the words for them
    // follow as separate arguments.
    PopupBase* popup =
        Factory()->CreateKidslockOrNull("부모님 확인 받으세요\n[{0} → {1} → {2}]", "노랑", "초록", "파랑",
                                        PopupAction(this,
                                                    [](PopupBase*) {
                                                        // Logged before the destroy call, so "success" comes
                                                        // ahead of the "destroy" notice. This action closes
                                                        // the popup itself, unlike the others in this group,
                                                        // which only log.
                                                        Log("success");
                                                        PopupManager::Instance()->DestroyPopup();
                                                    }),
                                        -1, false);
    // The factory may return null, so the listener is added only to a popup that was really made.
    if (popup) popup->onDestroyed.AddListener(Engine::Action<>(this, [] { Log("destroy"); }));
}

void SampleScene::OnClickExtensionSetting() {
    // The two actions log different texts, so the log tells which of the two buttons was pressed.
    Factory()->CreateSettingOrNull("좋아요", "개인정보", PopupAction(this, [](PopupBase*) { Log("clicked button2"); }),
                                   PopupAction(this, [](PopupBase*) { Log("clicked button3"); }), -1, false);
}

void SampleScene::OnClickExtensionAppExit() {
    Factory()->CreateAppExitOrNull("앱 나갈꺼야?1", "네", LogClicked(this), -1, false);
}

void SampleScene::OnClickExtensionHome() {
    Factory()->CreateHomeOrNull("앱 나갈꺼야? 정말 나갈건가요?\n<size=20>(게임이 새로 시작돼요!)</size>", "", "응",
                                LogClicked(this), -1, false);
}

// ---- popup tracks: on one track popups replace each other and unwind to a rewindable one ----

void SampleScene::OnClickSettingTrack0() {
    // A constexpr local can be used in the nested callbacks without a capture. The callbacks run
    // after this function has returned, so they capture this and nothing from its frame.
    constexpr int TRACK = 0;
    const PopupAction like(this, [this](PopupBase*) {
        Log("clicked 좋아요 button");
        // Requested inside the click callback, so the chain grows one step at a time: setting,
        // then stars, then text input. The star popup passes false where the setting and input
        // popups pass true, so by the rule above an unwind passes over it.
        Factory()->CreateReviewStarOrNull(
            "리뷰 남겨 주실꺼죠?",
            Engine::Action<int>(this,
                                [this](int star) {
                                    Log(Engine::Format("start : {0}", star + 1));
                                    PopupBase* input = Factory()->CreateReviewInputOrNull(
                                        "리뷰 남겨 써주실꺼죠?", "보내기", "내용입력",
                                        PopupAction(this,
                                                    [](PopupBase* popup) {
                                                        Log("clicked button");
                                                        Log("send message : " + popup->inputedText);
                                                    }),
                                        TRACK, true);
                                    if (input)
                                        input->onDestroyed.AddListener(
                                            Engine::Action<>(this, [] { Log("OnClickSimpleOneButton onDestroyed"); }));
                                }),
            TRACK, false);
    });
    const PopupAction privacy(this, [this](PopupBase*) {
        Log("clicked 개인정보 button");
        // The second branch from the setting popup. It goes straight to the manager, so the
        // destruction listener is attached in the creation callback, as in OpenBare.
        PopupManager::Instance()->CreatePopup(EType::SimpleOneButton,
                                              PopupAction(this,
                                                          [this](PopupBase* popup) {
                                                              Log("OnClickSimpleOneButton onCreateed");
                                                              popup->onDestroyed.AddListener(Engine::Action<>(this, [] {
                                                                  Log("OnClickSimpleOneButton onDestroyed");
                                                              }));
                                                          }),
                                              TRACK, true);
    });
    // Opened last because both actions must exist first; labels and actions are given in the same
    // order.
    Factory()->CreateSettingOrNull("좋아요", "개인정보", like, privacy, TRACK, true);
}

// Belongs to none of the enrolled groups; it is reached through the method name given in
// RegisterType.
void SampleScene::OnClickToast() {
    static const char* const MESSAGES[] = {"미라푸 여름휴가에 오신 걸 진심으로 정말로 환영합니다아~~",
                                           "리뷰 감사합니다.", "미라푸 월드와 함께 라면~"};
    Toast* toast = PopupManager::Instance()->CreateToast();
    if (!toast) return;
    toast->Build();
    // Valid indexes are 0 to 2, so this relies on Range leaving out its upper bound, and the 3
    // must follow the length of MESSAGES.
    toast->Show(MESSAGES[Engine::Random::Range(0, 3)]);
}

// The handler lists are left out because Awake rebuilds them; only the flag, the references and
// the toast method are registered.
void SampleScene::RegisterType(Engine::TypeRegistry& registry) {
    // Each module's sample is a "SampleScene"; scene files tell them apart by module.
    registry.Register<SampleScene>("Popup.SampleScene")
        .Base<Engine::Behaviour>()
        .Field("isAutoHideTestButton", &SampleScene::isAutoHideTestButton)
        .Field("testUICanvas", &SampleScene::testUICanvas)
        .Field("adsTestSpr", &SampleScene::adsTestSpr)
        .Field("simpleTestButtons", &SampleScene::simpleTestButtons)
        .Field("extensionTestButtons", &SampleScene::extensionTestButtons)
        .Field("trackTestButtons", &SampleScene::trackTestButtons)
        .Method("OnClickToast", &SampleScene::OnClickToast);
}

}  // namespace Tovix::Module::Popup
