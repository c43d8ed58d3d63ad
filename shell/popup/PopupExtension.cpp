/*
 * Builds the ready-made popups by asking the manager for one of a given kind and then filling it
 * in. Whatever PopupBase can express goes through its virtual setters; the rest needs a cast to
 * the concrete type. Icons are loaded once in the constructor and handed to the popups as shared
 * sprites. The manager is looked up at each call, so no pointer to it is kept here. Track and
 * rewind flag pass through to the manager unchanged.
 */
#include "shell/popup/PopupExtension.h"

#include "engine/assets/Resources.h"
#include "engine/render/Sprite.h"
#include "shell/popup/Advertisement.h"
#include "shell/popup/Kidslock.h"
#include "shell/popup/PopupManager.h"
#include "shell/popup/ReviewInput.h"
#include "shell/popup/ReviewStar.h"
#include "shell/popup/Setting.h"

namespace Tovix::Module::Popup {

namespace {
std::shared_ptr<Engine::Sprite> Icon(const char* path) { return Engine::Resources::Load<Engine::Sprite>(path); }
PopupManager* Manager() { return PopupManager::Instance(); }
}  // namespace

// The initialisers stand in the order in which the members are declared, which is the order C++
// runs them in whatever is written here. Keep the two lists in step when adding an icon.
PopupExtension::PopupExtension()
    : _warningCircleSpr(Icon(_warningCircleIconPath)),
      _starEmptySpr(Icon(_starEmptyIconPath)),
      _starColorSpr(Icon(_starColorIconPath)),
      _kidslockCircleBlueSpr(Icon(_kidslockCircleBlueIconPath)),
      _kidslockCircleGreenSpr(Icon(_kidslockCircleGreenIconPath)),
      _kidslockCircleYellowSpr(Icon(_kidslockCircleYellowIconPath)),
      _wifiSpr(Icon(_wifiIconPath)),
      _settingLikeSpr(Icon(_settingLikeIconPath)),
      _settingPrivacySpr(Icon(_settingPrivacyIconPath)),
      _quitPemoSpr(Icon(_quitPemoIconPath)) {}

// Common body of the internet, RPC and service popups, which differ only in the icon they pass.
PopupBase* PopupExtension::CreateException(const std::shared_ptr<Engine::Sprite>& icon,
                                           const std::string& titleTextContents, const std::string& buttonTextContents,
                                           PopupAction buttonCallback, int track, bool canRewind) {
    PopupBase* popup = Manager()->CreatePopup(EType::Exception, {}, track, canRewind);
    // Must come before the first setter, as there is no popup to fill in.
    if (!popup) return nullptr;
    popup->SetSprite(icon);
    popup->SetTitleText(titleTextContents);
    popup->SetButton1Text(buttonTextContents);
    // The action is a by-value parameter used here for the last time, so it can be moved on.
    popup->AddListenerButton1(std::move(buttonCallback));
    return popup;
}

// Like CreateException() but for a kind that is given no sprite; the notification and app-exit
// popups share it.
PopupBase* PopupExtension::CreateSimple(const std::string& titleTextContents, const std::string& buttonTextContents,
                                        PopupAction buttonCallback, int track, bool canRewind) {
    PopupBase* popup = Manager()->CreatePopup(EType::SimpleOneButton, {}, track, canRewind);
    if (!popup) return nullptr;
    popup->SetTitleText(titleTextContents);
    popup->SetButton1Text(buttonTextContents);
    popup->AddListenerButton1(std::move(buttonCallback));
    return popup;
}

PopupBase* PopupExtension::CreateInternetExceptionOrNull(const std::string& titleTextContents,
                                                         const std::string& buttonTextContents,
                                                         PopupAction buttonCallback, int track, bool canRewind) {
    // The one exception popup with the wifi icon; the two below use the warning circle.
    return CreateException(_wifiSpr, titleTextContents, buttonTextContents, std::move(buttonCallback), track,
                           canRewind);
}

PopupBase* PopupExtension::CreateRPCExceptionOrNull(const std::string& titleTextContents,
                                                    const std::string& buttonTextContents, PopupAction buttonCallback,
                                                    int track, bool canRewind) {
    return CreateException(_warningCircleSpr, titleTextContents, buttonTextContents, std::move(buttonCallback), track,
                           canRewind);
}

// Builds the same popup as CreateRPCExceptionOrNull() for the same arguments. The separate name
// lets callers say which failure they report, and lets one change without the other.
PopupBase* PopupExtension::CreateServiceExceptionOrNull(const std::string& titleTextContents,
                                                        const std::string& buttonTextContents,
                                                        PopupAction buttonCallback, int track, bool canRewind) {
    return CreateException(_warningCircleSpr, titleTextContents, buttonTextContents, std::move(buttonCallback), track,
                           canRewind);
}

PopupBase* PopupExtension::CreateNotificationOrNull(const std::string& titleTextContents,
                                                    const std::string& buttonTextContents, PopupAction buttonCallback,
                                                    int track, bool canRewind) {
    return CreateSimple(titleTextContents, buttonTextContents, std::move(buttonCallback), track, canRewind);
}

// Does just what CreateNotificationOrNull() does, and closes nothing by itself: what happens on
// the press is up to `buttonCallback`.
PopupBase* PopupExtension::CreateAppExitOrNull(const std::string& titleTextContents,
                                               const std::string& buttonTextContents, PopupAction buttonCallback,
                                               int track, bool canRewind) {
    return CreateSimple(titleTextContents, buttonTextContents, std::move(buttonCallback), track, canRewind);
}

PopupBase* PopupExtension::CreateAdvertisementOrNull(std::shared_ptr<Engine::Sprite> advertisementSprite,
                                                     const std::string& popupTitle,
                                                     const std::string& buttonTextContents, PopupAction buttonCallback,
                                                     int track, bool canRewind) {
    PopupBase* popup = Manager()->CreatePopup(EType::Advertisement, {}, track, canRewind);
    if (!popup) return nullptr;
    // The title goes through the concrete type's own setter, not through SetTitleText(). If the
    // popup made for this kind were of another type, the title alone would be skipped and the rest
    // still filled in.
    if (auto* advertisement = dynamic_cast<Advertisement*>(popup)) advertisement->SetPopUpTitle(popupTitle);
    popup->SetSprite(std::move(advertisementSprite));
    popup->SetButton1Text(buttonTextContents);
    popup->AddListenerButton1(std::move(buttonCallback));
    return popup;
}

// Takes no title, unlike the advertisement, so PopupBase's setters are enough and no cast is
// needed.
PopupBase* PopupExtension::CreateAffiliateOrNull(std::shared_ptr<Engine::Sprite> affiliateSprite,
                                                 const std::string& buttonTextContents, PopupAction buttonCallback,
                                                 int track, bool canRewind) {
    PopupBase* popup = Manager()->CreatePopup(EType::Affiliate, {}, track, canRewind);
    if (!popup) return nullptr;
    popup->SetSprite(std::move(affiliateSprite));
    popup->SetButton1Text(buttonTextContents);
    popup->AddListenerButton1(std::move(buttonCallback));
    return popup;
}

PopupBase* PopupExtension::CreateHomeOrNull(const std::string& titleTextContents, const std::string& subTextContents,
                                            const std::string& buttonTextContents, PopupAction buttonCallback,
                                            int track, bool canRewind) {
    PopupBase* popup = Manager()->CreatePopup(EType::Home, {}, track, canRewind);
    if (!popup) return nullptr;
    // The picture is fixed for this kind; the caller chooses only the texts and the action.
    popup->SetSprite(_quitPemoSpr);
    popup->SetTitleText(titleTextContents);
    popup->SetSubTitleText(subTextContents);
    popup->SetButton1Text(buttonTextContents);
    popup->AddListenerButton1(std::move(buttonCallback));
    return popup;
}

PopupBase* PopupExtension::CreateSettingOrNull(const std::string& likeButtonTextContents,
                                               const std::string& privacyTextContents, PopupAction likeButtonCallback,
                                               PopupAction privacyButtonCallback, int track, bool canRewind) {
    PopupBase* popup = Manager()->CreatePopup(EType::Setting, {}, track, canRewind);
    if (!popup) return nullptr;
    // The like button is button 2 and the privacy button is button 3. Text and action of each must
    // go to the same number, or a press would run the other one's action. Button 1 is left alone.
    popup->SetButton2Text(likeButtonTextContents);
    popup->SetButton3Text(privacyTextContents);
    popup->AddListenerButton2(std::move(likeButtonCallback));
    popup->AddListenerButton3(std::move(privacyButtonCallback));
    // PopupBase has a single SetSprite(), which can't tell two icons apart, so both go through the
    // concrete type.
    if (auto* setting = dynamic_cast<Scripts::Types::Setting*>(popup)) {
        setting->SetLikeSprite(_settingLikeSpr);
        setting->SetPriavcySprite(_settingPrivacySpr);
    }
    return popup;
}

PopupBase* PopupExtension::CreateReviewStarOrNull(const std::string& titleTextContents,
                                                  Engine::Action<int> starCallback, int track, bool canRewind) {
    PopupBase* popup = Manager()->CreatePopup(EType::ReviewStar, {}, track, canRewind);
    if (!popup) return nullptr;
    popup->SetTitleText(titleTextContents);
    // The star action takes an int where PopupBase's button actions take a popup, so it can't go
    // through AddListenerButton1().
    if (auto* stars = dynamic_cast<ReviewStar*>(popup)) {
        stars->SetColorStarSprite(_starColorSpr);
        stars->SetEmptyStarSpirte(_starEmptySpr);
        stars->AddListenerStar(std::move(starCallback));
    }
    return popup;
}

PopupBase* PopupExtension::CreateReviewInputOrNull(const std::string& titleTextContents,
                                                   const std::string& buttonTextContents,
                                                   const std::string& placeholderTextContents,
                                                   PopupAction buttonCallback, int track, bool canRewind) {
    PopupBase* popup = Manager()->CreatePopup(EType::ReviewInput, {}, track, canRewind);
    if (!popup) return nullptr;
    popup->SetTitleText(titleTextContents);
    popup->SetButton1Text(buttonTextContents);
    // Placeholder text has no setter in PopupBase. The button action is handed the popup, through
    // which it can read inputedText.
    if (auto* input = dynamic_cast<ReviewInput*>(popup)) input->SetPlaceholderText(placeholderTextContents);
    popup->AddListenerButton1(std::move(buttonCallback));
    return popup;
}

// `titleTextContents` is a format with {0}, {1} and {2}, not a finished title. The lock puts the
// three names in, in the order to tap: "Tap {0}, {1}, {2}" with blue, yellow, green as the answer
// names blue first.
PopupBase* PopupExtension::CreateKidslockOrNull(const std::string& titleTextContents, const std::string& yellow,
                                                const std::string& green, const std::string& blue,
                                                PopupAction successCallback, int track, bool canRewind) {
    PopupBase* popup = Manager()->CreatePopup(EType::Kidslock, {}, track, canRewind);
    if (!popup) return nullptr;
    if (auto* lock = dynamic_cast<Kidslock*>(popup)) {
        // Names and sprites must follow one numbering: circle 1 is yellow, circle 2 green, circle
        // 3 blue. With two sprites swapped, the lock would ask for one colour and accept a tap on
        // another.
        lock->SetQuestion(titleTextContents, yellow, green, blue);
        lock->SetCircle1Sprite(_kidslockCircleYellowSpr);
        lock->SetCircle2Sprite(_kidslockCircleGreenSpr);
        lock->SetCircle3Sprite(_kidslockCircleBlueSpr);
        // A kids lock has no AddListenerButton1() action here; its only outcome for the caller is
        // this one, run after a right answer.
        lock->AddListenerSuccess(std::move(successCallback));
    }
    return popup;
}

}  // namespace Tovix::Module::Popup
